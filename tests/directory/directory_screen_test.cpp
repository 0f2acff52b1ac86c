// The directory screen: its rows and colours, the highlight, and what Enter,
// Insert and Escape lead to.
#include "directory/directory_file.hpp"
#include "directory/directory_screen.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

// The high hex digit is the background and the low one the foreground, so 15 on 1 is 1 * 16 + 15 =
// 0x1F. A background of 15 appears as 7, which makes 1 on 15 come out as 0x71.
constexpr std::uint8_t normal = 0x1F;     // 15 on 1
constexpr std::uint8_t highlight = 0x71;  // 1 on 15, shown blue on white
constexpr std::uint8_t keyHelp = 0x4F;    // 15 on 4

// Both key lines fill the row exactly, here 13 + 54 + 13 = 80 characters, because row() is
// compared over all 80 columns. The escapes \x18 and \x19 are the up and down arrows of code page
// 437.
const std::string cursorKeys = std::string(13, ' ') + "\x18=Cursor Up  \x19=Cursor down  {ENTER}=Accept  {ESC}=Quit" +
                               std::string(13, ' ');
const std::string editKeys =
    std::string(17, ' ') + "{INS}=Create New Car  {DEL}=Delete Existing Car" + std::string(16, ' ');

class DirectoryScreen : public testing::ProgramFixture {
protected:
    DirectoryScreen() {
        // The lines differ in length on purpose: 34, 32 and 34 characters once the third car's
        // names are cut.
        haveCars({{"Ford", "Taurus", "1990"}, {"HONDA", "CIVIC", "88"}, {"Mercedes-Benz", "E-Class 300D", "1987"}});
        // Keys are queued before run() starts, so this one is used up before those a test adds.
        backend.press(" ");  // welcome
    }
    // The rows 7 to 9 that show the highlight.
    std::vector<int> highlightedRows() const {
        std::vector<int> rows;
        for (int r = 7; r <= 9; ++r)
            for (int c = 1; c <= 80; ++c)
                if (attribute(r, c) == highlight) {
                    // The break lists a row once however many of its cells are lit. Row 10 is not
                    // searched, so a highlight there gives an empty result.
                    rows.push_back(r);
                    break;
                }
        return rows;
    }
    // The columns of row r in the highlight colours.
    std::pair<int, int> highlightSpan(int r) const {
        // Columns count from 1, so 0 means nothing found yet, and a row without highlight gives
        // {0, 0}.
        int first = 0, last = 0;
        for (int c = 1; c <= 80; ++c)
            if (attribute(r, c) == highlight) {
                if (first == 0) first = c;
                last = c;
            }
        return {first, last};
    }
};

