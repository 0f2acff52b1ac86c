// A terminal of 80x25 just large enough for what full-screen programs send to
// the kinds of terminal they meet (xterm and its kin, vt100, the Linux console,
// screen and tmux): the cells (glyph, colours, attributes), the cursor (its
// place, a wrap pending after the last column, visibility and shape) and the
// current rendition. Erased cells take the current background where the
// terminal erases in it, else the terminal's own. The painter's tests and the
// benchmarks feed it what a program sends.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kelvoran::emulator {

constexpr int rows = 25, columns = 80;

// The rendition: foreground in bits 0-7 and background in 8-15 (255 the
// terminal's own), and above them bit n for each SGR attribute n (1 bold ...
// 9 crossed out).
using Style = unsigned;
constexpr unsigned defaultColour = 255;
constexpr Style defaultStyle = defaultColour | (defaultColour << 8);
inline unsigned foregroundOf(Style s) { return s & 0xFF; }
inline unsigned backgroundOf(Style s) { return (s >> 8) & 0xFF; }
inline unsigned flagsOf(Style s) { return s >> 16; }
inline Style styleOf(unsigned foreground, unsigned background, unsigned flags) {
    return foreground | (background << 8) | (flags << 16);
}

struct Cell {
    char32_t glyph = U' ';
    Style style = defaultStyle;
    // As the eye sees it: a blank shows its background, and an underline or
    // reverse video in the foreground's colour; nothing else of its rendition.
    bool operator==(const Cell& other) const {
        if (glyph != other.glyph) return false;
        if (glyph != U' ') return style == other.style;
        constexpr unsigned seen = (1u << 4) | (1u << 7);
        const unsigned flags = flagsOf(style) & seen;
        if (flags != (flagsOf(other.style) & seen) || backgroundOf(style) != backgroundOf(other.style)) return false;
        return flags == 0 || foregroundOf(style) == foregroundOf(other.style);
    }
};

using Grid = std::array<std::array<Cell, columns>, rows>;

// What the terminal shows, and what its next bytes start from.
struct TerminalState {
    Grid grid;
    int row = 0, column = 0;
    bool wrapPending = false;  // after the last column, before the next glyph wraps
    Style style = defaultStyle;
    bool cursorVisible = true;
    int cursorShape = 0;  // as DECSCUSR numbers it (2 block, 4 underline); 0 the terminal's own
};

class Emulator {
public:
    // `backgroundErase`: erased cells take the current background colour.
    explicit Emulator(bool backgroundErase = true);
    void feed(const char* bytes, std::size_t count);
    const TerminalState& state() const { return s_; }
    std::string rowText(int row) const;

private:
    enum class Mode { text, escape, csi, charset, osc };

    void take(unsigned char byte);
    void text(unsigned char byte);
    void put(char32_t glyph);
    void lineFeed();
    // Erased cells keep the background, where the terminal erases in it.
    Cell blank() const { return backgroundErase_ ? Cell{U' ', s_.style & 0xFF00u} : Cell{U' ', defaultStyle & 0xFF00u}; }
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void escape(unsigned char byte);
    void csi(unsigned char byte);
    void privateMode(const std::vector<int>& p, bool set);
    void linuxCursor(int size);
    void rendition(const std::vector<int>& p);

    bool backgroundErase_;
    TerminalState s_;
    Mode mode_ = Mode::text;
    std::string params_;
    int savedRow_ = 0, savedColumn_ = 0, top_ = 0, bottom_ = rows - 1;
    char32_t last_ = U' ', code_ = 0;
    int pendingBytes_ = 0;
    unsigned char lastByte_ = 0;
};

}  // namespace kelvoran::emulator
