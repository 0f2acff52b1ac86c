/*
 * A caught signal becomes one byte, its number, which the handler writes to a pipe and take()
 * later reads back in order outside the handler. The handler can only reach file-level state, so
 * the write end and the previous actions live there, and one SignalPipe at a time can use them.
 * stopUntilContinued() swaps SIGTSTP's handler for the default action just for the length of the
 * stop.
 */
#include "console/terminal/signal_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kelvoran {

namespace {

constexpr std::array<int, 6> caughtSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP};
std::array<struct sigaction, caughtSignals.size()> previousActions{};
volatile std::sig_atomic_t writeDescriptor = -1;

extern "C" void noteSignal(int signalNumber) {
    // write() may change errno, and the interrupted code may be about to read its own.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const auto written = ::write(writeDescriptor, &byte, 1);
    errno = savedErrno;
}

}  // namespace

SignalPipe::SignalPipe() {
    int ends[2];
    // Non-blocking at both ends: the handler must not hang on a full pipe, and take() must end on
    // an empty one.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("kelvoran: cannot create a pipe: ") + std::strerror(errno));
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    // Set before the first handler is installed, and reset in the destructor only after the old
    // actions are back.
    writeDescriptor = writeEnd_;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes resume by themselves; poll() still returns with EINTR, so a
    // wait wakes.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < caughtSignals.size(); ++i) {
        ::sigaction(caughtSignals[i], nullptr, &previousActions[i]);
        // A shell without job control starts its programs with SIGTSTP ignored.
        if (caughtSignals[i] == SIGTSTP && previousActions[i].sa_handler == SIG_IGN) continue;
        ::sigaction(caughtSignals[i], &action, nullptr);
        stopCaught_ = stopCaught_ || caughtSignals[i] == SIGTSTP;
    }
}

SignalPipe::~SignalPipe() {
    for (std::size_t i = 0; i < caughtSignals.size(); ++i) {
        ::sigaction(caughtSignals[i], &previousActions[i], nullptr);
    }
    writeDescriptor = -1;
    ::close(readEnd_);
    ::close(writeEnd_);
}

void SignalPipe::stopUntilContinued(bool wholeGroup) {
    if (!stopCaught_) return;
    struct sigaction stopping {};
    stopping.sa_handler = SIG_DFL;
    sigemptyset(&stopping.sa_mask);
    struct sigaction caught {};
    ::sigaction(SIGTSTP, &stopping, &caught);
    sigset_t stop, mask;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, &mask);
    // Delivered before kill() returns. The kernel drops it where no shell could
    // continue the process (an orphaned process group): then this returns at once.
    if (wholeGroup) {
        ::kill(0, SIGTSTP);
    } else {
        ::raise(SIGTSTP);
    }
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGTSTP, &caught, nullptr);
}

std::vector<int> SignalPipe::take() {
    std::vector<int> signals;
    unsigned char bytes[64];
    for (;;) {
        const auto count = ::read(readEnd_, bytes, sizeof bytes);
        // An empty pipe gives -1 here; more than 64 waiting signals take further rounds.
        if (count <= 0) break;
        signals.insert(signals.end(), bytes, bytes + count);
    }
    return signals;
}

}  // namespace kelvoran
