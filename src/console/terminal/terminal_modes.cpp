/*
 * Switches the terminal between the user's modes and a set derived from them; takeOver must
 * succeed first, since setAgain and giveBack do nothing until modes are kept.
 */
#include "console/terminal/terminal_modes.hpp"

#include <cerrno>

namespace kelvoran {

namespace {

// Retried where a signal interrupts it.
int setModes(int descriptor, int when, const termios& modes) {
    int result;
    do {
        result = ::tcsetattr(descriptor, when, &modes);
    } while (result != 0 && errno == EINTR);
    return result;
}

termios programModes(const termios& kept) {
    termios modes = kept;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | PARMRK);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | TABDLY);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    // A read waits for one byte, then returns without a timer.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace

void TerminalModes::takeOver() {
    if (::tcgetattr(descriptor_, &kept_) != 0) return;
    // Set whatever setModes returns, so giveBack still restores after a partial change.
    taken_ = true;
    setModes(descriptor_, TCSADRAIN, programModes(kept_));
}

void TerminalModes::setAgain() {
    if (taken_) setModes(descriptor_, TCSADRAIN, programModes(kept_));
}

void TerminalModes::giveBack() {
    if (!taken_) return;
    // Makes a second call, such as the destructor's, do nothing.
    taken_ = false;
    setModes(descriptor_, TCSADRAIN, kept_);
}

// ONLCR has effect only while OPOST is on, so both are tested.
bool TerminalModes::lineFeedReturns() const {
    termios modes{};
    return ::tcgetattr(descriptor_, &modes) == 0 && (modes.c_oflag & OPOST) != 0 && (modes.c_oflag & ONLCR) != 0;
}

}  // namespace kelvoran
