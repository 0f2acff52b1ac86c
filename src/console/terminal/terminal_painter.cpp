#include "console/terminal/terminal_painter.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cwchar>
#include <string>
#include <string_view>

#include "console/terminal/terminal_output.hpp"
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

// A glyph in UTF-8, as wcrtomb would give it in a UTF-8 locale, at less cost.
std::string utf8Bytes(wchar_t glyph) {
    const auto c = static_cast<std::uint32_t>(glyph);
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

// In the locale's encoding, "?" where it has none.
std::string localeBytes(wchar_t glyph) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, glyph, &state);
    return length == static_cast<std::size_t>(-1) ? std::string("?") : std::string(bytes, length);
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

TerminalPainter::TerminalPainter(PainterOptions options)
    : repaintEveryShow_(options.repaintEveryShow), incremental_(!options.cursesUpdates && codes_.canMoveSafely()) {
    // The first code of each glyph, through a small table by glyph (no code
    // shows the glyph 0, which marks a free place).
    std::array<std::pair<wchar_t, std::uint8_t>, 512> firstByGlyph{};
    const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(code)));
        // A glyph the terminal would draw wide or not at all would shift the row.
        glyphs_[code] = ::wcwidth(glyph) == 1 ? glyph : L'?';
        std::size_t place = static_cast<std::size_t>(glyphs_[code]) * 31 % firstByGlyph.size();
        while (firstByGlyph[place].first != 0 && firstByGlyph[place].first != glyphs_[code]) {
            place = (place + 1) % firstByGlyph.size();
        }
        if (firstByGlyph[place].first == 0) firstByGlyph[place] = {glyphs_[code], static_cast<std::uint8_t>(code)};
        sameGlyph_[code] = firstByGlyph[place].second;
        glyphBytes_[code] = utf8 ? utf8Bytes(glyphs_[code]) : localeBytes(glyphs_[code]);
    }
    if (has_colors() && !options.noColour) {
        start_color();
        // Pair 0 as the terminal's own colours: ncurses ends every update by
        // going back to pair 0, which then costs no colour sequences. Every
        // cell names its pair, so nothing drawn depends on pair 0.
        use_default_colors();
        colours_ = COLORS >= 16 ? ColourKind::sixteen : ColourKind::eight;
    }
    makeLooks();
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
        // A new page background changes the look of every cell (which the
        // painter's own updates find cell by cell).
        const int page = pageBackground(image);
        if (page != page_ && !incremental_) drawnValid_ = false;
        if (page != page_) {
            page_ = page;
            makeLooks();
        }
    }
    std::string clear;
    if (incremental_ && !drawnValid_ && firstPicture_) clearForFirstPicture(clear, image);
    firstPicture_ = false;
    if (incremental_ && drawnValid_) {
        sendUpdate(image, std::move(clear));
        return;
    }
    giveAttributesBack();
    drawWithCurses(image);
    if (!incremental_) return;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            shown_[(row - 1) * Screen::columns + column - 1] = shownOf(image.at(row, column));
        }
    }
    // ncurses leaves the look and the place of a hidden cursor its own way.
    cursor_ = {};
    lookKnown_ = false;
}

void TerminalPainter::sendBeforeNow() {
    if (before_.empty()) return;
    writeToTerminal(before_);
    before_.clear();
}

void TerminalPainter::drawWithCurses(const ScreenImage& image) {
    sendBeforeNow();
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
    sentOwn_ = false;
    if (image.cursorVisible) setCursorShape(image.blockCursor);
}

// The first picture needs none of ncurses' drawing: the screen cleared in the
// look of most of its blanks, then drawn as an update.
void TerminalPainter::clearForFirstPicture(std::string& out, const ScreenImage& image) {
    std::array<int, 256> blanks{};
    for (const Cell& cell : image.cells) {
        if (sameGlyph_[cell.code] == sameGlyph_[' ']) ++blanks[cell.attribute];
    }
    const auto most = static_cast<std::size_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
    const Look clearLook = blanks[most] > 0 && codes_.erasesIn(looks_[most]) ? looks_[most] : Look{};
    codes_.setLook(out, nullptr, clearLook);
    if (!codes_.clearScreen(out)) {
        out.clear();
        return;
    }
    look_ = clearLook;
    lookKnown_ = true;
    shown_.fill(Shown{sameGlyph_[' '], clearLook});
    cursor_ = {0, 0};
    drawnValid_ = true;
}

