/*
 * Turns a stream of terminal output bytes into a grid of styled cells that tests can read back.
 * Bytes go one at a time through a small state machine, where the current mode decides whether a
 * byte is text, part of an escape or control sequence, or skipped. Text is decoded from UTF-8 and
 * placed at the cursor in the current style, while finished sequences move the cursor, erase,
 * scroll or change that style. Mode, collected parameters and half-decoded characters live in
 * members, so the result depends on the order of the bytes and not on how they are divided between
 * calls to feed.
 */
#include "support/terminal_emulator.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "text/utf8.hpp"

namespace kelvoran::emulator {

Emulator::Emulator(bool backgroundErase) : backgroundErase_(backgroundErase) {
    for (auto& row : s_.grid) row.fill(Cell{});
}

void Emulator::feed(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) take(static_cast<unsigned char>(bytes[i]));
}

// The row counts from 0, unlike the rows in control sequences. The result is UTF-8, so a byte
// offset in it equals a column only while the glyphs before it are ASCII.
std::string Emulator::rowText(int row) const {
    std::string text;
    for (const Cell& cell : s_.grid[row]) appendUtf8(text, cell.glyph);
    return text;
}

void Emulator::take(unsigned char byte) {
    switch (mode_) {
        case Mode::text: return text(byte);
        case Mode::escape: return escape(byte);
        case Mode::csi: return csi(byte);
        // The one byte after the introducer names the character set and is swallowed; otherwise
        // the B of ESC ( B would appear on the screen.
        case Mode::charset: mode_ = Mode::text; return;
        case Mode::osc:
            if (byte == 7 || byte == 0x9C) mode_ = Mode::text;
            if (byte == '\\' && lastByte_ == 0x1B) mode_ = Mode::text;
            lastByte_ = byte;
            return;
    }
}

void Emulator::text(unsigned char byte) {
    // A lead byte stores its payload bits and the number of bytes to come, and each continuation
    // byte adds six bits. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    if (pendingBytes_ > 0 && (byte & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (byte & 0x3F);
        if (--pendingBytes_ == 0) put(code_);
        return;
    }
    // Any other byte abandons an unfinished character and is then handled on its own.
    pendingBytes_ = 0;
    if (byte == 0x1B) { mode_ = Mode::escape; return; }
    if (byte == '\r') { s_.column = 0; s_.wrapPending = false; return; }
    if (byte == '\n') { lineFeed(); return; }
    if (byte == '\b') { if (s_.column > 0) --s_.column; s_.wrapPending = false; return; }
    if (byte == '\t') { s_.column = std::min((s_.column / 8 + 1) * 8, columns - 1); s_.wrapPending = false; return; }
    if (byte < 0x20) return;
    if (byte >= 0xF0) { code_ = byte & 0x07; pendingBytes_ = 3; return; }
    if (byte >= 0xE0) { code_ = byte & 0x0F; pendingBytes_ = 2; return; }
    if (byte >= 0xC0) { code_ = byte & 0x1F; pendingBytes_ = 1; return; }
    put(byte);
}

// Filling the last column leaves the cursor there and only marks a wrap as pending; the next glyph
// makes the wrap. A row filled to its last cell therefore doesn't scroll the screen by itself.
void Emulator::put(char32_t glyph) {
    if (s_.wrapPending) {
        s_.column = 0;
        lineFeed();
    }
    s_.grid[s_.row][s_.column] = Cell{glyph, s_.style};
    last_ = glyph;
    if (s_.column == columns - 1) s_.wrapPending = true; else ++s_.column;
}

// Scrolls only on the bottom row of the scroll region. A cursor below the region moves down to the
// last row and then stays there. The column is kept.
void Emulator::lineFeed() {
    s_.wrapPending = false;
    if (s_.row == bottom_) scrollUp(top_, bottom_, 1);
    else if (s_.row < rows - 1) ++s_.row;
}

void Emulator::scrollUp(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        for (int r = top; r < bottom; ++r) s_.grid[r] = s_.grid[r + 1];
        s_.grid[bottom].fill(blank());
    }
}

