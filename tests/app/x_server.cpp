/*
 * Starts Xvfb as a child process and learns its display name through a pipe handed to it as
 * descriptor 3. The constructor makes the pipe, Spawn launches the server with the write end as
 * its -displayfd, and ReadDisplayNumber waits up to 30 seconds for the number the server writes
 * once it listens. The destructor sends a started process SIGTERM, falls back to SIGKILL, and
 * reaps it in either case.
 */
#include "tests/app/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/wait_for.h"

// The process environment, passed on to the server.
extern char** environ;

namespace tavi::test {
namespace {

constexpr int kDisplayFd = 3; // the descriptor Xvfb writes its display number to

bool Reaped(pid_t pid)
{
    // True once waitpid stops returning 0, meaning the child was reaped or the call failed.
    return WaitFor([pid] { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace

XServer::XServer(const std::filesystem::path& log)
{
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of the child. The spawn's dup2 onto descriptor 3 gives the
    // server its own copy of the write end.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    const bool spawned = Spawn(log, pipeFds[1]);
    // Once the parent's write end is closed, the child's copy is the last one. A server that exits
    // then gives end-of-file instead of leaving the read to wait out the deadline.
    close(pipeFds[1]); // so that the read ends if the server does
    if (spawned)
        display_ = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
}

XServer::~XServer()
{
    if (pid_ <= 0)
        return;
    // SIGTERM first, so Xvfb can shut its display down. SIGKILL is only for a server that has not
    // exited while Reaped waits.
    kill(pid_, SIGTERM);
    if (!Reaped(pid_)) {
        kill(pid_, SIGKILL);
        // A blocking wait: after SIGKILL the child ends, so this reaps it.
        waitpid(pid_, nullptr, 0);
    }
}

// No TCP, no reset when its last client goes; the signals at their defaults.
bool XServer::Spawn(const std::filesystem::path& log, int displayFd)
{
    std::string program = "Xvfb";
    std::string fdText = std::to_string(kDisplayFd);
    // With -displayfd, Xvfb picks the first free display number and writes it to that descriptor.
    // The screen is a single 1024x768 screen at depth 24.
    const char* arguments[] = {program.c_str(), "-displayfd", fdText.c_str(), "-nolisten", "tcp", "-noreset",
                               "-screen", "0", "1024x768x24", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null. Standard output goes to the log (created or truncated),
    // and standard error is duplicated onto it, so both streams land in one file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, displayFd, kDisplayFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // An empty signal mask, so the server does not inherit signals the test process has blocked.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // posix_spawnp searches PATH for Xvfb and returns an error number rather than setting errno.
    // On failure pid_ is reset so the destructor signals nothing.
    const int failed = posix_spawnp(&pid_, program.c_str(), &actions, &attributes,
                                    const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        pid_ = -1;
    return failed == 0;
}

// The number and a newline, once the server listens; empty when it ended first.
std::string XServer::ReadDisplayNumber(int fd)
{
    constexpr auto kPatience = std::chrono::seconds(30);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string number;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Polls in 100 ms steps so the deadline is checked even while the server writes nothing.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        // End-of-file (every write end closed) or a read error gives the empty name.
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number.empty() ? std::string() : ":" + number;
        number += c;
    }
    // Timed out: Started reports false, and the destructor still ends the process.
    return {};
}

} // namespace tavi::test
