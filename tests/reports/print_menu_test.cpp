// The print menu in a whole run: its keys, the destinations, a report on the
// screen with its pauses, the report file and the null device.
#include "reports/print_menu.hpp"
#include "reports/report_destination.hpp"

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;
using Frame = MemoryBackend::Frame;

// Exactly 80 characters, outer blanks included: the tests compare it with a whole screen row by
// ==, so one blank too few and framesFrom finds no frame at all.
const std::string menuRow =
    "       {F3}=Extended   {F5}=Config    {F7}=OverDue   {F9}=All   {ESC}=Quit      ";
const std::string promptRow = rowWith({{16, "(S)creen, (D)isk, or (P)rinter   - {ESC} to quit"}});
// The key line the program shows on row 24 once it is back at the main menu; most whole runs below
// end by finding it there.
const std::string mainKeyRow = rowWith({{2, "{F1}=HELP  {F3}=CONFIGURE  {F5}=UPDATE  {F7}=DIRECTORY  {F9}=PRINT  {ESC}=QUIT "}});
const std::string pauseRow = rowWith({{25, "Press any key to continue . . ."}});
const std::string blankRow(80, ' ');
const std::string rule(80, '=');

class PrintMenu : public testing::ReportFixture {
protected:
    // Queues the keys that pass the welcome screen, pick the car and type its mileage. They must
    // come before a test's own keys, so that the test's first F9 already reaches the main menu.
    PrintMenu() { haveCarOnDisk(); }
    // The frames shown from the one whose row 24 first read row24 on.
    std::vector<Frame> framesFrom(const std::string& row24) const {
        const auto& all = backend.frames;
        const auto found = std::find_if(all.begin(), all.end(), [&](const Frame& f) { return f.row(24) == row24; });
        // Empty when no frame matches, so callers assert that before they index it. Otherwise it
        // holds every later frame too, not just those that still show the row.
        return {found, all.end()};
    }
    bool rowAttributes(int r, std::uint8_t attribute) const {
        for (int c = 1; c <= 80; ++c)
            if (backend.cell(r, c).attribute != attribute) return false;
        return true;
    }
};

// A run of -1 means the keys ran out while the program was still waiting for one: Escape left the
// menu, not the program.
TEST_F(PrintMenu, MenuLineThenEscapeLeavesWithoutRedrawing) {
    pressAll({keys::f9, keys::escape});
    EXPECT_EQ(run(), -1);
    const auto menu = framesFrom(menuRow);
    ASSERT_FALSE(menu.empty());
    // ASSERT rather than EXPECT: the first wrong column ends the test instead of reporting up to
    // 80 failures.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(menu[0].image.at(24, c).attribute, 0x4F) << c;
    EXPECT_EQ(row(24), mainKeyRow);
    EXPECT_EQ(row(25), menu[0].row(25)) << "the directory's key line stays: nothing was redrawn";
    // Without this, the comparison above would also pass if row 25 had been blank all along.
    EXPECT_NE(row(25), blankRow);
    EXPECT_EQ(program.screen.windowBottom(), 24);
    EXPECT_TRUE(backend.tones.empty());
}

// Escape (the reports go nowhere) and P (to a printer that takes them at once)
// run the reports with no wait after their message: it is seen all the same,
// before the reports run.
TEST_F(PrintMenu, TheMessageOfEscapeAndPrinterIsSeenBeforeTheReportsRun) {
    // Two rounds of the overdue report in one run: the first is given up with Escape at the
    // destination prompt, the second goes to the printer.
    pressAll({keys::f9, keys::f7, keys::escape, keys::f9, keys::f7, "p"});
    EXPECT_EQ(run(), -1);
    std::vector<std::string> shown;
    // Folds successive frames with the same row 24 into one entry, so that neighbours in shown are
    // real changes of the row, however often the screen was presented.
    for (const Frame& frame : framesFrom(menuRow))
        if (shown.empty() || shown.back() != frame.row(24)) shown.push_back(frame.row(24));
    // What row 24 shows next after the question.
    const auto answerShown = [&](const std::string& message) {
        // Starts at 1 because each entry is checked against the one before it: the message counts
        // only directly after the prompt.
        for (std::size_t i = 1; i < shown.size(); ++i)
            if (shown[i - 1] == promptRow && shown[i] == message) return true;
        return false;
    };
    EXPECT_TRUE(answerShown(rowWith({{26, "Returning back to menu . . ."}})));
    EXPECT_TRUE(answerShown(rowWith({{22, "Printing report to the printer . . ."}})));
    EXPECT_EQ(shown.back(), mainKeyRow);
    EXPECT_NE(testing::readFile(testing::printerFile).find("Overdue Report"), std::string::npos);
}

