// The F5 update: the selection's key line, rows, highlight and wraps; the form
// cell by cell; what the three entries store; the car file written after F5.
#include <sys/stat.h>

#include <cerrno>

#include "support/program_fixture.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;
using testing::Span;

// Each attribute byte holds the foreground in its low four bits, the background in bits 4 to 6 and
// blinking in bit 7. On these tests' screens 0x0F is thus bright white on black, and 0x4F the same
// white on red.
constexpr std::uint8_t white = 0x0F, yellow = 0x0E, red = 0x0C, keyHelp = 0x4F;
// 0x9E is 1001 1110 in binary: the blink bit, background 1 (blue) and foreground 14 (yellow). 0x1C
// keeps that blue background under a bright red figure, so a highlighted row can still show that
// it is overdue.
constexpr std::uint8_t onBlue = 0x1F, blinkingYellowOnBlue = 0x9E, redOnBlue = 0x1C;

// The eight trailing blanks are part of the text and bring it to 79 characters (9 + 13 + 15 + 21 +
// 21). Comparisons with the 80-column row add one more blank.
const std::string selectionKeys =
    std::string(9, ' ') + "\x18=Cursor Up  \x19=Cursor down  {ENTER}=Change/Edit  {ESC}=Back Up        ";

class MaintenanceUpdate : public testing::OnStatusScreen {
protected:
    // Queues F5 and the given keys before the program starts, so what a test then reads is the
    // screen left after the last key. A test that needs keys typed as text uses pressAll and
    // answerForm instead.
    void runF5(const std::vector<std::string>& keyTexts) {
        backend.press(keys::f5);
        for (const auto& key : keyTexts) backend.press(key);
        EXPECT_EQ(run(), -1);
    }
    // The rows of the table with a blue cell.
    std::vector<int> blueRows() const {
        std::vector<int> rows;
        // Rows 6 to 22 hold the 17 items, item n on row n + 5. Masking with 7 drops the blink bit,
        // so 0x9E, whose high nibble is 9, still counts as background 1. The break lists a row
        // once however many blue cells it has.
        for (int r = 6; r <= 22; ++r)
            for (int c = 1; c <= 80; ++c)
                if (((attribute(r, c) >> 4) & 7) == 1) {
                    rows.push_back(r);
                    break;
                }
        return rows;
    }
    // The form's three entries: each text typed, then Enter.
    void answerForm(const std::string& mileage, const std::string& date, const std::string& place) {
        // An empty answer presses Enter alone, which takes what the form offers. The answers go
        // out strictly in this order, so when the program asks for an entry again, the next answer
        // lands on the repeated question.
        for (const std::string* answer : {&mileage, &date, &place}) {
            backend.type(*answer);
            backend.press(keys::enter);
        }
    }
};

TEST_F(MaintenanceUpdate, KeyLineOf79CharactersAndTheFirstRowHighlighted) {
    ASSERT_EQ(selectionKeys.size(), 79u);
    runF5({});
    EXPECT_EQ(row(24), selectionKeys + " ");
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(24, c), keyHelp) << c;
    // Air Filter was last done at 900 and is due every 30000 miles: next at 30900, and 30900 -
    // 1500 leaves 29400 to go.
    EXPECT_EQ(row(6), rowWith({{12, "Air Filter"}, {35, "    900"}, {44, "  30900"}, {53, "  29400"}}));
    // The highlight stops at column 62, just before the date column at 63, because this item has
    // no date. An item with a date is highlighted further.
    EXPECT_EQ(spansOf(onBlue), (std::vector<Span>{{6, 12, 62}}));
    for (const int c : {1, 11, 63, 80}) EXPECT_EQ(attribute(6, c), white) << c;
    EXPECT_EQ(attribute(15, 12), yellow);
    EXPECT_EQ(attribute(15, 59), red);
}

// A key script pressed after F5, and the one screen row that must be highlighted at its end.
struct MoveCase {
    std::vector<std::string> keys;
    int row;
};