void TerminalPainter::sendUpdate(const ScreenImage& image, std::string out) {
    out.insert(0, before_);
    before_.clear();
    for (int row = 0; row < Screen::rows; ++row) sendRow(out, image, row);
    putCursor(out, image);
    drawn_ = image;
    if (out.empty()) return;
    writeToTerminal(out);
    sentOwn_ = true;
}

void TerminalPainter::sendRow(std::string& out, const ScreenImage& image, int row) {
    Shown* shown = &shown_[row * Screen::columns];
    for (int column = 0; column < Screen::columns;) {
        const Shown wanted = shownOf(image.at(row + 1, column + 1));
        if (wanted == shown[column]) {
            ++column;
            continue;
        }
        reachCell(out, row, column, wanted.look);
        // The rest of the row blank in one look: erased, where that is shorter.
        bool blankToEnd = wanted.code == sameGlyph_[' '] && codes_.canEraseToEnd(wanted.look);
        int changed = 0;
        for (int rest = column; blankToEnd && rest < Screen::columns; ++rest) {
            const Shown restWanted = shownOf(image.at(row + 1, rest + 1));
            blankToEnd = restWanted == wanted;
            changed += restWanted == shown[rest] ? 0 : 1;
        }
        if (blankToEnd && changed > 3) {
            codes_.setLook(out, lookKnown_ ? &look_ : nullptr, wanted.look);
            look_ = wanted.look;
            lookKnown_ = true;
            codes_.eraseToEnd(out);
            for (int rest = column; rest < Screen::columns; ++rest) shown[rest] = wanted;
            return;
        }
        column += putCells(out, image, row, column, wanted);
    }
}

// Brings the cursor to the cell by the fewest bytes: a move, or the unchanged
// cells before it rewritten from where the cursor is on the row, or from the
// row's start (a short move), in the look in force or in the cell's own (then
// set before them).
void TerminalPainter::reachCell(std::string& out, int row, int column, const Look& look) {
    const Shown* shown = &shown_[row * Screen::columns];
    std::string best;
    codes_.move(best, cursor_, row, column);
    int bestFrom = column;
    const Look* bestLook = nullptr;
    const int cursorHere = cursor_.row == row ? cursor_.column : -1;
    for (const int from : {cursorHere, 0}) {
        if (!lookKnown_ || from < 0 || from >= column) continue;
        std::size_t glyphs = 0;
        for (int between = from; between < column && glyphs < best.size(); ++between) {
            glyphs += glyphBytes_[shown[between].code].size();
        }
        if (glyphs >= best.size()) continue;
        for (const Look* rewriteIn : {static_cast<const Look*>(&look_), &look}) {
            bool same = true;
            for (int between = from; between < column && same; ++between) same = shown[between].look == *rewriteIn;
            if (!same) continue;
            std::string moved;
            codes_.move(moved, cursor_, row, from);
            if (moved.size() + glyphs < best.size()) {
                best = std::move(moved);
                best.append(glyphs, '\0');  // counted now, written below
                bestFrom = from;
                bestLook = rewriteIn;
            }
            break;
        }
    }
    if (bestLook == nullptr) {
        out += best;
        cursor_ = {row, column};
        return;
    }
    codes_.move(out, cursor_, row, bestFrom);
    if (bestLook == &look && !(look_ == look)) {
        codes_.setLook(out, &look_, look);
        look_ = look;
    }
    for (int between = bestFrom; between < column; ++between) out += glyphBytes_[shown[between].code];
    cursor_ = {row, column};
}

// Writes the cell, or erases it and the identical blanks after it where that
// and the move past them are shorter than writing them; the number of cells
// done. (The repeat that some terminals offer is left alone: ncurses, too,
// never sends it with UTF-8, and terminals that take xterm's name differ in it.)
int TerminalPainter::putCells(std::string& out, const ScreenImage& image, int row, int column, const Shown& wanted) {
    codes_.setLook(out, lookKnown_ ? &look_ : nullptr, wanted.look);
    look_ = wanted.look;
    lookKnown_ = true;
    Shown* shown = &shown_[row * Screen::columns];
    int count = 1;
    while (column + count < Screen::columns && shownOf(image.at(row + 1, column + count + 1)) == wanted) ++count;
    if (count > 1 && column + count < Screen::columns && wanted.code == sameGlyph_[' '] && codes_.erasesIn(wanted.look)) {
        std::string erase;
        std::string past;
        codes_.move(past, {row, column}, row, column + count);
        if (codes_.eraseCharacters(erase, count) && erase.size() + past.size() < static_cast<std::size_t>(count)) {
            out += erase;
            for (int erased = column; erased < column + count; ++erased) shown[erased] = wanted;
            cursor_ = {row, column};
            return count;
        }
    }
    out += glyphBytes_[wanted.code];
    shown[column] = wanted;
    // After the terminal's last column terminals differ in where the cursor is.
    cursor_.column = column + 1 < COLS ? column + 1 : -1;
    return 1;
}

