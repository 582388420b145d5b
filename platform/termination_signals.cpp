#include "platform/termination_signals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace tavi {
namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool Ignored(int signal)
{
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// An ignored signal is left alone: blocked, it would wait to be read instead
// of being dropped.
sigset_t SignalsToTake()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kTerminationSignals)
        if (!Ignored(signal))
            sigaddset(&set, signal);
    return set;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    const sigset_t set = SignalsToTake();
    if (::pthread_sigmask(SIG_BLOCK, &set, &oldMask_) != 0)
        return;
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0)
        ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (fd_ < 0)
        return;
    while (Take() != 0) {
    }
    ::close(fd_);
    ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

int TerminationSignals::Take()
{
    signalfd_siginfo info{};
    ssize_t got = 0;
    do {
        got = ::read(fd_, &info, sizeof info);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof info) ? int(info.ssi_signo) : 0;
}

} // namespace tavi
