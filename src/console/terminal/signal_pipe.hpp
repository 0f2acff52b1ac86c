// The signals that the program acts on, turned into bytes on a pipe, so that
// the waits, which block in poll(), see them at once and act on them outside
// the signal handler: every signal whose default ends the process and that a
// program can outlive (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE,
// SIGALRM, the real-time ones and the rest of endingSignals()), a resize
// (SIGWINCH), the suspend key's SIGTSTP and SIGCONT after any stop. The faults
// (SIGSEGV and the like) are CrashRescue's.
#pragma once

#include <vector>

namespace kelvoran {

// The signals that end the program as SIGTERM does.
std::vector<int> endingSignals();

class SignalPipe {
public:
    // Installs the handlers; the ones there before come back on destruction.
    // SIGTSTP stays ignored where the program was started with it ignored.
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable when a signal has arrived.
    int descriptor() const { return readEnd_; }
    // The signals caught since the last call, in order.
    std::vector<int> take();

    // Whether the program may be stopped (SIGTSTP was not ignored at the start).
    bool canStop() const { return stopCaught_; }
    // Stops the process by SIGTSTP's default action, sent to the whole process
    // group as the terminal's suspend key sends it, or to this process alone;
    // returns once the process has been continued (the SIGCONT of that is
    // not among the signals taken). The terminal must have been given back:
    // the shell takes it while the process is stopped.
    void stopUntilContinued(bool wholeGroup);

private:
    std::vector<int> readAll();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool stopCaught_ = false;
    std::vector<int> caught_;
    std::vector<int> held_;  // taken from the pipe, not yet by take()
};

}  // namespace kelvoran
