// The painter judged by its effect: its bytes fed to a terminal emulator of
// each kind must leave exactly the picture asked for, and the cursor, whatever
// the terminal showed before. How each attribute is to look on a kind is the
// looks' rule (seen on real terminals by the terminal kinds test); here the
// question is whether the bytes make it so.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"
#include "console/screen_image.hpp"
#include "console/terminal/looks.hpp"
#include "console/terminal/terminal_codes.hpp"
#include "console/terminal/terminal_painter.hpp"
#include "support/terminal_emulator.hpp"
#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace kelvoran {
namespace {

struct Kind {
    const char* term;
    bool backgroundErase;  // as the terminal itself does, not as its entry says
    bool hides;            // the cursor can be hidden
    bool shapes;           // block and underline cursors
    bool noColour = false;
    bool repaintEveryShow = false;
};

const Kind kinds[] = {
    {"xterm-256color", true, true, true},
    {"xterm", true, true, true},  // eight colours: bright as bold
    {"vt100", true, false, false},  // no colours: reverse video, bold, underline
    {"linux", true, true, true},
    {"screen", false, true, true},  // erases in the terminal's own background
    {"xterm-256color", true, true, true, true},         // NO_COLOR
    {"xterm-256color", true, true, true, false, true},  // KELVORAN_FULL_REPAINT
};

std::string nameOf(const Kind& kind) {
    std::string name = kind.term;
    if (kind.noColour) name += " NO_COLOR";
    if (kind.repaintEveryShow) name += " full repaint";
    return name;
}

// --- pictures --------------------------------------------------------------

constexpr std::uint8_t page = 0x1F;       // bright white on blue
constexpr std::uint8_t band = 0x70;       // black on white
constexpr std::uint8_t highlight = 0x2F;  // bright white on green
constexpr std::uint8_t keyLine = 0x4E;    // yellow on red
constexpr std::uint8_t blinking = 0x80;

void put(ScreenImage& image, int row, int column, std::string_view text, std::uint8_t attribute) {
    for (const char c : text) image.cells[(row - 1) * Screen::columns + (column++ - 1)] = {static_cast<std::uint8_t>(c), attribute};
}

void colour(ScreenImage& image, int row, int from, int to, std::uint8_t attribute) {
    for (int column = from; column <= to; ++column) image.cells[(row - 1) * Screen::columns + column - 1].attribute = attribute;
}

// A screen of the program's kind: a heading band, a rule of box glyphs, items
// with their figures, and a key line to the last cell.
ScreenImage basePicture() {
    ScreenImage image;
    image.cells.fill({' ', page});
    put(image, 1, 1, std::string(80, ' '), band);
    put(image, 1, 3, "Maintenance Item          Interval   Last Service", band);
    put(image, 2, 1, std::string(80, '\xCD'), 0x1B);
    for (int row = 3; row <= 20; ++row) {
        put(image, row, 3, "Item " + std::to_string(row - 2), page);
        put(image, row, 30, "7500", row % 3 == 0 ? 0x1C : page);
        put(image, row, 42, "01-02-1990", page);
    }
    put(image, 25, 1, std::string(80, ' '), keyLine);
    put(image, 25, 1, "{F1}=HELP  {F3}=CONFIGURE  \x18\x19=Move", keyLine);
    put(image, 25, 80, "!", keyLine);
    return image;
}

ScreenImage highlighted(int row, ScreenImage image = basePicture()) {
    colour(image, row, 2, 79, highlight);
    return image;
}

ScreenImage withCursor(ScreenImage image, int row, int column, bool block) {
    image.cursorVisible = true;
    image.cursorRow = row;
    image.cursorColumn = column;
    image.blockCursor = block;
    return image;
}

ScreenImage coloursChanged() {
    ScreenImage image = basePicture();
    colour(image, 7, 1, 80, 0x1E);  // yellow on blue
    colour(image, 9, 1, 80, 0x3F);  // another background
    colour(image, 25, 1, 80, 0x4F);
    return image;
}

ScreenImage blinkingItem() {
    ScreenImage image = basePicture();
    colour(image, 10, 3, 9, page | blinking);
    colour(image, 10, 30, 33, page | blinking);
    return image;
}

ScreenImage fullRow() {
    ScreenImage image = basePicture();
    put(image, 12, 1, std::string(80, 'x'), page);
    put(image, 13, 10, "AAAAAAAAAAAAAAAAAAAA", page);
    return image;
}

// Row 12 blank after its first word, row 13 with a run of blanks inside it.
ScreenImage endsBlank() {
    ScreenImage image = basePicture();
    put(image, 12, 1, "Item 10", page);
    put(image, 12, 8, std::string(73, ' '), page);
    return image;
}

ScreenImage cleared() {
    ScreenImage image;
    image.cells.fill({' ', 0x07});
    return withCursor(image, 1, 1, false);
}

ScreenImage anotherScreen() {
    ScreenImage image;
    image.cells.fill({' ', 0x30});  // black on cyan
    put(image, 2, 30, "Main Menu Help", 0x3F);
    for (int row = 4; row <= 22; ++row) put(image, row, 5, "F" + std::to_string(row) + " does this and that", 0x30);
    put(image, 24, 1, std::string(80, '\xC4'), 0x31);
    return image;
}

// What another program's writes may leave: text, a look left on, the cursor
// elsewhere and hidden, a scroll region.
constexpr std::string_view damage =
    "\x1b[5;7;41mGARBAGE\x1b[10;10Hxx\x1b[3;1H\x1b[K\x1b[?25l\x1b[2;5r\x1b[0 q\r\nmore text\x1b[4m";

struct Case {
    const char* what;
    ScreenImage before;
    ScreenImage after;
    bool fromNothing = false;  // damaged, then drawn whole
};

std::vector<Case> cases() {
    return {
        {"a highlight move", highlighted(5), highlighted(6)},
        {"a colour change only", basePicture(), coloursChanged()},
        {"blink on", basePicture(), blinkingItem()},
        {"blink off", blinkingItem(), basePicture()},
        {"a row that ends blank", fullRow(), endsBlank()},
        {"a cleared screen", basePicture(), cleared()},
        {"another screen", highlighted(4), anotherScreen()},
        {"the cursor shown", basePicture(), withCursor(basePicture(), 12, 30, false)},
        {"the cursor moved and made a block", withCursor(basePicture(), 12, 30, false),
         withCursor(highlighted(8), 20, 5, true)},
        {"the cursor hidden", withCursor(basePicture(), 12, 30, true), highlighted(9)},
        {"a full repaint from nothing", highlighted(5), withCursor(highlighted(7), 3, 3, true), true},
    };
}

// --- the terminal -------------------------------------------------------------

// The glyphs go out as UTF-8, as the backend has them go.
const char* inUtf8(const char* term) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return term;
}

