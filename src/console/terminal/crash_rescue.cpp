#include "console/terminal/crash_rescue.hpp"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace kelvoran {

const int CrashRescue::faultSignals[7] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

namespace {

// Two of them, so that the handler never reads the one being filled in.
struct Kept {
    termios modes{};
    std::array<char, 1024> bytes{};
    std::size_t length = 0;
};
std::array<Kept, 2> kept{};
std::atomic<int> inForce{-1};  // the one the handler uses; -1 none
static_assert(std::atomic<int>::is_always_lock_free);
int modesDescriptor = -1;
int outputDescriptor = -1;
std::array<struct sigaction, std::size(CrashRescue::faultSignals)> previousActions{};

std::size_t indexOf(int signal) {
    std::size_t i = 0;
    while (i + 1 < std::size(CrashRescue::faultSignals) && CrashRescue::faultSignals[i] != signal) ++i;
    return i;
}

void giveBack() {
    const int which = inForce.exchange(-1);
    if (which < 0) return;
    const Kept& k = kept[static_cast<std::size_t>(which)];
    for (std::size_t sent = 0; sent < k.length;) {
        const auto count = ::write(outputDescriptor, k.bytes.data() + sent, k.length - sent);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        sent += static_cast<std::size_t>(count);
    }
    ::tcsetattr(modesDescriptor, TCSANOW, &k.modes);
}

extern "C" void rescueTerminal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    giveBack();
    // The signal's own action again: a fault comes back when the faulting
    // instruction runs again on return, a signal sent is sent once more (and
    // delivered as this handler returns).
    ::sigaction(signal, &previousActions[indexOf(signal)], nullptr);
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
    errno = savedErrno;
}

}  // namespace

CrashRescue::CrashRescue(int modes, int output) {
    modesDescriptor = modes;
    outputDescriptor = output;
    struct sigaction action {};
    action.sa_sigaction = rescueTerminal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < std::size(faultSignals); ++i) {
        ::sigaction(faultSignals[i], &action, &previousActions[i]);
    }
}

CrashRescue::~CrashRescue() {
    forget();
    for (std::size_t i = 0; i < std::size(faultSignals); ++i) {
        ::sigaction(faultSignals[i], &previousActions[i], nullptr);
    }
}

void CrashRescue::keep(const termios& modes, std::string_view bytes) {
    const int which = inForce.load() == 0 ? 1 : 0;
    Kept& k = kept[static_cast<std::size_t>(which)];
    k.modes = modes;
    k.length = bytes.size() <= k.bytes.size() ? bytes.size() : 0;
    if (k.length > 0) std::memcpy(k.bytes.data(), bytes.data(), k.length);
    inForce.store(which);
}

void CrashRescue::forget() { inForce.store(-1); }

}  // namespace kelvoran