class UpdateMoves : public MaintenanceUpdate, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(UpdateMoves, OneRowHighlighted) {
    backend.press(keys::f5);
    for (const auto& key : GetParam().keys) backend.press(key);
    EXPECT_EQ(run(), -1);
    // Comparing the whole list, not just looking for the row, also catches a highlight left behind
    // on a row the cursor has passed.
    EXPECT_EQ(blueRows(), std::vector<int>{GetParam().row});
    // The overdue row, when not highlighted, keeps its yellow name and red figure.
    if (GetParam().row != 15) {
        EXPECT_EQ(attribute(15, 12), yellow);
        EXPECT_EQ(attribute(15, 59), red);
    }
}

// With 17 rows, 17 Downs come back to row 6. Nine Ups wrap to 22 on the first and climb eight more
// to 14. Ten Downs pass over the overdue row 15 and stop at 16. In the last case only the final
// Down moves anything, as the keys before it have no effect here.
INSTANTIATE_TEST_SUITE_P(Keys, UpdateMoves,
                         ::testing::Values(MoveCase{{keys::down}, 7}, MoveCase{{keys::up}, 22},
                                           MoveCase{std::vector<std::string>(17, keys::down), 6},
                                           MoveCase{{keys::up, keys::down}, 6},
                                           MoveCase{std::vector<std::string>(9, keys::up), 14},
                                           MoveCase{std::vector<std::string>(10, keys::down), 16},
                                           MoveCase{{keys::left, keys::right, keys::f3, "x", keys::down}, 7}));

TEST_F(MaintenanceUpdate, AnOverdueHighlightedRowBlinksYellowOnBlue) {
    runF5(std::vector<std::string>(9, keys::down));
    // Last done at 900 with 1150 as the next mileage; at 1500 that is 350 miles overdue, hence the
    // negative figure.
    EXPECT_EQ(row(15), rowWith({{12, "Engine Coolant check"}, {35, "    900"}, {44, "   1150"}, {53, "   -350"}}));
    for (int c = 12; c <= 31; ++c) ASSERT_EQ(attribute(15, c), blinkingYellowOnBlue) << c;
    // Only the seven columns of the miles to go, 53 to 59, turn red. The other cells right of the
    // name take the ordinary highlight.
    for (int c = 32; c <= 62; ++c) ASSERT_EQ(attribute(15, c), c >= 53 && c <= 59 ? redOnBlue : onBlue) << c;
}

// Miles to go of eleven characters reach into an empty date column: the
// highlight covers the whole number, and the plain row takes it back.
TEST_F(MaintenanceUpdate, ANumberInItsOverflowFormIsHighlightedWhole) {
    // Field 1 of an item is its interval. 900 + 2147483647 no longer fits in 32 bits, so the sums
    // behind the row must be made in 64: less 1500, they give 2147483047.
    writeFile(testing::carFile, carFileWith({{lineOf(1, 1), "2147483647"}, {lineOf(17, 1), "2147483647"}}));
    runF5({keys::up});
    for (const int r : {6, 22}) EXPECT_EQ(text(r, 53, 12), "%2147483047 ") << r;
    // The percent sign and ten digits fill columns 53 to 63, so this highlight is one column wider
    // than the usual 12 to 62.
    EXPECT_EQ(spansOf(onBlue), (std::vector<Span>{{22, 12, 63}}));
    // Row 6 was highlighted first and then left by the Up. Its extra column has to be given back
    // too, or a blue cell would remain there.
    EXPECT_EQ(attribute(6, 63), white);
}

TEST_F(MaintenanceUpdate, EscapeUnhighlightsAndTheCarFileIsWrittenAlthoughNothingChanged) {
    // The program writes a number with a blank on each side. A bare 30000 has the same value but
    // other bytes, so a file that was rewritten can be told from one that was left alone.
    const std::string handMade = carFileWith({{lineOf(1, 1), "30000"}});
    writeFile(testing::carFile, handMade);
    runF5({keys::down, keys::escape});
    EXPECT_TRUE(blueRows().empty());
    EXPECT_EQ(attribute(7, 12), white);
    EXPECT_EQ(row(24).substr(1, 9), "{F1}=HELP");
    EXPECT_EQ(readFile(testing::carFile), testing::carFileBytes(900));
}

