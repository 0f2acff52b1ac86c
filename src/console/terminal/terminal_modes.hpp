// The terminal's line discipline: kept as the user had it, set for a
// full-screen program, and given back.
#pragma once

#include <termios.h>

namespace kelvoran {

class TerminalModes {
public:
    explicit TerminalModes(int descriptor) : descriptor_(descriptor) {}
    ~TerminalModes() { giveBack(); }
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    // Keeps the modes as they are now and sets the program's: every key
    // reaches the program as it is typed (Ctrl+C, Ctrl+Q, Ctrl+S and Ctrl+Z
    // too, Enter as 13), nothing echoed, and output sent as it is written
    // (a line feed stays a line feed, tabs are not expanded).
    void takeOver();
    // The program's modes set again, from the ones kept: after a stop that
    // did not give them back (SIGSTOP), the shell may have set its own.
    void setAgain();
    // The modes kept; nothing where none were kept.
    void giveBack();
    // Whether the line discipline turns a line feed into CR LF now.
    bool lineFeedReturns() const;
    // The modes kept, to be given back; null where none are.
    const termios* kept() const { return taken_ ? &kept_ : nullptr; }

private:
    int descriptor_;
    termios kept_{};
    bool taken_ = false;
};

}  // namespace kelvoran