// A painter of the kind whose bytes go to an emulator.
struct Terminal {
    explicit Terminal(const Kind& of)
        : kind(of),
          codes(inUtf8(of.term)),
          painter(codes, {of.noColour, of.repaintEveryShow, false}, [this](std::string_view bytes) {
              screen.feed(bytes.data(), bytes.size());
          }),
          screen(of.backgroundErase) {
        painter.takeOver();
        painter.setSize(Screen::rows, Screen::columns);
    }

    void feed(std::string_view bytes) { screen.feed(bytes.data(), bytes.size()); }

    const Kind& kind;
    TerminalCodes codes;
    TerminalPainter painter;
    emulator::Emulator screen;
};

emulator::Style styleOf(const Look& look) {
    auto colour = [](int c) { return c < 0 ? emulator::defaultColour : static_cast<unsigned>(c); };
    const unsigned flags = (look.bold ? 1u << 1 : 0) | (look.underline ? 1u << 4 : 0) | (look.blink ? 1u << 5 : 0) |
                           (look.reverse ? 1u << 7 : 0);
    return emulator::styleOf(colour(look.foreground), colour(look.background), flags);
}

emulator::Cell expectedCell(const Cell& cell, const Looks& looks) {
    return {cp437Glyph(cell.code), styleOf(looks.of(cell.attribute))};
}

std::string describe(const emulator::Cell& cell) {
    std::string text = "'";
    appendUtf8(text, cell.glyph);
    return text + "' fg " + std::to_string(emulator::foregroundOf(cell.style)) + " bg " +
           std::to_string(emulator::backgroundOf(cell.style)) + " flags " +
           std::to_string(emulator::flagsOf(cell.style));
}

