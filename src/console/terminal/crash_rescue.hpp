// The terminal given back when the process dies of a fault (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS), where nothing of the program can
// safely run any more: the bytes that give the screen back and the user's
// modes are kept ready, and the handler sends the one and sets the other
// (both safe in a signal handler), then lets the signal end the process as it
// would have (a core where the system keeps one). A fault of the program
// itself meets what handled it before (a sanitizer's report) once the
// terminal is back.
#pragma once

#include <termios.h>

#include <string_view>

namespace kelvoran {

class CrashRescue {
public:
    // Installs the handlers for the terminal whose modes are set on
    // `modesDescriptor` and which is written on `outputDescriptor`; the
    // handlers there before come back on destruction.
    CrashRescue(int modesDescriptor, int outputDescriptor);
    ~CrashRescue();
    CrashRescue(const CrashRescue&) = delete;
    CrashRescue& operator=(const CrashRescue&) = delete;

    // What a crash from now on gives back: the modes to set, the bytes to send
    // (none where they do not fit the space kept for them).
    void keep(const termios& modes, std::string_view bytes);
    // Nothing to give back: the terminal is the user's.
    void forget();

    // The signals whose default leaves a core and which a fault of the program raises.
    static const int faultSignals[7];
};

}  // namespace kelvoran
