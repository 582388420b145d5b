#pragma once
// The signals that ask a program to end (SIGINT from Ctrl+C, SIGTERM, SIGHUP
// when the session or the terminal goes), taken as readable events instead of
// ending the process on the spot, so that the program can leave its event
// loop and every destructor runs (a temporary file is removed). The signals
// are blocked in the constructing thread and read from a signalfd; threads
// started later inherit the block, so make it before any thread starts. A
// signal the process was started ignoring (nohup, a background job) stays
// ignored.

#include <signal.h>

namespace tavi {

class TerminationSignals {
public:
    TerminationSignals();
    // Drops what arrived unread and restores the thread's signal mask.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable while a signal waits; -1 when it could not be made (the signals
    // then end the process as before).
    int fd() const { return fd_; }
    // The signal that arrived first of those waiting, 0 when none waits.
    int Take();

private:
    int fd_ = -1;
    sigset_t oldMask_{};
};

} // namespace tavi