TEST_F(MaintenanceUpdate, TheFormCellByCell) {
    // One Down selects item 2 on row 7, and Enter opens its form.
    runF5({keys::down, keys::enter});
    EXPECT_EQ(row(6), rowWith({{20, "Car:  FORD TAURUS 1990"}}));
    EXPECT_EQ(row(7), rowWith({{16, "Part(s):  PCV Filter"}}));
    EXPECT_EQ(row(8), rowWith({{12, "Last Update:  900  miles"}}));
    EXPECT_EQ(row(9), rowWith({{16, "Current:  1500 "}}));
    EXPECT_EQ(row(10), rowWith({{7, "Mileage Interval:  50000 miles"}}));
    EXPECT_EQ(row(11), rowWith({{13, "Renew Date:  03-05-1990"}}));
    EXPECT_EQ(row(12), rowWith({{8, "Place of Update: "}}));
    for (int r = 6; r <= 12; ++r) {
        // Index 22 is column 23, where the labels' colons line up. The values start at column 26,
        // and row 12 is left out of the second check because the place is still empty.
        EXPECT_EQ(row(r)[22], ':') << r;
        if (r != 12) {
            EXPECT_NE(row(r)[25], ' ') << r;
        }
    }
    for (const int r : {1, 5, 13, 24}) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    // The form paints rows 1 to 24 blue, blank ones included. Row 25 is outside it.
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(r, c), onBlue) << r << "," << c;
    // The cursor waits on the first digit of the 1500 on offer, ready for typing over it.
    EXPECT_EQ(backend.shown().cursorRow, 9);
    EXPECT_EQ(backend.shown().cursorColumn, 26);
    EXPECT_TRUE(backend.shown().cursorVisible);
}

// The first three texts are what is typed; the rest is what the item must hold afterwards. The
// miles since service are 1500 less the stored mileage, so 1200 gives 300 and 2000 gives -500.
struct FormCase {
    const char* name;
    std::string mileage, date, place;
    std::int32_t lastMileage;
    std::string lastDate, storedPlace;
    std::int64_t milesSinceService;
};

class UpdateForm : public MaintenanceUpdate, public ::testing::WithParamInterface<FormCase> {};

// On item 6, Engine Oil/Filter, every 7500 miles.
TEST_P(UpdateForm, StoresTheService) {
    const FormCase& c = GetParam();
    // Five Downs from row 6 reach item 6 on row 11.
    pressAll({keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down, keys::enter});
    answerForm(c.mileage, c.date, c.place);
    EXPECT_EQ(run(), -1);
    const MaintenanceItem& item = state.item(6);
    EXPECT_EQ(item.lastMileage, c.lastMileage);
    EXPECT_EQ(item.lastDate, c.lastDate);
    EXPECT_EQ(item.place, c.storedPlace);
    EXPECT_EQ(item.milesSinceService, c.milesSinceService);
    // The form shows the interval and the part name but has no entry for them, so storing a
    // service must leave both alone.
    EXPECT_EQ(item.interval, 7500);
    EXPECT_EQ(item.partName, "Engine Oil/Filter");
    // Back on the selection over the status screen drawn afresh, the row still highlighted.
    EXPECT_EQ(row(24), selectionKeys + " ");
    // These are the car's own figures, and updating one item must not change them.
    EXPECT_NE(row(2).find("Current Mileage: 1500  Last Mileage: 900  Miles Traveled: 600"), std::string::npos);
    // Three pictures of seven characters with two blanks between make the 25 columns. For a
    // mileage of 1200 they read 1200, 8700 and 7200. The int64_t keeps the sums wide, as in the
    // program.
    EXPECT_EQ(text(11, 35, 25), numericPicture("#######", std::int64_t{c.lastMileage}) + "  " +
                                    numericPicture("#######", std::int64_t{c.lastMileage} + 7500) + "  " +
                                    numericPicture("#######", std::int64_t{c.lastMileage} + 7500 - 1500));
    // The date column runs from 63 to 80, so 18 characters are shown and a shorter date is padded
    // with blanks. The stored date is not cut.
    EXPECT_EQ(text(11, 63, 18), c.lastDate.substr(0, 18) + std::string(18 - std::min<std::size_t>(18, c.lastDate.size()), ' '));
    EXPECT_EQ(blueRows(), std::vector<int>{11});
}

