// The F3 schedule grid: what it draws over the status screen, the highlight and
// its moves, what each cell's edit stores, and when the car file is written.
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;
using testing::Span;

// Opens the grid with F3 from the status screen, sends keys, and checks cells, colours, stored
// values and the car file after the keys run out. Item n stands on row n + 5, so the 17 items fill
// rows 6 to 22, with the interval, part name and cost as editable columns. The highlight is found
// by its colour, through spansOf(green). Edits change the state at once, while the car file is
// written on leaving the grid, so tests about the file must end with an Escape outside a field.
constexpr std::uint8_t white = 0x0F, grey = 0x07, band = 0x70, keyHelp = 0x4F, green = 0x2F;

// Both key lines are padded to the full 80 columns, because row() is compared as a whole. The '='
// after each hex escape also ends it; a hex digit there would be taken into the escape.
const std::string keyLine24 = std::string(13, ' ') + "\x18=Cursor Up  \x19=Cursor down  \xAE=Left column  \xAF=Right column" +
                              std::string(10, ' ');
const std::string keyLine25 = std::string(27, ' ') + "{ENTER}=Edit     {ESC}=Quit" + std::string(26, ' ');

class ConfigurationEditor : public testing::OnStatusScreen {
protected:
    // F3, then the keys; the run ends where the keys run out.
    void runF3(std::initializer_list<std::string> keyTexts) {
        backend.press(keys::f3);
        pressAll(keyTexts);
        EXPECT_EQ(run(), -1);
    }
};

TEST_F(ConfigurationEditor, DrawsItsKeyLinesHeadingsAndGridOverTheStatusScreen) {
    // lineOf takes the item counted from 1 and the line within it counted from 0: 0 is the part
    // name, 1 the interval, 2 the date and 5 the cost. Item 2 thus gets a date and a cost while
    // its neighbours keep the defaults.
    writeFile(testing::carFile, carFileWith({{lineOf(2, 2), "01-15-1994"}, {lineOf(2, 5), " 12.5 "}}));
    runF3({});
    EXPECT_EQ(row(24), keyLine24);
    EXPECT_EQ(row(25), keyLine25);
    for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(attribute(24, c), keyHelp) << c;
        ASSERT_EQ(attribute(25, c), keyHelp) << c;
    }
    EXPECT_EQ(row(4), rowWith({{2, " Mileage  "}, {12, "Maintenance"}, {36, "  Part"}, {45, "Next"}, {55, "Miles"},
                               {64, "Last Date"}}));
    EXPECT_EQ(row(5), rowWith({{2, "Interval  "}, {12, "Item/Parts"}, {36, "  Cost  "}, {45, "Update"}, {55, "to go"},
                               {65, "Updated "}}));
    for (int r = 4; r <= 5; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(r, c), c >= 2 && c <= 72 ? band : white) << r << "," << c;

    // The next update is the last service plus the interval, 900 + 30000 = 30900. The car stands
    // at 1500 miles, which leaves 29400 to go; for the 250-mile item the same sum gives 1150 -
    // 1500 = -350.
    EXPECT_EQ(row(6), rowWith({{2, "   30000"}, {12, "Air Filter"}, {35, "   $0.00"}, {44, "  30900"}, {53, "  29400"}}));
    EXPECT_EQ(row(7), rowWith({{2, "   50000"}, {12, "PCV Filter"}, {35, "  $12.50"}, {44, "  50900"},
                               {53, "  49400"}, {63, "01-15-1994"}}));
    // The overdue item keeps no colour of its own: the figures are grey.
    EXPECT_EQ(row(15), rowWith({{2, "     250"}, {12, "Engine Coolant check"}, {35, "   $0.00"}, {44, "   1150"},
                                {53, "   -350"}}));
    EXPECT_EQ(row(22), rowWith({{2, "   30000"}, {12, "Idle Speed"}, {35, "   $0.00"}, {44, "  30900"}, {53, "  29400"}}));
    // Row 6 is left out because it holds the highlight. Columns 63 to 72 are grey only on row 7,
    // the one row where a date was drawn.
    for (int r = 7; r <= 22; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(attribute(r, c), (c >= 44 && c <= 62) || (c >= 63 && c <= 72 && r == 7) ? grey : white)
                << r << "," << c;
    EXPECT_EQ(spansOf(green), (std::vector<Span>{{6, 2, 9}}));
    EXPECT_FALSE(backend.shown().cursorVisible);
}

