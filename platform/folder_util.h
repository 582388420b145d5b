#pragma once
// Folder listing and a recursive copy that never follows links and never
// replaces what is already at the destination.

#include <string>
#include <vector>

namespace tavi {

enum class FolderEntryKind { File, Folder, Link, Other };

struct FolderEntry {
    std::string name;
    FolderEntryKind kind;  // of the entry itself; a link is not followed
};

// The entries of a folder sorted by name (byte order), without "." and "..";
// empty when the folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// True when the path names a regular file, following links.
bool IsRegularFile(const std::string& path);

// Copies the folder tree `from` into `to` (created when missing): files with
// their contents, subfolders (empty ones too), links as links with the same
// target. Entries already present at the destination are left as they are; a
// destination folder that is a link or a file is not written through. Other
// kinds of entries are skipped. False when anything could not be copied.
bool CopyFolderTree(const std::string& from, const std::string& to);

} // namespace tavi
