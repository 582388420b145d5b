#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/proc_view.h"
#include "tests/support/wait_for.h"
#include "tests/support/wait_status.h"

namespace tavi {
namespace {

using test::DescribeStatus;
using test::KilledBy;
using test::SignalBit;
using test::SignalMask;
using test::WaitFor;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool Readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

bool Blocked(int signal)
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(TerminationSignals, ArriveAsEventsToReadInsteadOfEndingTheProcess)
{
    for (int signal : kSignals) {
        SCOPED_TRACE(signal);
        TerminationSignals signals;
        ASSERT_GE(signals.fd(), 0);
        EXPECT_TRUE(Blocked(signal));
        EXPECT_EQ(signals.Take(), 0);
        ASSERT_EQ(kill(getpid(), signal), 0);
        ASSERT_TRUE(Readable(signals.fd(), 30000));
        EXPECT_EQ(signals.Take(), signal);
        EXPECT_EQ(signals.Take(), 0);
        EXPECT_FALSE(Readable(signals.fd(), 0));
    }
}

// One that is still unread when they go is dropped, not delivered, and the
// mask is as it was: the first one, taken by the watcher but not by the
// program, and one sent to this thread alone, which only this thread reads.
TEST(TerminationSignals, GoingDropsTheUnreadAndRestoresTheMask)
{
    {
        TerminationSignals signals;
        ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        ASSERT_TRUE(Readable(signals.fd(), 30000));
        ASSERT_EQ(raise(SIGINT), 0);
    }
    for (int signal : kSignals)
        EXPECT_FALSE(Blocked(signal)) << signal;
}

// nohup and background jobs start a program with the signal ignored.
TEST(TerminationSignals, AnIgnoredSignalStaysIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &old), 0);
    {
        TerminationSignals signals;
        EXPECT_FALSE(Blocked(SIGHUP));
        EXPECT_TRUE(Blocked(SIGTERM));
        ASSERT_EQ(kill(getpid(), SIGHUP), 0);
        EXPECT_FALSE(Readable(signals.fd(), 100));
        EXPECT_EQ(signals.Take(), 0);
    }
    sigaction(SIGHUP, &old, nullptr);
}

// A child whose main thread is busy, never looking at the signals, until the
// test lets it go; then it waits for the signal event as an event loop does,
// and once the signals have gone (their destructor ran) it tells the test and
// ends by the signal it took.
class BusyChild {
public:
    BusyChild()
    {
        if (pipe(ready_) != 0 || pipe(go_) != 0 || pipe(clean_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0)
            _exit(Run());
        char byte = 0;
        if (pid_ < 0 || read(ready_[0], &byte, 1) != 1)
            pid_ = -1;
    }
    ~BusyChild()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int* ends : {ready_, go_, clean_})
            for (int i = 0; i < 2; ++i)
                if (ends[i] >= 0)
                    close(ends[i]);
    }
    BusyChild(const BusyChild&) = delete;
    BusyChild& operator=(const BusyChild&) = delete;

    pid_t pid() const { return pid_; }

    // True once the child's watcher has taken the signal off the process.
    bool Taken(int signal) const
    {
        return WaitFor([&] { return (SignalMask(pid_, "ShdPnd:") & SignalBit(signal)) == 0; });
    }
    void Go() { (void)!write(go_[1], "g", 1); }
    bool Running()
    {
        int status = 0;
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        return !status_;
    }
    // Its wait status once it has ended; none while it still runs.
    std::optional<int> WaitForEnd()
    {
        WaitFor([this] { return !Running(); });
        return status_;
    }
    // Whether it ended through its destructors.
    bool EndedCleanly() const { return Readable(clean_[0], 0); }