// An ordinary key sounds the tones; an extended key off the menu redraws the
// status screen on rows 1 to 25, and the menu still takes F5 after it.
TEST_F(PrintMenu, OtherKeysToneOrRedrawWhileTheMenuWaits) {
    // A second apart, as a user presses them: the tones sound whole.
    double at = 0;
    // The keys arrive at 1 to 7 seconds. F9 opens the menu, x sounds the tones, F1 and Up redraw,
    // F5 moves on to the destination prompt, and q and F3 do nothing there.
    for (const auto& key : {keys::f9, std::string("x"), keys::f1, keys::up, keys::f5, std::string("q"), keys::f3})
        backend.pressAt(at += 1, key);
    EXPECT_EQ(run(), -1);
    const double tick = 1 / 18.2;
    // One set of three tones, for x alone; a tone for q at the prompt would make the list longer.
    // Each lasts about 0.055 s, so the set is over well before the next key.
    EXPECT_EQ(backend.tones, (std::vector<RecordedTone>{{1000, tick}, {2000, tick}, {3000, tick}}));
    EXPECT_EQ(row(24), promptRow) << "keys other than S, D, P and Escape are ignored";
    EXPECT_TRUE(rowAttributes(24, 0x4F));
    EXPECT_EQ(row(25), blankRow);
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(program.screen.windowBottom(), 25);
}

TEST_F(PrintMenu, ScreenReportPausesAfterItemsSevenAndFourteenAndAtTheEnd) {
    pressAll({keys::f9, keys::f5, "s", " ", " ", " "});
    EXPECT_EQ(run(), -1);
    std::vector<Frame> pauses;
    // Relies on each pause being presented once: a second frame of the same pause would raise the
    // count above three.
    for (const Frame& frame : backend.frames)
        if (frame.row(23) == pauseRow) pauses.push_back(frame);
    ASSERT_EQ(pauses.size(), 3u);

    // Rows 1 to 8, so row r is still[r - 1]. They must read the same at all three pauses, which
    // shows that only the rows below them change.
    const std::vector<std::string> still = {
        blankRow,
        rowWith({{29, "Car: FORD, TAURUS, 1990"}}),
        rowWith({{8, "Current Mileage: 40000  Last Mileage: 35000  Miles Traveled: 5000"}}),
        rowWith({{24, "Configuration Report: 12-21-2026"}}),
        blankRow,
        rowWith({{1, "Maintenance            Mileage        Item"}}),
        rowWith({{1, "Item/Parts             Interval       Cost"}}),
        rule,
    };
    // The interval starts with a blank at column 23, so its digits begin at column 24.
    auto itemRow = [](int number) { return rowWith({{1, "Item " + std::to_string(number)}, {23, " 100000"}, {39, "$0.00"}}); };
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const Frame& frame = pauses[page];
        for (int r = 1; r <= 8; ++r) EXPECT_EQ(frame.row(r), still[r - 1]) << r;
        for (int i = 0; i < 7; ++i) {
            // Two rows an item: on page 0, i = 6 is item 7 on row 21 with row 22 blank; on page 1,
            // i = 0 is item 8 on row 9.
            EXPECT_EQ(frame.row(9 + 2 * i), itemRow(page * 7 + i + 1));
            EXPECT_EQ(frame.row(10 + 2 * i), blankRow);
        }
        EXPECT_EQ(frame.row(24), rowWith({{23, "Printing report to the screen . . ."}}));
        EXPECT_EQ(frame.image.at(24, 1).attribute, 0x4F);
        EXPECT_EQ(frame.image.at(9, 1).attribute, 0x0F);
    }
    const Frame& end = pauses[2];
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(end.row(r), still[r - 1]) << r;
    const std::vector<std::string> closing = {
        itemRow(17), blankRow,   rowWith({{39, "======"}}), rowWith({{1, "Total"}, {39, "$0.00"}}),
        blankRow,    rule,       rowWith({{1, "End of Report"}}),
    };
    // The seven closing lines fill rows 16 to 22, just above the pause on row 23: i = 0 gives row
    // 16, i = 6 row 22.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(end.row(15 + i + 1), closing[i]) << 16 + i;

    // Then the status screen on rows 1 to 25, and the main menu's key line.
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    // Offset 11 is column 12, since substr counts from 0.
    EXPECT_EQ(row(6).substr(11, 6), "Item 1");
    EXPECT_EQ(row(23), blankRow);
    EXPECT_EQ(row(24), mainKeyRow);
    EXPECT_EQ(row(25), blankRow);
}

