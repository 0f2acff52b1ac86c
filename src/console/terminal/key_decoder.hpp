// Turns the bytes a terminal sends into key texts: one code page 437 character
// for an ordinary key, code 0 and the scan code for function and cursor keys.
// What is no key press is consumed whole and gives nothing: mouse reports, the
// terminal's answers (cursor position reports, OSC, DCS and other strings),
// key releases. Alt with a digit (Escape and the digit at once) is F1 to F9, and
// Alt+0 F10. Ctrl+Z is no key: it asks the program to suspend, as the terminal's
// own suspend key would; nor is Ctrl+L: it asks for the whole screen drawn again. The keys of the newer keyboard protocols (CSI u, modifyOtherKeys)
// give the texts of the plain forms. A bracketed paste types the printable text
// of its first line and nothing else, never Enter, Escape or a function key.
// Pure: the caller supplies the bytes and the time they were read.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.hpp"

namespace kelvoran {

// The delay after which an Escape with nothing behind it is a key of its own:
// the milliseconds of an ESCDELAY value when it holds a sane number, else 25 ms.
double escapeDelaySeconds(const char* escdelay);

class KeyDecoder {
public:
    explicit KeyDecoder(double escapeDelay = 0.025);

    // A sequence this terminal sends for a key, beside the common built-in forms.
    // Only sequences starting with Escape are used.
    void addSequence(std::string bytes, std::string keyText);

    // Bytes read at time `now` (seconds on a clock that never goes back).
    void feed(std::string_view bytes, double now);
    // Settles what waits for more bytes once the escape delay has passed.
    void advance(double now);

    bool hasKey() const { return !keys_.empty(); }
    // The oldest decoded key; "" when there is none.
    std::string takeKey();
    // When advance() next has something to settle; none when no bytes wait.
    std::optional<double> deadline() const;
    // Drops every decoded key and every byte still waiting. A paste or a
    // string under way stays one: its rest must not turn into keys.
    void clear();
    // Drops the decoded keys only; bytes that wait for more stay.
    void dropKeys() { keys_.clear(); }
    // Whether Ctrl+Z was pressed since the last call (pasted, it is not).
    bool takeSuspend() { return std::exchange(suspendPressed_, false); }
    // Whether Ctrl+L was pressed since the last call (pasted, it is not).
    bool takeRedraw() { return std::exchange(redrawPressed_, false); }

    // The most keys one paste types: the longest line the program takes.
    static constexpr std::size_t pasteLimit = 255;

private:
    void process(double now);
    void endQuietModes(double now);
    std::size_t skipString(std::size_t from);
    void typePasted(std::string key);

    double escapeDelay_;
    std::vector<std::pair<std::string, std::string>> sequences_;
    std::string pending_;
    double lastByteTime_ = 0;
    std::deque<std::string> keys_;
    bool inString_ = false;    // inside an OSC, DCS, SOS, PM or APC string
    bool inPaste_ = false;     // between the start and end of a bracketed paste
    bool pasteLineEnded_ = false;
    std::size_t pasteTyped_ = 0;
    bool suspendPressed_ = false;
    bool redrawPressed_ = false;
};

}  // namespace kelvoran
