#pragma once
// The signals that ask a program to end (SIGINT from Ctrl+C, SIGTERM, SIGHUP
// when the session or the terminal goes), taken as readable events instead of
// ending the process on the spot, so that the program can leave its event
// loop and every destructor runs. The signals are blocked in the constructing
// thread and read from a signalfd by a watcher thread; threads started later
// inherit the block, so make it before any thread starts. A signal the
// process was started ignoring (nohup, a background job) stays ignored.
//
// The watcher takes the first signal at once, even while the program is busy
// away from its event loop, and holds it for the loop to read; once every
// destructor has run, the program ends by that signal (EndBySignal), also one
// that came after its loop had ended, while it was ending anyway. A second
// one ends the process by itself on the spot, with no destructors, as a
// terminal user who presses Ctrl+C again expects. Either way the parent sees a
// death by the signal, not an exit: a shell stops a loop or a script on it.

#include "platform/event_flag.h"

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace tavi {

class TerminationSignals {
public:
    TerminationSignals();
    // Stops the watcher, drops what arrived unread (Stop tells of it) and
    // restores the thread's signal mask.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable once the first signal has come until it is taken; -1 when the
    // signals could not be taken (they then end the process as before).
    int fd() const { return signalFd_ < 0 ? -1 : first_.fd(); }
    // The first signal, the first time it is asked for after it came; else 0.
    int Take();
    // Stops the watcher and reads what still waits; returns the first signal
    // that came since the start, taken or not, else 0. The signals stay
    // blocked until the destructor: one that comes in between waits for it
    // and then ends the process by its default action.
    int Stop();

private:
    bool Start();
    void Watch();

    int signalFd_ = -1;
    EventFlag first_; // the first signal came
    EventFlag stop_;  // the watcher is to stop
    std::atomic<int> firstSignal_{0};
    std::thread watcher_;
    sigset_t oldMask_{};
};

// The program's whole run: takes the termination signals, runs the body
// (which gives them to its event loop) and, once the body has returned and
// every object of it is gone, ends the process by the first signal that came
// before the signals were stopped; else returns the body's exit status.
int RunEndingBySignal(const std::function<int(TerminationSignals&)>& body);

// Ends the process by the signal, whatever the signal's action and the other
// threads' masks: its default action restored, the signal unblocked in the
// calling thread and raised there. Exits with 128 + signal should it return.
[[noreturn]] void EndBySignal(int signal);

} // namespace tavi