void Emulator::scrollDown(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // Copies from the bottom upwards, so that no row is overwritten before it has been moved.
        for (int r = bottom; r > top; --r) s_.grid[r] = s_.grid[r - 1];
        s_.grid[top].fill(blank());
    }
}

void Emulator::escape(unsigned char byte) {
    // Set first, so an escape not handled below ends here and the next byte is text again.
    mode_ = Mode::text;
    if (byte == '[') { mode_ = Mode::csi; params_.clear(); return; }
    if (byte == '(' || byte == ')' || byte == '*' || byte == '+') { mode_ = Mode::charset; return; }
    if (byte == ']' || byte == 'P') { mode_ = Mode::osc; return; }
    if (byte == 'M') { if (s_.row == top_) scrollDown(top_, bottom_, 1); else if (s_.row > 0) --s_.row; }
    if (byte == '7') { savedRow_ = s_.row; savedColumn_ = s_.column; }
    if (byte == '8') { s_.row = savedRow_; s_.column = savedColumn_; s_.wrapPending = false; }
    // A full reset: grid, cursor, style, margins and saved position start afresh, and just the
    // erase setting is carried over.
    if (byte == 'c') *this = Emulator{backgroundErase_};
}

void Emulator::csi(unsigned char byte) {
    // Bytes outside 0x40 to 0x7E are collected; the first one inside that range ends the sequence
    // and selects the command.
    if (byte < 0x40 || byte > 0x7E) { params_ += static_cast<char>(byte); return; }
    mode_ = Mode::text;
    const bool privateParams = !params_.empty() && (params_[0] == '?' || params_[0] == '>' || params_[0] == '=');
    std::vector<int> p;
    std::stringstream in(privateParams ? params_.substr(1) : params_);
    // An empty parameter becomes 0, so ";5" yields 0 and 5.
    for (std::string part; std::getline(in, part, ';');) p.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (privateParams) {
        if (params_[0] == '?' && (byte == 'h' || byte == 'l')) privateMode(p, byte == 'h');
        if (params_[0] == '?' && byte == 'c') linuxCursor(p.empty() ? 0 : p[0]);
        return;
    }
    if (params_.find(' ') != std::string::npos) {
        if (byte == 'q') s_.cursorShape = p.empty() ? 0 : p[0];
        return;
    }
    // A missing parameter and an explicit 0 both take the fallback. Erase modes, where 0 has its
    // own meaning, read p directly.
    auto arg = [&](std::size_t i, int fallback) { return i < p.size() && p[i] != 0 ? p[i] : fallback; };
    const int n = arg(0, 1);
    // A style change must keep the pending wrap, or the glyph after it would overwrite the last
    // column instead of starting the next row.
    if (byte != 'm') s_.wrapPending = false;
    auto& line = s_.grid[s_.row];
    int& row = s_.row;
    int& column = s_.column;
    switch (byte) {
        // Parameters count from 1 and the grid from 0: "5;10H" gives row 4, column 9.
        case 'H': case 'f': row = std::min(arg(0, 1), rows) - 1; column = std::min(arg(1, 1), columns) - 1; break;
        case 'A': row = std::max(row - n, 0); break;
        case 'B': row = std::min(row + n, rows - 1); break;
        case 'C': column = std::min(column + n, columns - 1); break;
        case 'D': column = std::max(column - n, 0); break;
        case 'G': case '`': column = std::min(n, columns) - 1; break;
        case 'd': row = std::min(n, rows) - 1; break;
        case 'K': {
            const int mode = p.empty() ? 0 : p[0];
            const int from = mode == 0 ? column : 0, to = mode == 1 ? column : columns - 1;
            for (int c = from; c <= to; ++c) line[c] = blank();
            break;
        }
        case 'J': {
            const int mode = p.empty() ? 0 : p[0];
            if (mode == 0) { for (int c = column; c < columns; ++c) line[c] = blank(); for (int r = row + 1; r < rows; ++r) s_.grid[r].fill(blank()); }
            if (mode == 1) { for (int c = 0; c <= column; ++c) line[c] = blank(); for (int r = 0; r < row; ++r) s_.grid[r].fill(blank()); }
            if (mode == 2 || mode == 3) for (auto& r : s_.grid) r.fill(blank());
            break;
        }
        case 'X': for (int c = column; c < std::min(column + n, columns); ++c) line[c] = blank(); break;
        case 'b': for (int i = 0; i < n; ++i) put(last_); break;
        // Cells from the cursor on shift right and the last one drops off; the ranges overlap,
        // hence the backward copy.
        case '@': for (int i = 0; i < n; ++i) { std::copy_backward(line.begin() + column, line.end() - 1, line.end()); line[column] = blank(); } break;
        case 'P': for (int i = 0; i < n; ++i) { std::copy(line.begin() + column + 1, line.end(), line.begin() + column); line[columns - 1] = blank(); } break;
        // Scrolling just the part from the cursor row to the bottom margin opens blank rows here
        // and leaves the rows above alone.
        case 'L': if (row >= top_ && row <= bottom_) scrollDown(row, bottom_, n); break;
        case 'M': if (row >= top_ && row <= bottom_) scrollUp(row, bottom_, n); break;
        case 'S': scrollUp(top_, bottom_, n); break;
        case 'T': scrollDown(top_, bottom_, n); break;
        // Margins are inclusive: "3;10r" gives top_ 2 and bottom_ 9. Without parameters the region
        // is the whole screen. The cursor goes home either way.
        case 'r': top_ = arg(0, 1) - 1; bottom_ = std::min(arg(1, rows), rows) - 1; row = 0; column = 0; break;
        case 'm': rendition(p); break;
        default: break;
    }
}

