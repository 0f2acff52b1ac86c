#include "console/terminal/terminal_painter.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "console/cp437.hpp"

namespace kelvoran {

namespace {

// PC colour numbers 0-7 in the terminal's (ANSI) order.
constexpr int ansiColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

// Terminals that take DECSCUSR without saying so in their terminfo entry.
bool knowsCursorStyles(std::string_view term) {
    for (std::string_view kind : {"xterm", "tmux", "screen", "vte", "rxvt", "alacritty", "kitty", "foot"}) {
        if (term.starts_with(kind)) return true;
    }
    return false;
}

// For what ncurses has no call for: sent after ncurses has written its part.
void sendToTerminal(const std::string& text) {
    std::fflush(stdout);
    std::size_t sent = 0;
    while (sent < text.size()) {
        const auto count = ::write(STDOUT_FILENO, text.data() + sent, text.size() - sent);
        if (count <= 0) return;  // a terminal that has gone takes nothing more
        sent += static_cast<std::size_t>(count);
    }
}

}  // namespace

TerminalPainter::TerminalPainter() {
    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(code)));
        // A glyph the terminal would draw wide or not at all would shift the row.
        glyphs_[code] = ::wcwidth(glyph) == 1 ? glyph : L'?';
    }
    if (has_colors()) {
        start_color();
        brightColours_ = COLORS >= 16;
    }
    const char* term = std::getenv("TERM");
    const std::string_view termName = term ? term : "";
    if (const char* styles = capability("Ss")) {
        blockShape_ = tiparm(styles, 2);
        underlineShape_ = tiparm(styles, 4);
        const char* reset = capability("Se");
        normalShape_ = reset ? reset : tiparm(styles, 0);
    } else if (knowsCursorStyles(termName)) {
        blockShape_ = "\x1b[2 q";
        underlineShape_ = "\x1b[4 q";
        normalShape_ = "\x1b[0 q";
    } else if (termName.starts_with("linux")) {
        blockShape_ = "\x1b[?6c";
        underlineShape_ = "\x1b[?2c";
        normalShape_ = "\x1b[?0c";
    }
}

void TerminalPainter::show(const ScreenImage& image) {
    if (!drawnValid_) erase();
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = image.at(row, column);
            if (!drawnValid_ || cell != drawn_.at(row, column)) drawCell(row, column, cell);
        }
    }
    placeCursor(image);
    drawn_ = image;
    drawnValid_ = true;
    refresh();
    if (image.cursorVisible) setCursorShape(image.blockCursor);
}

void TerminalPainter::drawCell(int row, int column, const Cell& cell) {
    const int foreground = cell.attribute & 0x0F;
    const int background = (cell.attribute >> 4) & 0x07;
    attr_t attributes = A_NORMAL;
    if ((cell.attribute & 0x80) != 0) attributes |= A_BLINK;
    int pair = 0;
    if (has_colors()) {
        int terminalForeground = ansiColour[foreground & 7];
        if (foreground >= 8) {
            if (brightColours_) {
                terminalForeground += 8;
            } else {
                attributes |= A_BOLD;
            }
        }
        pair = alloc_pair(terminalForeground, ansiColour[background]);
        if (pair < 0) pair = 0;
    } else if (foreground >= 8) {
        attributes |= A_BOLD;
    }
    const wchar_t text[2] = {glyphs_[cell.code], L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, static_cast<short>(pair), nullptr);
    // The last cell of the terminal's last row reports an error (the cursor
    // cannot move on) but is drawn.
    mvadd_wch(row - 1, column - 1, &character);
}

void TerminalPainter::placeCursor(const ScreenImage& image) {
    move(image.cursorRow - 1, image.cursorColumn - 1);
    const int visible = image.cursorVisible ? 1 : 0;
    if (visible != cursorVisible_) {
        curs_set(visible);
        cursorVisible_ = visible;
    }
}

void TerminalPainter::setCursorShape(bool block) {
    const int wanted = block ? 1 : 0;
    if (wanted == cursorBlock_) return;
    sendToTerminal(block ? blockShape_ : underlineShape_);
    cursorBlock_ = wanted;
}

void TerminalPainter::showSizeMessage(int rows, int columns) {
    const std::string message = "KELVORAN needs a terminal of at least 80 columns and 25 rows (this one has " +
                                std::to_string(columns) + " x " + std::to_string(rows) + ").";
    erase();
    attrset(A_NORMAL);
    // Word-wrapped to the width there is.
    std::size_t start = 0;
    for (int row = 0; row < rows && start < message.size(); ++row) {
        std::size_t length = std::min<std::size_t>(message.size() - start, static_cast<std::size_t>(columns));
        if (start + length < message.size()) {
            const std::size_t space = message.rfind(' ', start + length);
            if (space != std::string::npos && space > start) length = space - start;
        }
        mvaddnstr(row, 0, message.c_str() + start, static_cast<int>(length));
        start += length;
        while (start < message.size() && message[start] == ' ') ++start;
    }
    curs_set(0);
    cursorVisible_ = 0;
    drawnValid_ = false;
    refresh();
}

void TerminalPainter::forgetDrawn() {
    drawnValid_ = false;
    clearok(curscr, TRUE);
}

void TerminalPainter::restoreCursorShape() {
    if (cursorBlock_ >= 0) sendToTerminal(normalShape_);
    cursorBlock_ = -1;
}

}  // namespace kelvoran