// Empty entries fall back to the current mileage and the day's date, while an empty place stays
// empty. Dates are kept as typed, with no check of their form: 1-15-94 is stored just so.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateForm,
    ::testing::Values(FormCase{"Enter on all three", "", "", "", 1500, "03-05-1990", "", 0},
                      FormCase{"0 is the current mileage", "0", "", "", 1500, "03-05-1990", "", 0},
                      FormCase{"typed", "1200", "01-15-1994", "Joe's Garage", 1200, "01-15-1994", "Joe's Garage", 300},
                      FormCase{"above the current mileage", "2000", "", "", 2000, "03-05-1990", "", -500},
                      FormCase{"a half to the even neighbour", "1200.5", "", "", 1200, "03-05-1990", "", 300},
                      FormCase{"blanks inside the number", " 1 2 0 0 ", "", "", 1200, "03-05-1990", "", 300},
                      FormCase{"texts lose their outer blanks", "", "  1-15-94  ", "  Bay 2  ", 1500, "1-15-94",
                               "Bay 2", 0},
                      FormCase{"a comma inside double quotes", "", "", "\"Joe's, Main St\"", 1500, "03-05-1990",
                               "Joe's, Main St", 0},
                      FormCase{"a quote left open keeps leading blanks, not trailing ones", "", "\"  1-15  ",
                               "\" Bay, 2  ", 1500, "  1-15", " Bay, 2", 0},
                      FormCase{"a long date is shown up to column 80", "", "on the 15th of January 1994", "", 1500,
                               "on the 15th of January 1994", "", 0}));

// F2 does nothing on the form: row 25 shows there what it showed before F5,
// and the hint comes back once the selection waits again.
TEST_F(MaintenanceUpdate, TheHistoryHintShowsOnlyWhileTheSelectionWaits) {
    // Frames are needed because the form is gone by the end of the run, and the final screen alone
    // could not show what row 25 held meanwhile.
    backend.recordFrames = true;
    runF5({keys::enter, "1", "2", "0", "0", keys::enter, keys::enter, keys::enter});
    const auto& frames = backend.frames;
    // Compares whole cells, so a row with the right text in the wrong colours fails too.
    const auto row25 = [](const MemoryBackend::Frame& frame) {
        std::vector<Cell> cells;
        for (int c = 1; c <= 80; ++c) cells.push_back(frame.image.at(25, c));
        return cells;
    };
    const auto isForm = [](const MemoryBackend::Frame& f) { return f.row(9).substr(15, 8) == "Current:"; };
    const auto form = std::find_if(frames.begin(), frames.end(), isForm);
    ASSERT_NE(form, frames.end());
    // std::prev(form) below needs a frame before the form.
    ASSERT_NE(form, frames.begin());
    const auto beforeF5 = std::find_if(frames.begin(), form, [](const MemoryBackend::Frame& f) {
        return f.row(24).substr(1, 9) == "{F1}=HELP";
    });
    ASSERT_NE(beforeF5, form);
    EXPECT_EQ(std::prev(form)->row(25), rowWith({{22, "{F2}=History of the highlighted item"}}));
    // Follows the form's unbroken run of frames, so each redraw during the three entries is
    // checked, not only the first.
    for (auto frame = form; frame != frames.end() && isForm(*frame); ++frame)
        EXPECT_EQ(row25(*frame), row25(*beforeF5)) << "frame " << frame - frames.begin();
    EXPECT_EQ(row(25), rowWith({{22, "{F2}=History of the highlighted item"}}));
    EXPECT_EQ(row(24), selectionKeys + " ");
}

// The mileage is typed over the current mileage's digits: the field shows
// what the line stands for, the typed figures alone once one is typed, the
// current mileage while the line is empty.
struct TypedOver {
    const char* name;
    std::vector<std::string> keys;
    std::string field;  // row 9 from column 26
    int cursorColumn;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TypedOver& c, std::ostream* out) { *out << c.name; }

class MileageTypedOver : public MaintenanceUpdate, public ::testing::WithParamInterface<TypedOver> {};

