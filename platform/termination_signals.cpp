#include "platform/termination_signals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

// The next signal waiting on the signalfd, 0 when none waits.
int ReadSignal(int fd)
{
    signalfd_siginfo info{};
    ssize_t got = 0;
    do {
        got = ::read(fd, &info, sizeof info);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof info) ? int(info.ssi_signo) : 0;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    const sigset_t set = SignalsToTake();
    if (::pthread_sigmask(SIG_BLOCK, &set, &oldMask_) != 0)
        return;
    signalFd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd_ < 0 || first_.fd() < 0 || stop_.fd() < 0 || !Start()) {
        CloseFd(signalFd_);
        ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (signalFd_ < 0)
        return;
    Stop();
    CloseFd(signalFd_);
    ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

int TerminationSignals::Stop()
{
    if (watcher_.joinable()) {
        stop_.Raise();
        watcher_.join();
    }
    if (signalFd_ >= 0) {
        for (int signal = ReadSignal(signalFd_); signal != 0; signal = ReadSignal(signalFd_))
            if (firstSignal_.load() == 0)
                firstSignal_.store(signal);
    }
    return firstSignal_.load();
}

bool TerminationSignals::Start()
{
    try {
        watcher_ = std::thread([this] { Watch(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// The signals are blocked in every thread, so each one waits on the process
// until this thread reads it.
void TerminationSignals::Watch()
{
    pollfd fds[] = {{signalFd_, POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
    while (true) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[1].revents != 0)
            return;
        const int signal = ReadSignal(signalFd_);
        if (signal == 0)
            continue;
        if (firstSignal_.load() != 0)
            EndBySignal(signal);
        firstSignal_.store(signal);
        first_.Raise();
    }
}

int TerminationSignals::Take()
{
    return first_.Lower() ? firstSignal_.load() : 0;
}

int RunEndingBySignal(const std::function<int(TerminationSignals&)>& body)
{
    int status = 0;
    int signal = 0;
    {
        TerminationSignals signals;
        status = body(signals);
        signal = signals.Stop();
    }
    if (signal != 0)
        EndBySignal(signal);
    return status;
}

// raise() sends the signal to the calling thread, which alone needs it
// unblocked: its default action then ends every thread.
void EndBySignal(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace tavi