void Emulator::privateMode(const std::vector<int>& p, bool set) {
    for (int mode : p) {
        if (mode == 25) s_.cursorVisible = set;
    }
}

// The Linux console's cursor size: 0 its own, 1 none, 2 an underline, 6 a
// block, as DECSCUSR would number the last two.
void Emulator::linuxCursor(int size) {
    switch (size & 0x0F) {
        case 0: s_.cursorShape = 0; break;
        case 1: s_.cursorVisible = false; break;
        case 2: s_.cursorShape = 4; break;
        case 6: s_.cursorShape = 2; break;
        default: break;
    }
}

// Unpacks the current style, applies the parameters from left to right and packs it again, so
// "0;31" resets before setting the colour. Attribute v is bit v of the flags: 7 sets bit 7 and 27
// clears it.
void Emulator::rendition(const std::vector<int>& p) {
    unsigned fg = foregroundOf(s_.style), bg = backgroundOf(s_.style), flags = flagsOf(s_.style);
    if (p.empty()) { fg = bg = defaultColour; flags = 0; }
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) { fg = bg = defaultColour; flags = 0; }
        else if (v >= 1 && v <= 9) flags |= 1u << v;
        else if (v == 22) flags &= ~((1u << 1) | (1u << 2));  // neither bold nor faint
        else if (v == 25) flags &= ~((1u << 5) | (1u << 6));  // no blink of either speed
        else if (v >= 21 && v <= 29) flags &= ~(1u << (v - 20));
        else if (v >= 30 && v <= 37) fg = static_cast<unsigned>(v - 30);
        else if (v == 39) fg = defaultColour;
        else if (v >= 40 && v <= 47) bg = static_cast<unsigned>(v - 40);
        else if (v == 49) bg = defaultColour;
        else if (v >= 90 && v <= 97) fg = static_cast<unsigned>(v - 90 + 8);
        else if (v >= 100 && v <= 107) bg = static_cast<unsigned>(v - 100 + 8);
        else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? fg : bg) = static_cast<unsigned>(p[i + 2]);
            // Skips the 5 and the colour index, which would otherwise be read as attributes: in
            // "38;5;1" they would set bits 5 and 1.
            i += 2;
        }
    }
    s_.style = styleOf(fg, bg, flags);
}

}  // namespace kelvoran::emulator