struct MoveCase {
    const char* name;
    std::vector<std::string> keys;
    Span highlight;
};

class ConfigurationMoves : public ConfigurationEditor, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ConfigurationMoves, OneCellHighlighted) {
    backend.press(keys::f3);
    for (const auto& key : GetParam().keys) backend.press(key);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(spansOf(green), std::vector<Span>{GetParam().highlight});
    // Every other editable cell is back in white on black.
    for (int r = 6; r <= 22; ++r)
        for (int c = 2; c <= 43; ++c) {
            // The lit cell is skipped; a cell that kept the highlight after the move away from it
            // would fail here.
            const Span& lit = GetParam().highlight;
            if (r == lit.row && c >= lit.first && c <= lit.last) continue;
            ASSERT_EQ(attribute(r, c), white) << r << "," << c;
        }
}

// One press for each of the 17 items, so the highlight passes the last row once and ends on row 6
// again.
const std::vector<std::string> seventeenDowns(17, keys::down);

INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigurationMoves,
    ::testing::Values(MoveCase{"down", {keys::down}, {7, 2, 9}}, MoveCase{"up wraps to item 17", {keys::up}, {22, 2, 9}},
                      MoveCase{"down wraps to item 1", seventeenDowns, {6, 2, 9}},
                      MoveCase{"right to the part", {keys::right}, {6, 12, 34}},
                      MoveCase{"right to the cost", {keys::right, keys::right}, {6, 35, 42}},
                      MoveCase{"right on the cost stays", {keys::right, keys::right, keys::right}, {6, 35, 42}},
                      MoveCase{"left on the interval stays", {keys::left}, {6, 2, 9}},
                      MoveCase{"left from the cost", {keys::right, keys::right, keys::left}, {6, 12, 34}},
                      MoveCase{"the column stays across a wrap", {keys::right, keys::right, keys::up}, {22, 35, 42}},
                      MoveCase{"other keys do nothing", {keys::f1, keys::home, "x", keys::tab, keys::down}, {7, 2, 9}}));

TEST_F(ConfigurationEditor, EachCellIsOfferedWithItsStartingText) {
    runF3({keys::enter});
    // The number is right-aligned in the grid but starts at the left edge of its field when
    // edited, with the cursor on its first digit.
    EXPECT_EQ(text(6, 2, 8), "30000   ");
    EXPECT_EQ(backend.shown().cursorColumn, 2);
    EXPECT_TRUE(backend.shown().cursorVisible);
    for (int c = 2; c <= 9; ++c) ASSERT_EQ(attribute(6, c), green) << c;
}

TEST_F(ConfigurationEditor, TheCostFieldStandsAfterItsDollarSign) {
    writeFile(testing::carFile, carFileWith({{lineOf(2, 5), "-3.5"}}));
    runF3({keys::down, keys::right, keys::right, keys::enter});
    // The dollar sign stands in column 37 and the field takes the six columns 38 to 43. The drawn
    // cost ends in column 42, so the field reaches one column further than the cell it covers.
    EXPECT_EQ(text(7, 35, 9), "  $-3.5  ");
    EXPECT_EQ(backend.shown().cursorColumn, 38);
    for (int c = 35; c <= 43; ++c) ASSERT_EQ(attribute(7, c), green) << c;
}

TEST_F(ConfigurationEditor, AZeroCostIsOfferedAsOneDigit) {
    runF3({keys::right, keys::right, keys::enter});
    EXPECT_EQ(text(6, 35, 9), "  $0     ");
}

// The defaults are item 1's values before the edit. A case names the value it changes, and the
// test compares all three, so an edit that spills into another cell is caught. Costs count
// ten-thousandths: 12.5 is 125000.
struct EditCase {
    const char* name;
    int moves;  // Right presses from the interval
    std::string typed;
    std::int32_t interval = 30000;
    std::string partName = "Air Filter";
    std::int64_t costUnits = 0;
    std::string shown;  // the cell as drawn afterwards, at its column
    int refusals = 0;
};

