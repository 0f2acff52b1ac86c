// The field editor: its keys over a field of fixed width, the cursor it shows,
// the delete prefix that lasts from one edit to the next, and the beeps.
#include <algorithm>
#include <vector>

#include "console/keys.hpp"
#include "editing/field_editor.hpp"
#include "support/program_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

// Queues keys on the memory backend, lets editField work through them, and compares the text,
// direction, tones and cursor it leaves. The table test feeds its rows through one helper, edit(),
// while the later tests look at colours, cursor shapes, the delete prefix and the width limit. The
// backend's tones and the prefix in program.state outlive a single edit, so a test that runs
// several edits must reset them or count on what the last one left. What the user saw comes from
// backend.shown(), while screen holds the state after the return.
constexpr int fieldRow = 7, fieldColumn = 11;

class FieldEditor : public testing::ProgramFixture {
protected:
    // The editor draws in whatever colours are set on the screen, so they are chosen before any
    // edit: 15 on 2, which is attribute 0x2F.
    FieldEditor() { screen.setColours(15, 2); }

    // Edits text at the field's place with the keys, typed a second apart so that
    // none waits behind a refusal tone; the last key ends the edit.
    std::string edit(std::string text, int width, const std::vector<std::string>& keyTexts) {
        // Times count from the backend's present clock, not from zero, so the keys of a second
        // edit in the same test also lie ahead.
        double at = backend.monotonicSeconds();
        for (const auto& key : keyTexts) backend.pressAt(at += 1, key);
        // editField has no parameters for the place: it takes the field's first cell from the
        // cursor.
        screen.moveCursor(fieldRow, fieldColumn);
        const std::string result = editField(program, text, static_cast<std::int16_t>(width), direction);
        // The edited text comes back twice, as the result and through the text argument, and the
        // two must agree.
        EXPECT_EQ(text, result);
        return result;
    }
    // Where the cursor stood when the last key was pressed.
    int shownIndex() const { return backend.shown().cursorColumn - fieldColumn; }
    // Counts just the tones equal to 999 Hz for 1/18.2 second. The duration is compared as a
    // double, so it has to be written as the same expression that produced it.
    long tones() const {
        return std::count(backend.tones.begin(), backend.tones.end(), RecordedTone{999, 1 / 18.2});
    }

    // Starts at a value no case expects, so the first case fails if editField leaves it alone. It
    // is not reset between cases: the Enter case after Down must turn -1 back into 0.
    std::int16_t direction = 99;
};

// One row of the table. Direction is 1 for Up, -1 for Down and 0 for Enter or Escape. An index
// equal to the width means the cursor stands past the field: in "abc" of width 3, End goes to 2
// and typing z moves on to 3.
struct EditCase {
    const char* name;
    int width;
    std::string start;
    std::vector<std::string> keys;  // the last one ends the edit
    std::string text;
    int index;  // cursor index as the last key was pressed
    int direction = 0;
    int tones = 0;
};

using keys::backspace, keys::ctrlLeft, keys::ctrlQ, keys::ctrlRight, keys::ctrlY, keys::del, keys::down, keys::end,
    keys::enter, keys::escape, keys::home, keys::insert, keys::left, keys::right, keys::up;

