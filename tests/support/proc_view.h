#pragma once
// What /proc shows of a process: the files it holds open (a file whose name is
// gone still shows there, its old path followed by " (deleted)"), the TCP
// ports it listens on, its children and its signal masks.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavi::test {

struct OpenFile {
    std::string target; // the link's text
    struct stat status; // of the open file itself
};

// The open files of the process that were made in the folder with a name
// that starts with namePrefix.
std::vector<OpenFile> OpenFilesIn(pid_t pid, const std::filesystem::path& folder, const std::string& namePrefix);

// The TCP ports (IPv4 or IPv6) that the process listens on.
std::vector<uint16_t> ListeningPorts(pid_t pid);

// The processes that the process (its main thread) started and that have not
// been waited for.
std::vector<pid_t> Children(pid_t pid);

// A signal mask line of /proc/<pid>/status, by its key ("SigBlk:", "SigCgt:",
// "ShdPnd:" the signals waiting on the process); bit n - 1 is signal n.
uint64_t SignalMask(pid_t pid, const std::string& key);

inline uint64_t SignalBit(int signal)
{
    return uint64_t(1) << (signal - 1);
}

} // namespace tavi::test
