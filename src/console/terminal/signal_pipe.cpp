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

// Indexed by signal number: the actions there before, given back at the end.
std::array<struct sigaction, 128> previousActions{};
volatile std::sig_atomic_t writeDescriptor = -1;

extern "C" void noteSignal(int signalNumber, siginfo_t* info, void*) {
    // A write past the file size limit fails (and so reaches the error route);
    // the SIGXFSZ the kernel sends with it comes as from the process itself.
    if (signalNumber == SIGXFSZ && info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) {
        return;
    }
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const auto written = ::write(writeDescriptor, &byte, 1);
    errno = savedErrno;
}

}  // namespace

// SIGQUIT, SIGXCPU and SIGXFSZ would leave a core as well; none of them comes
// from a fault of the program, which can end as after SIGTERM.
std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGPIPE,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
    return signals;
}

SignalPipe::SignalPipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("kelvoran: cannot create a pipe: ") + std::strerror(errno));
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    writeDescriptor = writeEnd_;
    struct sigaction action {};
    action.sa_sigaction = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    std::vector<int> caught = endingSignals();
    caught.insert(caught.end(), {SIGWINCH, SIGTSTP, SIGCONT});
    for (const int signal : caught) {
        if (signal <= 0 || static_cast<std::size_t>(signal) >= previousActions.size()) continue;
        ::sigaction(signal, nullptr, &previousActions[static_cast<std::size_t>(signal)]);
        // A shell without job control starts its programs with SIGTSTP ignored.
        if (signal == SIGTSTP && previousActions[SIGTSTP].sa_handler == SIG_IGN) continue;
        if (::sigaction(signal, &action, nullptr) != 0) continue;
        caught_.push_back(signal);
        stopCaught_ = stopCaught_ || signal == SIGTSTP;
    }
}

SignalPipe::~SignalPipe() {
    for (const int signal : caught_) ::sigaction(signal, &previousActions[static_cast<std::size_t>(signal)], nullptr);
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
    // The caller takes the terminal again itself.
    for (const int signal : readAll()) {
        if (signal != SIGCONT) held_.push_back(signal);
    }
}

std::vector<int> SignalPipe::readAll() {
    std::vector<int> signals;
    unsigned char bytes[64];
    for (;;) {
        const auto count = ::read(readEnd_, bytes, sizeof bytes);
        if (count <= 0) break;
        signals.insert(signals.end(), bytes, bytes + count);
    }
    return signals;
}

std::vector<int> SignalPipe::take() {
    std::vector<int> signals = std::move(held_);
    held_.clear();
    const std::vector<int> arrived = readAll();
    signals.insert(signals.end(), arrived.begin(), arrived.end());
    return signals;
}

}  // namespace kelvoran
