#pragma once
// A child's wait status in words ("exited with 1", "killed by Interrupt"), so
// that a failed comparison says how the child really ended.

#include <sys/wait.h>

#include <cstring>
#include <string>

namespace tavi::test {

inline std::string KilledBy(int signal)
{
    return std::string("killed by ") + strsignal(signal);
}

inline std::string DescribeStatus(int status)
{
    if (WIFEXITED(status))
        return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return KilledBy(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace tavi::test