TEST_P(MileageTypedOver, TheFieldShowsWhatTheLineStandsFor) {
    const TypedOver& c = GetParam();
    pressAll({keys::f5, keys::enter});
    for (const std::string& key : c.keys) backend.press(key);
    EXPECT_EQ(run(), -1);
    // rowWith expects blanks wherever no text is given, so a digit of 1500 left standing behind a
    // typed 8 fails here.
    EXPECT_EQ(row(9), rowWith({{16, "Current: "}, {26, c.field}}));
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(attribute(9, column), onBlue) << column;
    EXPECT_EQ(backend.shown().cursorRow, 9);
    EXPECT_EQ(backend.shown().cursorColumn, c.cursorColumn);
}

// The cursor stands at column 26 plus its place in the typed line: 84 puts it at 28, and two Lefts
// bring it back to 26 without changing the figures. Escape here empties the line and does not
// leave the form.
INSTANTIATE_TEST_SUITE_P(
    Keys, MileageTypedOver,
    ::testing::Values(TypedOver{"nothing typed", {}, "1500", 26}, TypedOver{"one digit", {"8"}, "8", 27},
                      TypedOver{"fewer digits", {"8", "4"}, "84", 28},
                      TypedOver{"as many digits", {"2", "0", "0", "0"}, "2000", 30},
                      TypedOver{"more digits", {"1", "5", "0", "0", "0", "0"}, "150000", 32},
                      TypedOver{"typed and rubbed out", {"8", keys::backspace}, "1500", 26},
                      TypedOver{"typed and cleared", {"8", "4", keys::escape}, "1500", 26},
                      TypedOver{"the cursor moved back into the figures", {"8", "4", keys::left, keys::left}, "84", 26}),
    [](const auto& test) {
        // GoogleTest allows only letters, digits and underscores in these name suffixes and wants
        // each one unique, so a new case's name may hold blanks but no other punctuation.
        std::string name = test.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(MaintenanceUpdate, AWrongMileageIsAskedForAgainFurtherDown) {
    pressAll({keys::f5, keys::enter});
    answerForm("12abc", "", "");  // the second and third Enter: the mileage again, then the date
    backend.type("Bay 2");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(9), rowWith({{16, "Current:  12abc"}}));
    // The message covers columns 1 to 15 and with them the first three letters of the Renew Date
    // label, which starts at column 13.
    EXPECT_EQ(row(11), rowWith({{1, "Redo from start"}, {16, "ew Date:  03-05-1990"}}));
    EXPECT_EQ(row(12), rowWith({{8, "Place of Update:  Bay 2"}}));
    EXPECT_EQ(backend.shown().cursorRow, 12);
    // The place starts at column 26, and the five characters of Bay 2 leave the cursor at 31.
    EXPECT_EQ(backend.shown().cursorColumn, 31);
}

TEST_F(MaintenanceUpdate, AfterAWrongMileageTheRetryAndTheOtherEntriesAreStored) {
    pressAll({keys::f5, keys::enter});
    // The arguments shift by one: 1300 answers the repeated mileage question and the date goes in
    // third, so the place has to be typed separately.
    answerForm("12abc", "1300", "01-15-1994");
    backend.type("Bay 2");
    backend.press(keys::enter);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(state.item(1).lastMileage, 1300);
    EXPECT_EQ(state.item(1).lastDate, "01-15-1994");
    EXPECT_EQ(state.item(1).place, "Bay 2");
}

TEST_F(MaintenanceUpdate, APlaceWithACommaReadsBackAfterARestart) {
    pressAll({keys::f5, keys::enter});
    answerForm("1200", "", "\"Joe's, Main St\"");
    // Leaving the selection with Escape is what writes the car file; the form itself only changes
    // the item in memory.
    backend.press(keys::escape);
    EXPECT_EQ(run(), -1);
    const auto lines = carFileLines();
    // 17 items of six lines each. Item 1 has its date, mileage and place at indexes 2 to 4, and
    // the place keeps its quotes because a bare comma would split it on reading.
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[2], "03-05-1990");
    EXPECT_EQ(lines[3], " 1200 ");
    EXPECT_EQ(lines[4], "\"Joe's, Main St\"");

    // A new backend, console and context share nothing with the first run, so what is read back
    // can only have come from the file.
    MemoryBackend again;
    again.keysAfterRender = true;
    Console console2(again);
    ProgramContext restarted(console2, systemHostFiles());
    for (const auto& key : {std::string(" "), keys::enter, keys::enter}) again.press(key);
    // The program is still waiting for a key when the script ends, and the exception is the
    // expected way out.
    EXPECT_THROW(runProgram(restarted), KeysExhausted);
    EXPECT_EQ(restarted.state.item(1).place, "Joe's, Main St");
    EXPECT_EQ(restarted.state.item(1).lastMileage, 1200);
    EXPECT_EQ(restarted.state.item(1).lastDate, "03-05-1990");
}