// The words of "ab cd ef  " start at 0, 3 and 6, so three word moves right give 3, 6 and then 9,
// the last position. "\x84" is kept apart from "bc" because C++ would read b and c as more hex
// digits of the same character.
const EditCase editCases[] = {
    {"overwrite types over", 4, "abcd", {"x", "y", enter}, "xycd", 2},
    {"insert pushes the last character off", 3, "abc", {insert, "x", enter}, "xab", 1},
    {"characters above 127 are typed", 3, "abc", {"\x84", enter}, "\x84" "bc", 1},
    {"the last character puts the cursor past the field", 3, "abc", {end, "z", enter}, "abz", 3},
    {"past the field a character beeps, overwriting", 3, "abc", {end, "z", "q", enter}, "abz", 3, 0, 1},
    {"past the field a character beeps, inserting", 3, "abc", {insert, end, "z", "q", enter}, "abz", 3, 0, 1},
    {"past the field Right does nothing", 3, "abc", {end, "z", right, enter}, "abz", 3},
    {"past the field Left goes onto the last", 3, "abc", {end, "z", left, enter}, "abz", 2},
    {"past the field Backspace blanks the last", 3, "abc", {end, "z", backspace, enter}, "ab ", 2},
    {"past the field Delete does nothing", 3, "abc", {end, "z", del, enter}, "abz", 3},
    {"Backspace closes the gap", 4, "abcd", {right, right, backspace, enter}, "acd ", 1},
    {"Delete closes the gap, the cursor stays", 4, "abcd", {right, del, enter}, "acd ", 1},
    {"no beep at the limits", 4, "abcd", {left, backspace, end, right, enter}, "abcd", 3},
    {"Home and End", 4, "abcd", {end, home, enter}, "abcd", 0},
    {"width 1: End and Home stay on 0", 1, "a", {end, home, enter}, "a", 0},
    {"width 1: typing goes past the field", 1, "a", {"z", enter}, "z", 1},
    {"Ctrl+Y blanks the field", 4, "abcd", {right, ctrlY, enter}, "    ", 0},
    {"Escape gives back the start", 4, "abcd", {"x", insert, "y", ctrlY, escape}, "abcd", 0},
    {"Up ends with the edited text", 4, "abcd", {"x", up}, "xbcd", 1, 1},
    {"Down ends with the edited text", 4, "abcd", {"x", down}, "xbcd", 1, -1},
    {"Ctrl+Q then y blanks to the end", 6, "abcdef", {right, right, ctrlQ, "y", enter}, "ab    ", 2},
    {"Ctrl+Q, an arrow, then y still blanks", 6, "abcdef", {ctrlQ, right, "y", enter}, "a     ", 1},
    {"Ctrl+Q then a capital Y types it and disarms", 4, "abcd", {ctrlQ, "Y", "y", enter}, "Yycd", 2},
    {"Ctrl+Q, y past the field beeps and blanks nothing", 2, "ab", {end, "z", ctrlQ, "y", enter}, "az", 2, 0, 1},
    {"keys it does not use beep", 4, "abcd", {keys::tab, keys::f1, keys::pageUp, keys::pageDown, "\x01", enter},
     "abcd", 0, 0, 5},
    {"a character code page 437 cannot hold beeps", 4, "abcd", {right, keys::untypable, insert, keys::untypable, enter},
     "abcd", 1, 0, 2},
    // Word moves in "ab cd ef  ".
    {"word right from a word", 10, "ab cd ef  ", {ctrlRight, enter}, "ab cd ef  ", 3},
    {"word right over the last word's blanks ends on the last position", 10, "ab cd ef  ",
     {ctrlRight, ctrlRight, ctrlRight, enter}, "ab cd ef  ", 9},
    {"word right from the last position stays", 10, "ab cd ef  ", {end, ctrlRight, enter}, "ab cd ef  ", 9},
    {"word left from inside a word", 10, "ab cd ef  ", {ctrlRight, ctrlRight, right, ctrlLeft, enter},
     "ab cd ef  ", 3},
    {"word left from the start of a word", 10, "ab cd ef  ", {ctrlRight, ctrlLeft, enter}, "ab cd ef  ", 0},
    {"word left from the blanks after a word", 10, "ab cd ef  ", {end, ctrlLeft, enter}, "ab cd ef  ", 6},
    {"word left from past the field", 8, "ab cd ef", {end, "f", ctrlLeft, enter}, "ab cd ef", 3},
    {"word right from past the field stays", 8, "ab cd ef", {end, "f", ctrlRight, enter}, "ab cd ef", 8},
    {"word left stops at 0 over leading blanks", 4, "  ab", {end, ctrlLeft, enter}, "  ab", 0},
};

