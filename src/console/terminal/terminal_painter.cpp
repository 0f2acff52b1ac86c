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

#include "text/cp437.hpp"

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

constexpr int lightBackground = 7;

int backgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

// Without colours: a cell on the light background, or on any other than the
// page's, in reverse video, so that bands and highlights stand out; bright
// foregrounds in bold; the bright hues (9-14, the overdue marks) underlined too,
// since bright white is the plain text of most screens.
attr_t monochromeLook(std::uint8_t attribute, int page) {
    const int foreground = attribute & 0x0F;
    const int background = backgroundOf(attribute);
    attr_t look = A_NORMAL;
    if (background == lightBackground || background != page) look |= A_REVERSE;
    if (foreground >= 8) look |= A_BOLD;
    if (foreground >= 9 && foreground <= 14) look |= A_UNDERLINE;
    return look;
}

// With eight colours a bright foreground on its own dark colour (bright white
// on white) would vanish where bold does not brighten: it takes the colour
// that stands out on that background.
int eightColourForeground(int foreground, int background) {
    if (foreground < 8 || (foreground & 7) != background) return ansiColour[foreground & 7];
    const bool lightish = background == 2 || background == 3 || background == 6 || background == 7;
    return lightish ? COLOR_BLACK : COLOR_WHITE;
}

}  // namespace

TerminalPainter::TerminalPainter(PainterOptions options) : repaintEveryShow_(options.repaintEveryShow) {
    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(code)));
        // A glyph the terminal would draw wide or not at all would shift the row.
        glyphs_[code] = ::wcwidth(glyph) == 1 ? glyph : L'?';
    }
    if (has_colors() && !options.noColour) {
        start_color();
        // Pair 0 as the terminal's own colours: ncurses ends every update by
        // going back to pair 0, which then costs no colour sequences. Every
        // cell names its pair, so nothing drawn depends on pair 0.
        use_default_colors();
        colours_ = COLORS >= 16 ? ColourKind::sixteen : ColourKind::eight;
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
    if (repaintEveryShow_) forgetDrawn();
    if (colours_ == ColourKind::none) {
        // A new page background changes the look of every cell.
        const int page = pageBackground(image);
        if (page != page_) drawnValid_ = false;
        page_ = page;
    }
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

// The most common background but the light one: what a monochrome terminal
// shows plain. The directory's list and the update's highlight are both bright
// white on blue, so only the page tells a highlight from the page it is on.
int TerminalPainter::pageBackground(const ScreenImage& image) const {
    std::array<int, 8> counts{};
    for (const Cell& cell : image.cells) ++counts[backgroundOf(cell.attribute)];
    counts[lightBackground] = 0;
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void TerminalPainter::drawCell(int row, int column, const Cell& cell) {
    const int foreground = cell.attribute & 0x0F;
    const int background = backgroundOf(cell.attribute);
    attr_t attributes = A_NORMAL;
    if ((cell.attribute & 0x80) != 0) attributes |= A_BLINK;
    int pair = 0;
    if (colours_ == ColourKind::sixteen) {
        pair = alloc_pair(ansiColour[foreground & 7] + (foreground & 8), ansiColour[background]);
    } else if (colours_ == ColourKind::eight) {
        if (foreground >= 8) attributes |= A_BOLD;
        pair = alloc_pair(eightColourForeground(foreground, background), ansiColour[background]);
    } else {
        attributes |= monochromeLook(cell.attribute, page_);
    }
    if (pair < 0) pair = 0;
    const wchar_t text[2] = {glyphs_[cell.code], L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, static_cast<short>(pair), nullptr);
    // The last cell of the terminal's last row reports an error (the cursor
    // cannot move on) but is drawn.
    mvadd_wch(row - 1, column - 1, &character);
}

void TerminalPainter::placeCursor(const ScreenImage& image) {
    move(image.cursorRow - 1, image.cursorColumn - 1);
    // A hidden cursor need not be carried back to its place after an update.
    leaveok(stdscr, image.cursorVisible ? FALSE : TRUE);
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
    // White on black, as the PC shows it, not the terminal's own colours.
    const int pair = colours_ == ColourKind::none ? 0 : alloc_pair(COLOR_WHITE, COLOR_BLACK);
    bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(pair > 0 ? pair : 0));
    erase();
    attrset(COLOR_PAIR(pair > 0 ? pair : 0));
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