// Every cell and the cursor as the picture asks, on the terminal's kind.
void expectShows(const Terminal& terminal, const ScreenImage& image, const std::string& what) {
    Looks looks(colourKindOf(terminal.codes, terminal.kind.noColour), terminal.codes);
    looks.followPage(image);
    const emulator::TerminalState& shown = terminal.screen.state();
    int wrong = 0;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const emulator::Cell expected = expectedCell(image.at(row, column), looks);
            const emulator::Cell& cell = shown.grid[row - 1][column - 1];
            if (cell == expected) continue;
            if (++wrong <= 3) {
                ADD_FAILURE() << what << ": row " << row << " column " << column << " shows " << describe(cell)
                              << ", not " << describe(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what << ": cells wrong";
    if (image.cursorVisible) {
        // One that cannot hide it cannot show it either.
        if (terminal.kind.hides) {
            EXPECT_TRUE(shown.cursorVisible) << what;
        }
        EXPECT_EQ(shown.row + 1, image.cursorRow) << what << ": the cursor's row";
        EXPECT_EQ(shown.column + 1, image.cursorColumn) << what << ": the cursor's column";
        const int shape = !terminal.kind.shapes ? 0 : image.blockCursor ? 2 : 4;
        EXPECT_EQ(shown.cursorShape, shape) << what << ": the cursor's shape";
    } else if (terminal.kind.hides) {
        EXPECT_FALSE(shown.cursorVisible) << what << ": the cursor hidden";
    }
}

TEST(TerminalPainter, EachUpdateLeavesThePictureOnEveryKindOfTerminal) {
    for (const Kind& kind : kinds) {
        for (const Case& c : cases()) {
            const std::string what = nameOf(kind) + ", " + c.what;
            Terminal terminal(kind);
            terminal.painter.show(c.before);
            expectShows(terminal, c.before, what + " (the first picture)");
            if (c.fromNothing) {
                terminal.feed(damage);
                terminal.painter.repaintAll();
            }
            terminal.painter.show(c.after);
            expectShows(terminal, c.after, what);
        }
    }
}

// On the Linux console the visibility strings also reset the shape: a block
// cursor hidden and shown again must still be a block.
TEST(TerminalPainter, ACursorShownAgainKeepsItsShape) {
    for (const Kind& kind : kinds) {
        Terminal terminal(kind);
        terminal.painter.show(withCursor(basePicture(), 12, 30, true));
        terminal.painter.show(basePicture());
        const ScreenImage shownAgain = withCursor(highlighted(4), 12, 31, true);
        terminal.painter.show(shownAgain);
        expectShows(terminal, shownAgain, nameOf(kind) + ", a block cursor hidden and shown again");
    }
}

TEST(TerminalPainter, TheSizeMessageAndThePictureAfterIt) {
    const struct {
        int rows, columns;
        std::vector<std::string> lines;
    } sizes[] = {
        {25, 40, {"KELVORAN needs a terminal of at least 80", "columns and 25 rows (this one has 40 x", "25)."}},
        {12, 80, {"KELVORAN needs a terminal of at least 80 columns and 25 rows (this one has 80 x", "12)."}},
    };
    for (const Kind& kind : kinds) {
        for (const auto& size : sizes) {
            const std::string what = nameOf(kind) + ", " + std::to_string(size.columns) + " x " + std::to_string(size.rows);
            Terminal terminal(kind);
            terminal.painter.show(withCursor(highlighted(5), 10, 10, true));
            terminal.painter.setSize(size.rows, size.columns);
            terminal.painter.showSizeMessage();
            const Look look = Looks(colourKindOf(terminal.codes, kind.noColour), terminal.codes).sizeMessage();
            const emulator::TerminalState& shown = terminal.screen.state();
            for (int row = 0; row < size.rows; ++row) {
                std::string text = row < static_cast<int>(size.lines.size()) ? size.lines[row] : "";
                text.resize(static_cast<std::size_t>(size.columns), ' ');
                for (int column = 0; column < size.columns; ++column) {
                    const emulator::Cell expected{static_cast<char32_t>(text[column]), styleOf(look)};
                    EXPECT_EQ(shown.grid[row][column], expected)
                        << what << ": row " << row + 1 << " column " << column + 1 << " shows "
                        << describe(shown.grid[row][column]);
                }
            }
            if (kind.hides) {
                EXPECT_FALSE(shown.cursorVisible) << what;
            }
            terminal.painter.setSize(Screen::rows, Screen::columns);
            const ScreenImage after = withCursor(highlighted(6), 11, 11, false);
            terminal.painter.show(after);
            expectShows(terminal, after, what + ", then large enough");
        }
    }
}

// The terminal given back: the look normal, the cursor shown in its own shape
// (as its entry gives it) on the last row; nothing at all where the program
// never drew.
TEST(TerminalPainter, HandBackLeavesTheTerminalAsItsOwn) {
    for (const Kind& kind : kinds) {
        Terminal terminal(kind);
        terminal.painter.show(withCursor(highlighted(5), 10, 10, true));
        // A block cursor sent before the whole screen was drawn again still shows.
        terminal.painter.setSize(Screen::rows, Screen::columns);
        terminal.painter.show(highlighted(6));
        terminal.painter.handBack();
        const emulator::TerminalState& shown = terminal.screen.state();
        EXPECT_EQ(shown.style, emulator::defaultStyle) << nameOf(kind);
        EXPECT_TRUE(shown.cursorVisible) << nameOf(kind);
        emulator::Emulator own;
        const std::string& normalCursor = terminal.codes.strings().normalCursor;
        own.feed(normalCursor.data(), normalCursor.size());
        EXPECT_EQ(shown.cursorShape, own.state().cursorShape) << nameOf(kind);
        EXPECT_EQ(shown.row, Screen::rows - 1) << nameOf(kind);
        EXPECT_EQ(shown.column, 0) << nameOf(kind);

        std::string sent;
        TerminalPainter unused(terminal.codes, {}, [&](std::string_view bytes) { sent += bytes; });
        unused.takeOver();
        unused.handBack();
        EXPECT_EQ(sent, "") << nameOf(kind);
    }
}

}  // namespace
}  // namespace kelvoran
