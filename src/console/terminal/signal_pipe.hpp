// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGWINCH turned into bytes on a pipe, so
// that the waits, which block in poll(), see them at once and act on them
// outside the signal handler.
#pragma once

#include <vector>

namespace kelvoran {

class SignalPipe {
public:
    // Installs the handlers; the ones there before come back on destruction.
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable when a signal has arrived.
    int descriptor() const { return readEnd_; }
    // The signals caught since the last call, in order.
    std::vector<int> take();

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

}  // namespace kelvoran
