/*
 * Feeds queued keys to lineInputText and lineInputNumber, then checks the returned item, the
 * screen rows, the bells and the keys left over. Keys have to be queued before the call, because
 * it reads on until enter ends an acceptable line. After a refused line the same call prompts
 * again and takes the next queued keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/line_input.hpp"
#include "errors/errors.hpp"
#include "support/memory_backend.hpp"
#include "support/row_text.hpp"

namespace kelvoran {
namespace {

// Members are initialised in the order declared: console takes backend and screen refers into
// console, so this order has to stay. A test gets a fresh set, but the cases looped over inside
// one test share the screen.
struct LineInput : ::testing::Test {
    MemoryBackend backend;
    Console console{backend};
    Screen& screen = console.screen();

    // The live screen: typed lines are asserted on as soon as they return.
    std::string row(int r) { return testing::rowText(screen, r); }
    std::string text(const std::string& typed) {
        backend.type(typed);
        backend.press(keys::enter);
        return lineInputText(console, "");
    }
};

TEST_F(LineInput, TextItems) {
    struct Case { std::string typed, item; } cases[] = {
        {"  Ford  ", "Ford"},
        {"\"Smith, Jones\"", "Smith, Jones"},
        {"  \"  padded \"  ", "  padded "},
        {"\"unclosed, text", "unclosed, text"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.typed), c.item) << c.typed;
}

TEST_F(LineInput, NumberItems) {
    // Blanks between digits are skipped, and halves go to the even neighbour: 123.5 gives 124,
    // 122.5 gives 122. An empty line is accepted as 0.
    struct Case { std::string typed; std::int32_t value; } cases[] = {
        {" 1 500 ", 1500}, {"123.5", 124}, {"122.5", 122}, {"", 0}, {"-7.5", -8}, {"1E3", 1000},
    };
    for (const auto& c : cases) {
        backend.type(c.typed);
        backend.press(keys::enter);
        EXPECT_EQ(lineInputNumber(console, ""), c.value) << c.typed;
    }
}

TEST_F(LineInput, RejectedLineStaysAndTheRedoFollowsAnEmptyRow) {
    screen.moveCursor(5, 1);
    backend.type("Smith, Jones");
    backend.press(keys::enter);
    backend.type("Smith");
    backend.press(keys::enter);
    EXPECT_EQ(lineInputText(console, "Name: "), "Smith");
    EXPECT_EQ(row(5).substr(0, 18), "Name: Smith, Jones");
    EXPECT_EQ(row(6), std::string(80, ' '));
    EXPECT_EQ(row(7).substr(0, 16), "Redo from start ");
    EXPECT_EQ(row(8).substr(0, 12), "Name: Smith ");
    EXPECT_EQ(screen.rawRow(), 9);
    EXPECT_EQ(screen.rawColumn(), 1);
}

// The typed line reaches column 80 exactly: its line end moves down one row only.
TEST_F(LineInput, ALineEndingInColumn80IsEndedOnce) {
    // The prompt has 21 characters, so from column 25 it ends in column 45, and 35 more fill
    // columns 46 to 80.
    screen.moveCursor(6, 25);
    backend.type(std::string(35, 'x'));
    backend.press(keys::enter);
    backend.type("5");
    backend.press(keys::enter);
    EXPECT_EQ(lineInputNumber(console, "Current Mileage is:  "), 5);
    EXPECT_EQ(row(6).substr(24), "Current Mileage is:  " + std::string(35, 'x'));
    // Just one empty row, as after a short line. Ending the full row twice would push the message
    // down to row 9.
    EXPECT_EQ(row(7), std::string(80, ' '));
    EXPECT_EQ(row(8).substr(0, 16), "Redo from start ");
    EXPECT_EQ(row(9).substr(0, 22), "Current Mileage is:  5");
    EXPECT_EQ(screen.rawRow(), 10);
}

TEST_F(LineInput, BadNumbersAreTypedAgain) {
    // Four refusals within one call: letters after the digits, a comma, no digits at all, and a
    // value above the 32-bit limit of 2147483647.
    for (const char* bad : {"12abc", "1,5", "abc", "99999999999"}) {
        backend.type(bad);
        backend.press(keys::enter);
    }
    backend.type("42");
    backend.press(keys::enter);
    EXPECT_EQ(lineInputNumber(console, ""), 42);
    EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST_F(LineInput, EditingKeys) {
    // After "abc" the cursor stands behind c, so two lefts put it on b, while one left and insert
    // place X before c. A tab after one character adds 7 blanks. In "one Two" the T replaces the
    // t, so insert from the second case is off again by then. Keys without a use here, such as f1,
    // leave the line unchanged.
    struct Case { std::vector<std::string> keys; std::string item; } cases[] = {
        {{"a", "b", "c", keys::left, keys::left, "X"}, "aXc"},                       // overwrite
        {{"a", "b", "c", keys::left, keys::insert, "X"}, "abXc"},                    // insert
        {{"a", "b", "c", keys::backspace, "d"}, "abd"},
        {{"a", "b", "c", keys::home, keys::del}, "bc"},
        {{"a", "b", "c", keys::home, keys::end, "d"}, "abcd"},
        {{"a", "b", "c", keys::home, keys::right, keys::ctrlEnd}, "a"},
        {{"a", "b", keys::escape, "c"}, "c"},
        {{"o", "n", "e", " ", "t", "w", "o", keys::ctrlLeft, "T"}, "one Two"},
        {{"o", "n", "e", " ", "t", keys::home, keys::ctrlRight, "T"}, "one T"},
        {{"a", keys::tab, "b"}, "a       b"},
        {{"a", keys::f1, keys::up, keys::ctrlQ, "b"}, "ab"},
    };
    for (const auto& c : cases) {
        for (const auto& k : c.keys) backend.press(k);
        backend.press(keys::enter);
        EXPECT_EQ(lineInputText(console, ""), c.item);
    }
}

// A character code page 437 cannot hold is refused with the bell, as a full line refuses.
TEST_F(LineInput, AnUntypableCharacterRings) {
    // Tried once behind the text and once from its start after insert and home. Neither changes
    // "ab", and each rings once.
    for (const auto& k : {std::string("a"), keys::untypable, std::string("b"), keys::insert, keys::home, keys::untypable})
        backend.press(k);
    backend.press(keys::enter);
    EXPECT_EQ(lineInputText(console, ""), "ab");
    EXPECT_EQ(backend.beeps, 2);
}

TEST_F(LineInput, TheLineIsShownAsTypedAndTheCursorHiddenAfter) {
    screen.moveCursor(6, 25);
    backend.type("900");
    backend.press(keys::enter);
    EXPECT_EQ(lineInputNumber(console, "Current Mileage is:  "), 900);
    EXPECT_EQ(row(6).substr(24, 24), "Current Mileage is:  900");
    EXPECT_FALSE(screen.cursorVisible());
    EXPECT_EQ(screen.rawRow(), 7);
}

TEST_F(LineInput, AtMost255Characters) {
    screen.moveCursor(1, 1);
    backend.type(std::string(300, 'x'));
    backend.press(keys::enter);
    EXPECT_EQ(lineInputText(console, "").size(), 255u);
    // 300 typed less 255 kept leaves 45 refused characters, one bell for each. Enter still works
    // on the full line.
    EXPECT_EQ(backend.beeps, 45);
}

TEST_F(LineInput, ControlCBreaksThroughTheEndPrompt) {
    screen.moveCursor(3, 1);
    // No enter is queued: code 3 ends the input by itself, by way of an exception.
    backend.type("ab\x03");
    try {
        lineInputText(console, "");
        // FAIL returns from the test, so a call that comes back normally does not reach the row
        // check below.
        FAIL() << "no end";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.prompt);
    }
    EXPECT_EQ(row(4).substr(0, 7), "*Break*");
}

}  // namespace
}  // namespace kelvoran