TEST_F(FieldEditor, KeysOverTheField) {
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.name);
        backend.tones.clear();
        // A prefix left armed by one case would make the first y of a later one blank the field
        // instead of being typed.
        program.state.deletePrefixArmed = false;
        EXPECT_EQ(edit(c.start, c.width, c.keys), c.text);
        EXPECT_EQ(shownIndex(), c.index);
        EXPECT_EQ(direction, c.direction);
        EXPECT_EQ(tones(), c.tones);
        // Refusals sound as tones; the backend's separate beep count must stay untouched.
        EXPECT_EQ(backend.beeps, 0);
    }
}

// Dots in 15 on 0 fill the row first, so a cell the editor should not touch can be told from one
// it drew. The field covers columns 11 to 14, and the dots at 10 and 15 must survive.
TEST_F(FieldEditor, DrawnInTheCallersColoursWithTheTwoCursorShapes) {
    screen.moveCursor(fieldRow, 1);
    screen.setColours(15, 0);
    screen.writeText(std::string(40, '.'));
    screen.setColours(15, 2);
    edit("abc ", 4, {"x", enter});
    // As Enter was pressed: the field in 15 on 2 with the underline cursor.
    EXPECT_EQ(text(fieldRow, fieldColumn - 1, 6), ".xbc .");
    for (int c = fieldColumn; c < fieldColumn + 4; ++c) EXPECT_EQ(attribute(fieldRow, c), 0x2F) << c;
    EXPECT_EQ(attribute(fieldRow, fieldColumn + 4), 0x0F);
    EXPECT_EQ(backend.shown().cursorRow, fieldRow);
    EXPECT_TRUE(backend.shown().cursorVisible);
    EXPECT_FALSE(backend.shown().blockCursor);
    EXPECT_EQ(screen.cursorStartLine(), 6);
    EXPECT_EQ(screen.cursorStopLine(), 7);
    EXPECT_FALSE(screen.cursorVisible()) << "hidden on return";

    edit("abc ", 4, {insert, enter});
    EXPECT_TRUE(backend.shown().cursorVisible);
    EXPECT_TRUE(backend.shown().blockCursor);
    EXPECT_EQ(screen.cursorStartLine(), 1);
    EXPECT_EQ(screen.cursorStopLine(), 7);
    EXPECT_FALSE(screen.cursorVisible());
}

// Escape returns "abcd" while the cells still show "xycd", so a caller that wants the old text on
// the screen has to draw it itself.
TEST_F(FieldEditor, AfterEscapeTheFieldIsNotDrawnAgain) {
    EXPECT_EQ(edit("abcd", 4, {"x", "y", escape}), "abcd");
    render();
    EXPECT_EQ(text(fieldRow, fieldColumn, 4), "xycd");
    EXPECT_FALSE(backend.shown().cursorVisible);
}

// Enter ends the first edit with the prefix still armed. The y of the second edit, at index 0,
// then blanks all four characters and disarms it.
TEST_F(FieldEditor, TheDeletePrefixLastsIntoTheNextEdit) {
    EXPECT_EQ(edit("abcd", 4, {right, ctrlQ, enter}), "abcd");
    EXPECT_TRUE(program.state.deletePrefixArmed);
    EXPECT_EQ(edit("wxyz", 4, {"y", enter}), "    ");
    EXPECT_FALSE(program.state.deletePrefixArmed);
    EXPECT_EQ(shownIndex(), 0);
}

// The cursor needs a cell after the last character: 75 + 6 is column 81, off the screen, while 74
// + 6 is column 80 and just fits. A width of 0 is refused too. The calls bypass edit(), which
// would move the cursor back to column 11.
TEST_F(FieldEditor, AFieldThatLeavesNoCellAfterItIsRefused) {
    std::string text = "abcdef";
    screen.moveCursor(fieldRow, 75);
    EXPECT_EQ(testing::runErrorOf([&] { editField(program, text, 6, direction); }), err::illegalFunctionCall);
    screen.moveCursor(fieldRow, 74);
    backend.press(enter);
    EXPECT_EQ(editField(program, text, 6, direction), "abcdef");
    EXPECT_EQ(testing::runErrorOf([&] { editField(program, text, 0, direction); }), err::illegalFunctionCall);
}

}  // namespace
}  // namespace kelvoran