// A car file not written by this program: names and dates too long for their
// columns stay on their row.
TEST_F(MaintenanceUpdate, LongNamesAndDatesAreCutAtTheirColumns) {
    const std::string longName = "Automatic Transmission Fluid and Filter";
    const std::string longDate = "the fifteenth of January 1994";
    writeFile(testing::carFile, carFileWith({{lineOf(1, 0), longName}, {lineOf(1, 2), longDate}}));
    // Going down and back up draws the row highlighted, plain and highlighted again, so the cuts
    // must hold in both forms.
    runF5({keys::down, keys::up});
    // 23 characters of the name fill columns 12 to 34, right up to the figures at 35, and the date
    // is cut to the 18 columns that are left.
    EXPECT_EQ(row(6), rowWith({{12, "Automatic Transmission "}, {35, "    900"}, {44, "  30900"}, {53, "  29400"},
                               {63, longDate.substr(0, 18)}}));
    EXPECT_EQ(row(7), rowWith({{12, "PCV Filter"}, {35, "    900"}, {44, "  50900"}, {53, "  49400"}}));
    // With a date that fills its column, the highlight runs on to column 80.
    EXPECT_EQ(spansOf(onBlue), (std::vector<Span>{{6, 12, 80}}));
}

// An errnoValue of 0 means that no failure is injected and the file's mode alone has to make the
// save fail.
struct FailedSave {
    const char* name;
    bool readOnly;
    int errnoValue;
    std::string shown;
};

TEST_F(MaintenanceUpdate, AFailedSaveStopsWithTheOldCarFileIntact) {
    const FailedSave cases[] = {{"read-only file", true, 0, " 70 in line 0 "},
                                {"full disk", false, ENOSPC, " 61 in line 0 "}};
    const std::string handMade = carFileWith({{lineOf(1, 1), "30000"}});
    for (const FailedSave& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the same bytes. The mode is put back at the end of a pass, as
        // otherwise this write would meet a read-only file.
        writeFile(testing::carFile, handMade);
        ::chmod(testing::carFile.c_str(), c.readOnly ? 0444 : 0644);
        testing::FakeHostFiles hostFiles;
        if (c.errnoValue != 0) hostFiles.failOn(testing::HostCall::write, c.errnoValue);
        MemoryBackend own;
        own.keysAfterRender = true;
        Console ownConsole(own);
        ProgramContext failing(ownConsole, hostFiles);
        // After F5, Enter opens item 1's form, three more accept what it offers, and Escape starts
        // the save that fails.
        for (const auto& key : {std::string(" "), keys::enter, keys::enter, keys::f5, keys::enter, keys::enter,
                                keys::enter, keys::enter, keys::escape})
            own.press(key);
        own.pressLater("k");
        EXPECT_EQ(runProgram(failing), 1);
        // The item in memory has already taken the new service when the save fails; only the file
        // keeps the old state.
        EXPECT_EQ(failing.state.item(1).lastMileage, 900) << "Enter keeps the current mileage, 900 on this run";
        EXPECT_EQ(failing.state.item(1).lastDate, "03-05-1990");
        EXPECT_EQ(readFile(testing::carFile), handMade);
        // The exact listing also shows that the failed save left no extra file behind.
        EXPECT_EQ(files(), (std::vector<std::string>{testing::carFile, "KELVORAN.CFG"}));
        // Under the row that was highlighted last.
        EXPECT_EQ(own.rowText(7, 1, 14), c.shown);
        ::chmod(testing::carFile.c_str(), 0644);
    }
}

}  // namespace
}  // namespace kelvoran