TEST_F(DirectoryScreen, RowsAndColours) {
    // In these tests -1 goes with queued keys that run out, 0 with Escape and 1 with an error
    // stop.
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(row(5), rowWith({{23, "Make"}, {38, "Model"}, {53, "Year"}}));
    EXPECT_EQ(row(6), rowWith({{23, "----"}, {38, "-----"}, {53, "----"}}));
    // Each line centred on its own length; makes and models cut to ten characters.
    EXPECT_EQ(row(7), rowWith({{23, "Ford           Taurus         1990"}}));
    // The start column is (80 - length) / 2: 32 characters start at 24, the 34 of the Ford line at
    // 23.
    EXPECT_EQ(row(8), rowWith({{24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(row(9), rowWith({{23, "Mercedes-B     E-Class 30     1987"}}));
    EXPECT_EQ(row(10), std::string(80, ' '));
    EXPECT_EQ(row(24), editKeys);
    EXPECT_EQ(row(25), cursorKeys);
    EXPECT_EQ(highlightSpan(7), std::make_pair(23, 56));
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const bool lit = r == 7 && c >= 23 && c <= 56;
            // ASSERT stops at the first wrong cell; EXPECT could report up to 2000 of them.
            ASSERT_EQ(attribute(r, c), lit ? highlight : r >= 24 ? keyHelp : normal) << r << "," << c;
        }
}

TEST_F(DirectoryScreen, KeyLinesSwapOnceTheWindowReachesRow25) {
    // Called directly: the key meant for the welcome screen does nothing here.
    loadDirectory(program);
    screen.setTextWindow(1, 25);
    // Without run() around it, the end of the keys reaches the test as an exception, and the
    // screen drawn so far can still be checked.
    EXPECT_THROW(directoryScreen(program), KeysExhausted);
    EXPECT_EQ(row(24), cursorKeys);
    EXPECT_EQ(row(25), editKeys);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(attribute(24, 1), keyHelp);
    EXPECT_EQ(attribute(25, 80), keyHelp);
}

struct Moves {
    std::vector<std::string> keys;
    int row;
};

// Inside kelvoran, plain testing means kelvoran::testing, so GoogleTest's own names need the
// leading colons.
class DirectoryMoves : public DirectoryScreen, public ::testing::WithParamInterface<Moves> {};

TEST_P(DirectoryMoves, TheHighlightMovesAndWraps) {
    for (const auto& key : GetParam().keys) backend.press(key);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(highlightedRows(), std::vector<int>{GetParam().row});
    // The highlight covers exactly the listed characters of its line.
    const int r = GetParam().row;
    const auto span = highlightSpan(r);
    // Row 8 holds the line that is two characters shorter, so its span is 24 to 55 instead of 23
    // to 56.
    EXPECT_EQ(span.first, r == 8 ? 24 : 23);
    EXPECT_EQ(span.second, r == 8 ? 55 : 56);
    EXPECT_EQ(row(8), rowWith({{24, "HONDA          CIVIC          88"}}));
}

// Three downs go 7, 8, 9 and wrap to 7, and one up from 7 wraps to 9. In the last case F1, x and
// Left must leave the highlight on row 8.
INSTANTIATE_TEST_SUITE_P(
    Keys, DirectoryMoves,
    ::testing::Values(Moves{{keys::down}, 8}, Moves{{keys::down, keys::down, keys::down}, 7}, Moves{{keys::up}, 9},
                      Moves{{keys::up, keys::up}, 8}, Moves{{keys::down, keys::up}, 7},
                      Moves{{keys::down, keys::f1, "x", keys::left}, 8}));

TEST_F(DirectoryScreen, EnterLoadsTheHighlightedCar) {
    pressAll({keys::down, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(3), rowWith({{20, "Current Car: HONDA CIVIC,88"}}));
    // The list keeps the texts as read; the current car is normalised.
    EXPECT_EQ(state.entry(2).make, "HONDA");
    EXPECT_EQ(state.car.make, "HONDA");
}

TEST_F(DirectoryScreen, EscapeEndsTheProgramEvenAfterF7) {
    pressAll({keys::enter, keys::enter, keys::f7, keys::escape});
    const auto before = readFile("FORDTAUR.90");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(readFile("FORDTAUR.90"), before);
    // Car file names join four characters each of make and model with the last two of the year:
    // Mercedes-Benz, E-Class 300D, 1987 gives MERCE-CL.87.
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HONDCIVI.88", "KELVORAN.CFG", "MERCE-CL.87"}));
}

TEST_F(DirectoryScreen, AMissingCarFileRunsTheFormOnceThenGoesOnWithTheAddedCar) {
    // Only the car file goes; the directory still lists the Ford, and it stays listed after the
    // Saab is added as fourth car.
    std::filesystem::remove("FORDTAUR.90");
    backend.press(keys::enter);
    answerForm("Saab", "900", "1979", "1200");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(3), rowWith({{20, "Current Car: SAAB 900_,1979"}}));
    EXPECT_EQ(row(5), rowWith({{25, "Last known Mileage:  1200 "}}));
    EXPECT_EQ(attribute(3, 20), 0x71);  // blue on white, readable after the form
    EXPECT_EQ(state.directory.count, 4);
    EXPECT_EQ(state.entry(4).make, "SAAB");
    EXPECT_EQ(readFile("KELVORAN.CFG"),
              testing::directoryBytes({{"Ford", "Taurus", "1990"},
                                       {"HONDA", "CIVIC", "88"},
                                       {"Mercedes-Benz", "E-Class 300D", "1987"},
                                       {"SAAB", "900_", "1979"}}));
}

TEST_F(DirectoryScreen, AMissingCarFileWhoseFormIsLeftShowsTheDirectoryAgain) {
    std::filesystem::remove("FORDTAUR.90");
    // The first Enter picks the Ford, the next four pass the form's four fields without text, and
    // Down then moves the redrawn list's highlight from row 7 to 8.
    pressAll({keys::enter, keys::enter, keys::enter, keys::enter, keys::enter, keys::down});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(highlightedRows(), std::vector<int>{8});
    EXPECT_EQ(files(), (std::vector<std::string>{"HONDCIVI.88", "KELVORAN.CFG", "MERCE-CL.87"}));
}

TEST_F(DirectoryScreen, AYearWiderThanTheScreenIsListedUpToColumn80) {
    // Make and model are cut to ten characters, the year is not: typed this long,
    // its line would start left of column 1.
    const std::string year = std::string(58, '1') + "79";
    backend.press(keys::insert);
    answerForm("Saab", "900", year, "1200");
    // One Up from the first car wraps to the new fourth one, on row 10.
    pressAll({keys::up});
    EXPECT_EQ(run(), -1);
    // The line is 30 + 60 = 90 characters, so centring would give (80 - 90) / 2 = -5. The last ten
    // are dropped and must not spill into row 11.
    const std::string line = "SAAB           900_           " + year;
    EXPECT_EQ(row(10), line.substr(0, 80));
    EXPECT_EQ(row(11), std::string(80, ' '));
    EXPECT_EQ(highlightedRows(), std::vector<int>{});  // rows 7 to 9 are back in the normal look
    EXPECT_EQ(attribute(10, 1), highlight);
    EXPECT_EQ(attribute(10, 80), highlight);
}

class EmptyDirectory : public testing::ProgramFixture {
protected:
    EmptyDirectory() {
        writeFile("KELVORAN.CFG", " 0 \r\n");
        backend.press(" ");
    }
};

TEST_F(EmptyDirectory, AnEmptyListWithoutHighlightAlsoAfterDelete) {
    backend.press(keys::del);
    backend.press("k");  // leaves the message
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(5), rowWith({{23, "Make"}, {38, "Model"}, {53, "Year"}}));
    // Rows 7 to 16 are room for ten cars, and a count of 11 is refused as damaged.
    for (int r = 7; r <= 16; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(7, c), normal);
}

TEST_F(EmptyDirectory, DeleteSaysThereIsNothingToDelete) {
    // No further key follows, so the message is still on the screen when the keys run out.
    backend.press(keys::del);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(10), rowWith({{21, "No cars are currently in the directory."}}));
    EXPECT_EQ(row(11), rowWith({{29, "Press a key to continue"}}));
    EXPECT_EQ(backend.beeps, 1);
}

TEST_F(EmptyDirectory, EnterAddsACarToTheList) {
    backend.press(keys::enter);
    answerForm("Honda", "Civic", "88", "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(7), rowWith({{24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), " 1 \r\nHONDA\r\nCIVIC\r\n88\r\n");
    EXPECT_EQ(readFile("HONDCIVI.88"), testing::carFileBytes(900));
}

class DamagedCount : public testing::ProgramFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedCount, StopsThroughTheErrorRouteAndChangesNothing) {
    // The parameter brings its own line end, and a complete car record follows it, so the count is
    // the only thing wrong.
    const std::string bytes = std::string(GetParam()) + "FORD\r\nTAURUS\r\n1990\r\n";
    writeFile("KELVORAN.CFG", bytes);
    backend.press(" ");
    backend.pressLater("k");  // answers the end-of-program prompt
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(screenShows(" 6 in line 0 "));
    EXPECT_TRUE(screenShows("of KELVORAN.CFG"));
    EXPECT_TRUE(screenShows("STOP in module KELVORAN"));
    // The stop must come before any car file is created, so the directory file stays alone.
    EXPECT_EQ(files(), std::vector<std::string>{"KELVORAN.CFG"});
    EXPECT_EQ(readFile("KELVORAN.CFG"), bytes);
}

// One more than the ten rows of the list, a negative count and a far larger one all end in the
// same error number.
INSTANTIATE_TEST_SUITE_P(Counts, DamagedCount, ::testing::Values(" 11 \r\n", "-1 \r\n", " 40000 \r\n"));

}  // namespace
}  // namespace kelvoran