TEST_F(PrintMenu, AllToDiskInOneFile) {
    // The first F9 opens the print menu and the second picks All in it; k answers the message that
    // waits after D.
    pressAll({keys::f9, keys::f9, "d", "k"});
    EXPECT_EQ(run(), -1);
    ASSERT_FALSE(framesFrom(rowWith({{4, "Printing report to filename FORDTAUR.RPT    Press a key to continue . . ."}})).empty())
        << "the Disk message waits for a key";
    const auto lines = testing::linesOf(testing::readFile("FORDTAUR.RPT"));
    std::vector<std::string> titles;
    // Titles are indented by different amounts, so the leading blanks are cut. "End of Report" has
    // no colon and date and is not picked up.
    for (const auto& l : lines)
        if (l.find(" Report: 12-21-2026") != std::string::npos) titles.push_back(l.substr(l.find_first_not_of(' ')));
    EXPECT_EQ(titles, (std::vector<std::string>{"Extended Report: 12-21-2026", "Configuration Report: 12-21-2026",
                                                "Overdue Report: 12-21-2026"}));
    // Each report closes with a form feed line, so the count is the number of reports in the file.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 3);
    EXPECT_EQ(lines.back(), "\f");
    EXPECT_EQ(row(24), mainKeyRow);
}

TEST_F(PrintMenu, DiskTwiceLeavesOnlyTheSecondReport) {
    pressAll({keys::f9, keys::f9, "d", "k", keys::f9, keys::f7, "D", "k"});
    EXPECT_EQ(run(), -1);
    const auto lines = testing::linesOf(testing::readFile("FORDTAUR.RPT"));
    // The first set left three form feeds; a single one now shows that the file was replaced, not
    // appended to.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 1);
    EXPECT_EQ(lines[3], std::string(26, ' ') + "Overdue Report: 12-21-2026");
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "FORDTAUR.RPT", "HISTORY.CSV", "KELVORAN.CFG"}));
}

TEST_F(PrintMenu, EscapeAtThePromptWritesNothingAnywhere) {
    pressAll({keys::f9, keys::f9, keys::escape});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(state.reportDestination, "NUL");
    // The history holds the reading typed before F9.
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG"}));
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(row(24), mainKeyRow);
    EXPECT_TRUE(backend.tones.empty());
}

// A report file that cannot be completed leaves the earlier report as it was.
TEST_F(PrintMenu, AFailedReportFileKeepsTheEarlierOne) {
    testing::writeFile("FORDTAUR.RPT", "the earlier report\r\n");
    // The report takes its final name by a rename, so failing that call stops it at the last step,
    // with the earlier file still in place.
    host.failOn(testing::HostCall::rename, ENOSPC);
    pressAll({keys::f9, keys::f5, "d", "k"});
    backend.pressLater("k");  // the end-of-program prompt
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(screenShows("Press a key to continue . . . 61 ")) << "the error number at the cursor";
    EXPECT_TRUE(screenShows("STOP in module KELVORAN"));
    EXPECT_EQ(testing::readFile("FORDTAUR.RPT"), "the earlier report\r\n");
    // Nothing half-written stays behind under another name.
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "FORDTAUR.RPT", "HISTORY.CSV", "KELVORAN.CFG"}));
}

TEST(ReportFileName, CutAfterTheFirstPoint) {
    // What stands before the point is kept and the ending replaced, so a car's report file shares
    // the stem of its car file.
    EXPECT_EQ(reportFileName("FORDTAUR.90"), "FORDTAUR.RPT");
    EXPECT_EQ(reportFileName("VW__BEET.70"), "VW__BEET.RPT");
}

}  // namespace
}  // namespace kelvoran