private:
    int Run()
    {
        int signal = 0;
        {
            TerminationSignals signals;
            (void)!write(ready_[1], "r", 1);
            while (!Readable(go_[0], 0)) {
            }
            if (Readable(signals.fd(), 30000))
                signal = signals.Take();
        }
        (void)!write(clean_[1], "c", 1);
        if (signal != 0)
            EndBySignal(signal);
        return 1;
    }

    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    int clean_[2] = {-1, -1};
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Ctrl+C while the program is busy away from its event loop is taken at once
// and ends it through its destructors as soon as the loop runs, and then by
// the signal, so that a shell stops a loop or a script around the program.
TEST(TerminationSignals, OneSignalWhileBusyEndsCleanlyOnceTheLoopRuns)
{
    BusyChild child;
    ASSERT_GT(child.pid(), 0);
    ASSERT_EQ(kill(child.pid(), SIGINT), 0);
    ASSERT_TRUE(child.Taken(SIGINT)) << "not taken while the child is busy";
    EXPECT_TRUE(child.Running());

    child.Go();
    const std::optional<int> status = child.WaitForEnd();
    ASSERT_TRUE(status);
    EXPECT_EQ(DescribeStatus(*status), KilledBy(SIGINT));
    EXPECT_TRUE(child.EndedCleanly());
}

// A second termination signal ends a busy program at once by itself, although
// every thread blocks it; a second Ctrl+C after a SIGTERM too.
TEST(TerminationSignals, ASecondSignalEndsTheProcessAtOnce)
{
    const std::pair<int, int> cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGHUP, SIGTERM}};
    for (auto [first, second] : cases) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        BusyChild child;
        ASSERT_GT(child.pid(), 0);
        ASSERT_EQ(kill(child.pid(), first), 0);
        ASSERT_TRUE(child.Taken(first)) << "not taken while the child is busy";
        ASSERT_EQ(kill(child.pid(), second), 0);

        const std::optional<int> status = child.WaitForEnd();
        ASSERT_TRUE(status) << "still busy after a second signal";
        EXPECT_EQ(DescribeStatus(*status), KilledBy(second));
        EXPECT_FALSE(child.EndedCleanly());
    }
}

// How a child that runs the body as the program's whole run ends.
std::string EndOfARun(const std::function<int(TerminationSignals&)>& body)
{
    const pid_t pid = fork();
    if (pid < 0)
        return "not started";
    if (pid == 0)
        _exit(RunEndingBySignal(body));
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return "not waited for";
    return DescribeStatus(status);
}

// A signal ends the run by itself however late it comes before the signals
// stop: taken by the loop, or come after the loop had ended (the window was
// closed) and taken by the watcher alone, or still unread then. raise() makes
// the last one sure: a signal sent to one thread waits for that thread, so
// the watcher cannot read it.
TEST(RunEndingBySignal, AnySignalThatCameBeforeTheEndEndsTheRunByIt)
{
    struct Case {
        const char* name;
        std::function<int(TerminationSignals&)> body;
        std::string end;
    };
    const Case cases[] = {
        {"none came", [](TerminationSignals&) { return 5; }, "exited with 5"},
        {"taken by the loop",
         [](TerminationSignals& signals) {
             kill(getpid(), SIGINT);
             return Readable(signals.fd(), 30000) && signals.Take() == SIGINT ? 0 : 9;
         },
         KilledBy(SIGINT)},
        {"after the loop, taken by the watcher",
         [](TerminationSignals& signals) {
             kill(getpid(), SIGTERM);
             return Readable(signals.fd(), 30000) ? 0 : 9;
         },
         KilledBy(SIGTERM)},
        {"after the loop, unread by the watcher",
         [](TerminationSignals&) {
             raise(SIGHUP);
             return 0;
         },
         KilledBy(SIGHUP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EndOfARun(c.body), c.end);
    }
}

void ExitThree(int)
{
    _exit(3);
}

// What may stand between the end and the signal's default action: the signal
// blocked in every thread, a handler, or both.
TEST(EndBySignal, EndsTheProcessByTheSignalWhateverItsActionAndTheMasks)
{
    struct Case {
        const char* name;
        int signal;
        bool blocked;
        bool handled;
    };
    const Case cases[] = {
        {"Ctrl+C blocked in every thread", SIGINT, true, false},
        {"SIGTERM handled", SIGTERM, false, true},
        {"SIGHUP blocked and handled", SIGHUP, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (c.handled)
                signal(c.signal, ExitThree);
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, c.signal);
            if (c.blocked)
                pthread_sigmask(SIG_BLOCK, &set, nullptr);
            std::thread other([] { pause(); }); // inherits the mask
            other.detach();
            EndBySignal(c.signal);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_EQ(DescribeStatus(status), KilledBy(c.signal));
    }
}

} // namespace
} // namespace tavi
