// A pipe whose reader has gone must give EPIPE, not a signal that ends the
// program: SIGPIPE is held back while one lives, and a resulting one
// discarded (one that was pending before is left for its owner).
#pragma once

#include <signal.h>

namespace kelvoran {

class SigpipeHeld {
public:
    SigpipeHeld() {
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
    }
    ~SigpipeHeld() {
        if (!wasPending_) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipeOnly_, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t pipeOnly_;
    sigset_t previous_;
    bool wasPending_ = false;
};

}  // namespace kelvoran
