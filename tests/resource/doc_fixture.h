/*
 * FakeDocumentHost answers the document's questions from public fields and appends everything it
 * is asked or shown to vectors, so a test sets the answers before a call and inspects the counts
 * and lists afterwards. ScratchFolder makes a unique folder under TemporaryFolder() with mkdtemp
 * and removes the whole tree when it goes out of scope. Its path ends in '/', so operator/ only
 * appends a name. The free helpers write, read and time-stamp files, and patch little-endian
 * integers into byte buffers so tests can corrupt chosen header fields.
 */
#pragma once
// Shared pieces of the document tests: a host that records what the document
// asks and shows, a scratch folder, and file helpers.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "resource/document_host.h"

namespace tavi::test {

class FakeDocumentHost : public DocumentHost {
public:
    // Returned by AskUseMemoryCache; when it is false, the large-area tests see the document fall
    // back to a temporary file.
    bool useMemoryCache = false;
    bool answerYes = false;
    int cacheQuestions = 0;
    int initialUpdates = 0;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<ResourceSummary> summaries;
    std::vector<std::string> statusTexts;

    bool AskUseMemoryCache() override
    {
        ++cacheQuestions;
        return useMemoryCache;
    }
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return answerYes;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowResourceSummary(const ResourceSummary& summary) override { summaries.push_back(summary); }
    void SetPortStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void RunInitialUpdate() override { ++initialUpdates; }
};

// A fresh folder below the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = TemporaryFolder() + "/tavi_doc_XXXXXX";
        // mkdtemp replaces the XXXXXX in place; if it fails, path_ stays empty, so path() is empty
        // and the destructor removes nothing.
        if (::mkdtemp(pattern.data()))
            path_ = pattern + "/";
    }
    ~ScratchFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    // Not copyable, so two objects can never both remove the same tree.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The stream's state turns false if either the open or the write failed, and that state is
    // what the helper returns.
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

inline bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return bool(file);
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline bool SetModificationTime(const std::string& path, int64_t seconds, long nanoseconds = 0)
{
    // Element 0 is the access time and element 1 the modification time; only the modification time
    // gets the nanoseconds. Flag 0 follows symbolic links.
    struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), nanoseconds}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

inline void PatchU32Le(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    // Least significant byte first; at() throws std::out_of_range if the four bytes run past the
    // buffer. For example, v = 0x3FF0 writes F0 3F 00 00.
    for (int k = 0; k < 4; ++k)
        bytes.at(at + k) = uint8_t(v >> (8 * k));
}

inline void PatchU16Le(std::vector<uint8_t>& bytes, size_t at, uint16_t v)
{
    bytes.at(at) = uint8_t(v);
    bytes.at(at + 1) = uint8_t(v >> 8);
}

} // namespace tavi::test
