#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

namespace tavi {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
        ASSERT_EQ(raise(signal), 0);
        EXPECT_EQ(signals.Take(), signal);
        EXPECT_EQ(signals.Take(), 0);
    }
}

// One that is still unread when they go is dropped, not delivered, and the
// mask is as it was.
TEST(TerminationSignals, GoingDropsTheUnreadAndRestoresTheMask)
{
    {
        TerminationSignals signals;
        ASSERT_EQ(raise(SIGTERM), 0);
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
        ASSERT_EQ(raise(SIGHUP), 0);
        EXPECT_EQ(signals.Take(), 0);
    }
    sigaction(SIGHUP, &old, nullptr);
}

} // namespace
} // namespace tavi
