// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH and SIGTSTP turned into bytes on a
// pipe, so that the waits, which block in poll(), see them at once and act on
// them outside the signal handler.
#pragma once

#include <vector>

namespace kelvoran {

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
    // returns once the process has been continued. The terminal must have been
    // given back: the shell takes it while the process is stopped.
    void stopUntilContinued(bool wholeGroup);

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool stopCaught_ = false;
};

}  // namespace kelvoran
