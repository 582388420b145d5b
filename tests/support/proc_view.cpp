/*
 * Reads process facts from /proc: the fd links give open files and sockets, and the TCP tables
 * give listening ports. The children list gives child processes, and status lines give signal
 * masks. Each function gives an empty result or zero when its files cannot be read, since errors
 * go into error codes or end the streams.
 */
#include "tests/support/proc_view.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace tavi::test {

std::vector<OpenFile> OpenFilesIn(pid_t pid, const std::filesystem::path& folder, const std::string& namePrefix)
{
    std::error_code ec;
    // The folder is made canonical so its prefix matches the absolute paths that the fd links
    // hold. If that fails, canonical gives an empty path and the prefix is just namePrefix.
    const std::string prefix = (std::filesystem::canonical(folder, ec) / namePrefix).string();
    std::vector<OpenFile> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        char target[4096];
        const ssize_t length = ::readlink(entry.path().c_str(), target, sizeof target);
        // readlink does not null-terminate the text, so its length builds the string; a failed
        // readlink (-1) gives an empty target.
        OpenFile file{std::string(target, size_t(std::max<ssize_t>(length, 0))), {}};
        // stat on the fd link follows it to the open file itself, which works even when the file's
        // name is gone.
        if (file.target.rfind(prefix, 0) == 0 && ::stat(entry.path().c_str(), &file.status) == 0)
            found.push_back(file);
    }
    return found;
}

namespace {

constexpr const char* kListening = "0A"; // the state column of /proc/net/tcp

std::set<std::string> SocketInodes(pid_t pid)
{
    std::set<std::string> inodes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

} // namespace

std::vector<uint16_t> ListeningPorts(pid_t pid)
{
    const std::set<std::string> inodes = SocketInodes(pid);
    std::vector<uint16_t> ports;
    for (const char* table : {"/net/tcp", "/net/tcp6"}) {
        std::ifstream lines("/proc/" + std::to_string(pid) + table);
        std::string line;
        std::getline(lines, line); // the column names
        while (std::getline(lines, line)) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            // The tables list every socket in the network namespace, so only listening rows whose
            // inode belongs to this process count.
            if (state == kListening && inodes.count(inode))
                ports.push_back(uint16_t(std::stoul(local.substr(local.find(':') + 1), nullptr, 16)));
        }
    }
    return ports;
}

std::vector<pid_t> Children(pid_t pid)
{
    const std::string task = std::to_string(pid);
    // This file lists, separated by spaces, only the children of the main thread, whose task id
    // equals the pid.
    std::ifstream list("/proc/" + task + "/task/" + task + "/children");
    std::vector<pid_t> children;
    pid_t child = 0;
    while (list >> child)
        children.push_back(child);
    return children;
}

uint64_t SignalMask(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(key.size()), nullptr, 16);
    // Returns 0 when the key is not found or the file cannot be opened.
    return 0;
}

} // namespace tavi::test
