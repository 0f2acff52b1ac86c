/*
 * Puts a Screen through its cursor, window, colour and writing calls, then reads cells and
 * positions back. The raw column may rest at 81 after a full row, while cursorRow and cursorColumn
 * already give the next row; the line end checks depend on that delay. Steps within a test build
 * on each other, since the cursor, window and colours carry over from call to call.
 */
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "errors/errors.hpp"
#include "support/row_text.hpp"

namespace kelvoran {
namespace {

using testing::rowText;

// Turns a RunError into its number, with 0 for an action that finishes. Other exceptions pass
// through and fail the test.
int errorOf(auto&& action) {
    try {
        action();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

// Later tests lean on these defaults: a window of 1 to 24 leaves row 25 outside, and colours 7 on
// 0 make attribute 0x07.
TEST(Screen, StartsWithTheDocumentedState) {
    Screen s;
    EXPECT_EQ(s.foreground(), 7);
    EXPECT_EQ(s.background(), 0);
    EXPECT_FALSE(s.cursorVisible());
    EXPECT_EQ(s.cursorStartLine(), 7);
    EXPECT_EQ(s.cursorStopLine(), 7);
    EXPECT_EQ(s.windowTop(), 1);
    EXPECT_EQ(s.windowBottom(), 24);
}

TEST(Screen, AttributesFoldBackgroundAndBlink) {
    // The foreground's low four bits come first, then the background modulo 8, and a foreground of
    // 16 or more sets the top bit. So 30 on 1 is 14 with blink, 0x9E, and background 15 folds to
    // 7, giving 0x71.
    struct Case { int fg, bg; std::uint8_t attribute; } cases[] = {
        {15, 4, 0x4F}, {1, 15, 0x71}, {30, 1, 0x9E}, {7, 0, 0x07}, {0, 7, 0x70}, {12, 0, 0x0C},
    };
    for (const auto& c : cases) EXPECT_EQ(makeAttribute(c.fg, c.bg), c.attribute) << c.fg << "/" << c.bg;
}

TEST(Screen, ClearWindowLeavesRowsOutsideTheWindow) {
    Screen s;
    s.moveCursor(25, 1);
    s.writeText("keys");
    s.setColours(15, 1);
    s.clearWindow();
    EXPECT_EQ(rowText(s, 25).substr(0, 4), "keys");
    EXPECT_EQ(s.cell(1, 1).attribute, 0x1F);
    EXPECT_EQ(s.rawRow(), 1);
    // With row 25 now inside the window, the same call clears it too.
    s.setTextWindow(1, 25);
    s.clearWindow();
    EXPECT_EQ(rowText(s, 25), std::string(80, ' '));
    EXPECT_EQ(s.cell(25, 1).attribute, 0x1F);
}

TEST(Screen, EightyCharactersThenLineEndMovesDownOnce) {
    Screen s;
    s.writeText(std::string(80, 'x'));
    EXPECT_EQ(s.rawColumn(), 81);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.cursorRow(), 2);
    // The pending wrap and the line end count as one move: row 1, column 81 goes to row 2, not row
    // 3.
    s.endLine();
    EXPECT_EQ(s.rawRow(), 2);
    EXPECT_EQ(s.rawColumn(), 1);
}

TEST(Screen, AnItemThatDoesNotFitStartsTheNextRow) {
    Screen s;
    s.moveCursor(3, 75);
    // From column 75 ten characters would reach column 84, so the whole item moves down unsplit.
    // From column 71 they end exactly at 80 and stay.
    s.writeText("0123456789");
    EXPECT_EQ(rowText(s, 4).substr(0, 10), "0123456789");
    EXPECT_EQ(rowText(s, 3), std::string(80, ' '));
    s.moveCursor(5, 71);
    s.writeText("0123456789");
    EXPECT_EQ(rowText(s, 5).substr(70), "0123456789");
    EXPECT_EQ(s.rawColumn(), 81);
}

TEST(Screen, LineEndOnRow25ScrollsTheWindowOnly) {
    Screen s;
    s.moveCursor(1, 1);
    s.writeText("top");
    s.moveCursor(2, 1);
    s.writeText("second");
    s.moveCursor(25, 1);
    s.writeText("bottom");
    s.endLine();
    // The cursor comes back into the window on its last row. Rows 1 to 24 have moved up by one,
    // which drops "top", while row 25 keeps its text.
    EXPECT_EQ(s.rawRow(), 24);
    EXPECT_EQ(s.rawColumn(), 1);
    EXPECT_EQ(rowText(s, 1).substr(0, 6), "second");
    EXPECT_EQ(rowText(s, 25).substr(0, 6), "bottom");
}

TEST(Screen, ScrollFillsTheBottomRowInCurrentColours) {
    Screen s;
    s.setTextWindow(9, 23);
    s.moveCursor(23, 1);
    s.writeText("last");
    // The colours change after the text is written, so 0x1F in row 23 can come only from the row
    // the scroll fills in.
    s.setColours(15, 1);
    s.endLine();
    EXPECT_EQ(rowText(s, 22).substr(0, 4), "last");
    EXPECT_EQ(s.cell(23, 1).attribute, 0x1F);
    EXPECT_EQ(s.cell(8, 1).attribute, 0x07);
}

// A window of one row, the last screen row included, scrolls only that row.
TEST(Screen, OneRowWindowScrollsItsRowOnly) {
    for (const int only : {1, 12, 25}) {
        Screen s;
        for (int row = 1; row <= Screen::rows; ++row) s.putCell(row, 1, 'o');
        s.setTextWindow(only, only);
        // There is no moveCursor here: the test relies on setTextWindow putting the cursor on the
        // window's row. Text written elsewhere would overwrite an 'o' and fail below.
        s.writeText("row");
        s.endLine();
        EXPECT_EQ(rowText(s, only), std::string(80, ' ')) << only;
        EXPECT_EQ(s.rawRow(), only);
        for (int row = 1; row <= Screen::rows; ++row) {
            if (row == only) continue;
            EXPECT_EQ(s.cell(row, 1).code, 'o') << only << " row " << row;
        }
    }
}

TEST(Screen, PadToColumn) {
    Screen s;
    s.moveCursor(1, 45);
    // Column 45 is already past 39, so the padding runs on into the next row.
    s.padToColumn(39);
    EXPECT_EQ(s.rawRow(), 2);
    EXPECT_EQ(s.rawColumn(), 39);
    s.padToColumn(-4);  // counts as column 1: already past it
    EXPECT_EQ(s.rawRow(), 3);
    EXPECT_EQ(s.rawColumn(), 1);
    s.padToColumn(90);  // 90 mod 80
    EXPECT_EQ(s.rawColumn(), 10);
    // 80 stays 80, although the plain remainder would be 0.
    s.padToColumn(80);
    EXPECT_EQ(s.rawColumn(), 80);
}

TEST(Screen, RangeErrorsAreIllegalFunctionCalls) {
    Screen s;
    s.setTextWindow(1, 23);
    EXPECT_EQ(errorOf([&] { s.moveCursor(24, 1); }), err::illegalFunctionCall);
    // Row 25 is accepted although the window ends at 23; row 24, between the two, is not.
    EXPECT_EQ(errorOf([&] { s.moveCursor(25, 1); }), 0);
    EXPECT_EQ(errorOf([&] { s.moveCursor(1, 81); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.moveCursor(1, 1, 2); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.moveCursor(1, 1, 1, 32); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.setColours(32, 0); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.setColours(0, 16); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.setTextWindow(5, 4); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.setTextWindow(0, 4); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { s.setTextWindow(1, 26); }), err::illegalFunctionCall);
}

TEST(Screen, MoveCursorStopLineFollowsStartLine) {
    Screen s;
    // With only a start line given, the stop line takes the same 0 instead of keeping the initial
    // 7.
    s.moveCursor(std::nullopt, std::nullopt, 1, 0);
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorStartLine(), 0);
    EXPECT_EQ(s.cursorStopLine(), 0);
}

TEST(Screen, ControlCodes) {
    Screen s;
    int bells = 0;
    s.setBellHandler([&] { ++bells; });
    s.moveCursor(3, 3);
    // The a goes in column 3, the tab moves on to column 9 for the b, and the bell takes up no
    // cell.
    s.writeText("a\tb\a");
    EXPECT_EQ(rowText(s, 3).substr(0, 10), "  a     b ");
    EXPECT_EQ(bells, 1);
    s.writeText("\x1e\x1eup");  // up twice
    EXPECT_EQ(rowText(s, 1).substr(9, 2), "up");
    // From row 1, column 12 this leads to row 2, column 10. The literal is split because d would
    // otherwise be read as another hex digit of the escape.
    s.writeText("\x1f\x1d\x1d" "d");  // down, left twice
    EXPECT_EQ(s.cell(2, 10).code, 'd');
    s.writeText("\x0b");  // home of the window
    EXPECT_EQ(s.rawRow(), 1);
    EXPECT_EQ(s.rawColumn(), 1);
    s.moveCursor(4, 80);
    s.writeText("\x1c");  // right past column 80
    EXPECT_EQ(s.rawRow(), 5);
    EXPECT_EQ(s.rawColumn(), 1);
    s.writeText("\x1d");  // and back
    EXPECT_EQ(s.rawRow(), 4);
    EXPECT_EQ(s.rawColumn(), 80);
    s.moveCursor(4, 1);
    // Carriage return and line feed each end the line here, so the three letters stand in column 1
    // of rows 4, 5 and 6.
    s.writeText("x\ry\nz");
    EXPECT_EQ(s.cell(4, 1).code, 'x');
    EXPECT_EQ(s.cell(5, 1).code, 'y');
    EXPECT_EQ(s.cell(6, 1).code, 'z');
    s.writeText("\x0c");
    EXPECT_EQ(rowText(s, 5), std::string(80, ' '));
    s.writeText(std::string("\x01\x08\xdb", 3));  // shown as glyphs
    // Code 8 fills a cell instead of stepping back, and its place in column 2 shows that the clear
    // before it sent the cursor home.
    EXPECT_EQ(s.cell(1, 2).code, 8);
    EXPECT_EQ(s.cell(1, 3).code, 0xDB);
}

TEST(Screen, ConsoleWritingIgnoresTheWindow) {
    Screen s;
    s.setTextWindow(9, 23);
    s.moveCursor(25, 1);
    s.writeText("row 25");
    s.consoleLineEnd();  // scrolls the whole screen
    // Row 25 lies outside the window of 9 to 23, yet its text moves up, which endLine would not
    // do.
    EXPECT_EQ(rowText(s, 24).substr(0, 6), "row 25");
    s.consoleWrite("STOP");
    EXPECT_EQ(rowText(s, 25).substr(0, 4), "STOP");
    EXPECT_EQ(s.windowTop(), 9);
}

}  // namespace
}  // namespace kelvoran