class ConfigurationEdits : public ConfigurationEditor, public ::testing::WithParamInterface<EditCase> {};

// Each edit blanks the field with Ctrl+Y, types and ends with Enter; Escape
// leaves the grid.
TEST_P(ConfigurationEdits, StoreTheConvertedValueAndWriteTheCarFile) {
    const EditCase& c = GetParam();
    backend.press(keys::f3);
    for (int i = 0; i < c.moves; ++i) backend.press(keys::right);
    pressAll({keys::enter, keys::ctrlY});
    backend.type(c.typed);
    backend.press(keys::enter);
    EXPECT_EQ(run(), -1);
    const MaintenanceItem& item = state.item(1);
    EXPECT_EQ(item.interval, c.interval);
    EXPECT_EQ(item.partName, c.partName);
    EXPECT_EQ(item.cost.units(), c.costUnits);
    const int column = c.moves == 0 ? 2 : c.moves == 1 ? 12 : 35;
    // Only as many characters as the case gives are compared, so a shorter text such as 'Big' rims
    // leaves the padding after it unchecked on the screen; partName checks it.
    EXPECT_EQ(text(6, column, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(tones(999), c.refusals);
    EXPECT_EQ(readFile(testing::carFile), testing::carFileBytes(900)) << "written on leaving only";
}

// Intervals round to the nearest whole number, a tie going to the even one: 250.5 gives 250 and
// 251.5 gives 252. The limit is the width of the field, not just the type: 99999999 fills the
// eight columns, while 1e8 needs nine digits and is refused, leaving the old value. A cost keeps
// four decimals although two are drawn, so 1.2345 is stored as 12345 and shown as $1.23.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigurationEdits,
    ::testing::Values(
        EditCase{"interval", 0, "7500", 7500, "Air Filter", 0, "    7500"},
        EditCase{"a half goes to the even neighbour", 0, "250.5", 250, "Air Filter", 0, "     250"},
        EditCase{"a half goes up to the even neighbour", 0, "251.5", 252, "Air Filter", 0, "     252"},
        EditCase{"reading stops at a comma", 0, "1,500", 1, "Air Filter", 0, "       1"},
        EditCase{"blanks are skipped", 0, "7 500", 7500, "Air Filter", 0, "    7500"},
        EditCase{"no number reads as 0", 0, "abc", 0, "Air Filter", 0, "       0"},
        EditCase{"the widest interval that fits the field", 0, "99999999", 99999999, "Air Filter", 0, "99999999"},
        EditCase{"a negative interval", 0, "-9999999", -9999999, "Air Filter", 0, "-9999999"},
        EditCase{"an interval too wide for the field is refused", 0, "1e8", 30000, "Air Filter", 0, "   30000", 1},
        EditCase{"an interval beyond 32 bits is refused", 0, "1e12", 30000, "Air Filter", 0, "   30000", 1},
        EditCase{"an exponent beyond every range is refused", 0, "9e9999", 30000, "Air Filter", 0, "   30000", 1},
        EditCase{"a part name keeps its padding", 1, "Hose", 30000, "Hose" + std::string(19, ' '), 0,
                 "Hose" + std::string(19, ' ')},
        EditCase{"a part name of 23 characters", 1, "Engine Coolant change 2", 30000, "Engine Coolant change 2", 0,
                 "Engine Coolant change 2"},
        EditCase{"a double quote inside a name that reads back as typed", 1, "12\" rims", 30000,
                 "12\" rims" + std::string(15, ' '), 0, "12\" rims"},
        EditCase{"a name that the file quotes takes apostrophes", 1, "\"Big\" rims", 30000,
                 "'Big' rims" + std::string(13, ' '), 0, "'Big' rims"},
        EditCase{"cost", 2, "12.5", 30000, "Air Filter", 125000, "  $12.50 "},
        EditCase{"cost with four decimals", 2, "1.2345", 30000, "Air Filter", 12345, "   $1.23 "},
        EditCase{"a dollar sign is not part of the number", 2, "$12", 30000, "Air Filter", 0, "   $0.00 "},
        EditCase{"a negative cost", 2, "-5", 30000, "Air Filter", -50000, "  -$5.00 "},
        // Wider than its picture: the overflow form, cut where the next cell begins.
        EditCase{"the widest cost that fits the field", 2, "999999", 30000, "Air Filter", 9999990000,
                 "%$999999.  30900"},
        EditCase{"a cost too wide for the field is refused", 2, "99e9", 30000, "Air Filter", 0, "   $0.00 ", 1}));

TEST_F(ConfigurationEditor, EscapeStraightAwayWritesNothing) {
    // The program writes numbers with a blank on both sides. Leaving them out here gives a file
    // that still loads but whose bytes would change with a rewrite, so equality proves that none
    // took place.
    const std::string handMade = carFileWith({{lineOf(1, 1), "30000"}});
    writeFile(testing::carFile, handMade);
    runF3({keys::escape});
    EXPECT_EQ(readFile(testing::carFile), handMade);
    EXPECT_EQ(row(24).substr(1, 9), "{F1}=HELP");
    EXPECT_EQ(row(4), rowWith({{12, "Maintenance"}, {36, "Last"}, {45, "Next"}, {55, "Miles"}, {64, "Last Date"}}));
}

TEST_F(ConfigurationEditor, AnOpenedCellWritesTheCarFileEvenWhenAbandoned) {
    writeFile(testing::carFile, carFileWith({{lineOf(1, 1), "30000"}}));
    // The first Escape drops the typed 9 and closes the field, the second leaves the grid. The
    // value is unchanged, yet the hand-made line comes back in the program's own form, which shows
    // that the file was written.
    runF3({keys::enter, "9", keys::escape, keys::escape});
    EXPECT_EQ(state.item(1).interval, 30000);
    EXPECT_EQ(readFile(testing::carFile), testing::carFileBytes(900));
    EXPECT_EQ(row(6), rowWith({{12, "Air Filter"}, {35, "    900"}, {44, "  30900"}, {53, "  29400"}}));
}

TEST_F(ConfigurationEditor, EditsReachTheFileAndTheStatusScreen) {
    runF3({keys::enter, keys::ctrlY, "5", "0", "0", "0", keys::enter, keys::right, keys::enter, keys::ctrlY, " ", "H",
           "o", "s", "e", ",", " ", "\"", "x", "\"", keys::enter, keys::right, keys::enter, keys::ctrlY, "1", "2", ".",
           "3", "4", "5", keys::enter, keys::escape});
    const auto lines = carFileLines();
    ASSERT_EQ(lines.size(), 102u);
    // The text begins with a blank and holds a comma, so the line is quoted. A double quote inside
    // would end it early, hence the apostrophes around x. The name is padded to its 23 columns: 10
    // characters and 13 blanks.
    EXPECT_EQ(lines[0], "\" Hose, 'x'" + std::string(13, ' ') + "\"");
    EXPECT_EQ(lines[1], " 5000 ");
    EXPECT_EQ(lines[5], " 12.345 ");
    // The status screen already counts with the new interval: 900 + 5000 = 5900, less 1500 leaves
    // 4400.
    EXPECT_EQ(row(6), rowWith({{12, " Hose, 'x'"}, {35, "    900"}, {44, "   5900"}, {53, "   4400"}}));
    EXPECT_EQ(row(24).substr(1, 9), "{F1}=HELP");
}

TEST_F(ConfigurationEditor, UpInsideAFieldStoresAndKeepsTheHighlight) {
    runF3({keys::down, keys::enter, "6", keys::up});
    // Typing replaces the character under the cursor, so a 6 on the first digit turns 50000 into
    // 60000. Up closes the field like Enter and does not also move the highlight, which stays on
    // item 2.
    EXPECT_EQ(state.item(2).interval, 60000);
    EXPECT_EQ(spansOf(green), (std::vector<Span>{{7, 2, 9}}));
    EXPECT_EQ(text(7, 2, 8), "   60000");
}

// The field reaches one column past the cost's picture; nothing of it stays.
TEST_F(ConfigurationEditor, AnEditedCostLeavesNoTraceOfItsField) {
    runF3({keys::right, keys::right, keys::down, keys::enter, keys::ctrlY, "1", "2", ".", "5", "0", "5", keys::enter});
    // 12.505 is stored exactly as 125050 ten-thousandths; only the drawn value is rounded, to
    // $12.51. The ninth character compared below is column 43, which belonged to the field and
    // must be blank again.
    EXPECT_EQ(state.item(2).cost.units(), 125050);
    EXPECT_EQ(text(7, 35, 9), "  $12.51 ");
    EXPECT_EQ(spansOf(green), (std::vector<Span>{{7, 35, 42}}));
}

// Values a car file not written by this program can hold: each stays within
// its cell, opening the cell leaves it as it was, and a change replaces it.
TEST_F(ConfigurationEditor, ValuesWiderThanTheirFieldsFromAHandMadeFile) {
    const std::string longName = "Automatic Transmission Fluid and Filter";
    writeFile(testing::carFile, carFileWith({{lineOf(1, 0), longName},
                                             {lineOf(1, 1), " 2147483647 "},
                                             {lineOf(1, 2), "01-15-1994"},
                                             {lineOf(1, 5), " 12.3456 "},
                                             {lineOf(2, 5), " 123456789 "},
                                             {lineOf(3, 0), longName}}));
    runF3({keys::enter, keys::enter,                          // item 1 interval
           keys::right, keys::enter, keys::enter,             // item 1 part name
           keys::right, keys::enter, keys::escape,            // item 1 cost
           keys::down, keys::enter, keys::enter,              // item 2 cost
           keys::down, keys::left, keys::enter, "Z", keys::enter});  // item 3 part name, changed
    EXPECT_EQ(state.item(1).interval, 2147483647);
    EXPECT_EQ(state.item(1).partName, longName);
    EXPECT_EQ(state.item(1).cost.units(), 123456);
    EXPECT_EQ(state.item(2).cost.units(), 1234567890000);
    // A changed name is taken from the field, which holds only the first 23 characters. The rest
    // of the long name is therefore gone, unlike in item 1, where Enter without a change kept all
    // of it.
    EXPECT_EQ(state.item(3).partName, "Zutomatic Transmission ");
    // A number too wide for its cell gets a leading % and is cut where the next cell begins. The
    // sums go past 32 bits without wrapping: 2147483647 + 900 = 2147484547 is drawn as %21474845,
    // and less 1500 it is 2147483047, drawn as %214748304.
    EXPECT_EQ(row(6), rowWith({{2, "%214748364"}, {12, "Automatic Transmission "}, {35, "  $12.35 "}, {44, "%21474845"},
                               {53, "%214748304"}, {63, "01-15-1994"}}));
    EXPECT_EQ(text(7, 35, 10), "%$1.23456 ");
    EXPECT_EQ(text(8, 12, 24), "Zutomatic Transmission  ");
}

// The field shows the first eight digits of a wider interval; the rest of the
// cell is blank while it is edited, so that nothing beside the field reads as
// part of the number.
TEST_F(ConfigurationEditor, AWiderIntervalLeavesNoDigitsBesideItsField) {
    writeFile(testing::carFile, carFileWith({{lineOf(1, 1), " 2147483647 "}}));
    runF3({keys::enter});
    EXPECT_EQ(text(6, 2, 10), "21474836  ");
    for (int c = 2; c <= 9; ++c) ASSERT_EQ(attribute(6, c), green) << c;
    EXPECT_EQ(attribute(6, 10), white);
    EXPECT_EQ(attribute(6, 11), white);
}

TEST_F(ConfigurationEditor, AValueWiderThanItsFieldReadsBackFromTheSavedFile) {
    const std::string longName = "Automatic Transmission Fluid and Filter";
    writeFile(testing::carFile, carFileWith({{lineOf(1, 0), longName}, {lineOf(1, 1), " 2147483647 "}}));
    // Enter closes the field without a change and Escape then leaves the grid, so the file is
    // written although the field could show just part of both values.
    runF3({keys::enter, keys::enter, keys::escape});
    const auto lines = carFileLines();
    EXPECT_EQ(lines[0], longName);
    EXPECT_EQ(lines[1], " 2147483647 ");
    // The items are cleared before loading, so the values checked below must come from the file
    // and cannot be left over from the run.
    for (auto& item : state.schedule) item = MaintenanceItem{};
    loadCarFile(program);
    EXPECT_EQ(state.item(1).partName, longName);
    EXPECT_EQ(state.item(1).interval, 2147483647);
}

}  // namespace
}  // namespace kelvoran
