#pragma once
// An X server of the test's own (Xvfb) for a program that a test runs on its
// real platform: it listens on its local socket only, never on the network,
// on the first free display number, which it tells through a pipe.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tavi::test {

class XServer {
public:
    // Its output goes to the log.
    explicit XServer(const std::filesystem::path& log);
    // Ends it and waits for it.
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Started() const { return !display_.empty(); }
    // ":<number>", as DISPLAY takes it; empty when it did not start.
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }

private:
    bool Spawn(const std::filesystem::path& log, int displayFd);
    static std::string ReadDisplayNumber(int fd);

    pid_t pid_ = -1;
    std::string display_;
};

} // namespace tavi::test