void TerminalPainter::putCursor(std::string& out, const ScreenImage& image) {
    if (!image.cursorVisible) {
        if (cursorVisible_ != 0) codes_.showCursor(out, false);
        cursorVisible_ = 0;
        return;
    }
    codes_.move(out, cursor_, image.cursorRow - 1, image.cursorColumn - 1);
    cursor_ = {image.cursorRow - 1, image.cursorColumn - 1};
    if (cursorVisible_ != 1) codes_.showCursor(out, true);
    cursorVisible_ = 1;
    out += cursorShape(image.blockCursor);
}

// ncurses believes the terminal is in the normal look and its cursor as it left
// it: made true before ncurses writes again.
void TerminalPainter::giveAttributesBack() {
    sendBeforeNow();
    if (!sentOwn_) return;
    std::string out;
    codes_.setLook(out, lookKnown_ ? &look_ : nullptr, Look{});
    writeToTerminal(out);
    look_ = {};
    lookKnown_ = true;
    if (cursorVisible_ >= 0 && cursorVisible_ != cursesCursor_) {
        curs_set(cursorVisible_);
        cursesCursor_ = cursorVisible_;
    }
    sentOwn_ = false;
}

// ncurses' give-back moves the cursor by absolute address, but ends the look
// from where it believes it is.
void TerminalPainter::handBack() {
    before_.clear();  // no picture follows
    giveAttributesBack();
    if (cursorBlock_ >= 0) writeToTerminal(normalShape_);
    cursorBlock_ = -1;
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

void TerminalPainter::makeLooks() {
    for (int attribute = 0; attribute < 256; ++attribute) {
        looks_[attribute] = codes_.possible(lookOf(static_cast<std::uint8_t>(attribute)));
    }
}

Look TerminalPainter::lookOf(std::uint8_t attribute) const {
    const int foreground = attribute & 0x0F;
    const int background = backgroundOf(attribute);
    Look look;
    look.blink = (attribute & 0x80) != 0;
    if (colours_ == ColourKind::sixteen) {
        look.foreground = ansiColour[foreground & 7] + (foreground & 8);
        look.background = ansiColour[background];
    } else if (colours_ == ColourKind::eight) {
        look.bold = foreground >= 8;
        look.foreground = eightColourForeground(foreground, background);
        look.background = ansiColour[background];
    } else {
        const attr_t mono = monochromeLook(attribute, page_);
        look.bold = (mono & A_BOLD) != 0;
        look.reverse = (mono & A_REVERSE) != 0;
        look.underline = (mono & A_UNDERLINE) != 0;
    }
    return look;
}

void TerminalPainter::drawCell(int row, int column, const Cell& cell) {
    const Look look = lookOf(cell.attribute);
    attr_t attributes = A_NORMAL;
    if (look.blink) attributes |= A_BLINK;
    if (look.bold) attributes |= A_BOLD;
    if (look.reverse) attributes |= A_REVERSE;
    if (look.underline) attributes |= A_UNDERLINE;
    int pair = look.foreground >= 0 ? alloc_pair(look.foreground, look.background) : 0;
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
        cursesCursor_ = visible;
    }
}

void TerminalPainter::setCursorShape(bool block) { writeToTerminal(cursorShape(block)); }

// What changes the cursor's shape, or nothing where it has it.
std::string TerminalPainter::cursorShape(bool block) {
    const int wanted = block ? 1 : 0;
    if (wanted == cursorBlock_) return {};
    cursorBlock_ = wanted;
    return block ? blockShape_ : underlineShape_;
}

void TerminalPainter::showSizeMessage(int rows, int columns) {
    sendBeforeNow();
    const std::string message = "KELVORAN needs a terminal of at least 80 columns and 25 rows (this one has " +
                                std::to_string(columns) + " x " + std::to_string(rows) + ").";
    // ncurses no longer knows what the terminal shows: it draws all of it.
    if (incremental_) {
        giveAttributesBack();
        clearok(curscr, TRUE);
    }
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
    cursesCursor_ = 0;
    drawnValid_ = false;
    firstPicture_ = false;  // the picture after the message is ncurses' repaint
    refresh();
}

void TerminalPainter::forgetDrawn() {
    drawnValid_ = false;
    clearok(curscr, TRUE);
}

}  // namespace kelvoran
