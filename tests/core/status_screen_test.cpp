#include "core/screen_text.hpp"
#include "core/status_screen.hpp"

#include "directory/default_schedule.hpp"
#include "files/history_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

class StatusScreen : public testing::ProgramFixture {
protected:
    StatusScreen() {
        // Current mileage 8400 and starting mileage 900, so 7500 miles have been driven; the items
        // below repeat these figures and have to agree with them.
        state.car = {"FORD", "TAURUS", "1990", 8400, 900};
        for (int n = 1; n <= itemCount; ++n) {
            auto& item = state.item(n);
            item.partName = std::string(defaultSchedule[n - 1].partName);
            item.interval = defaultSchedule[n - 1].interval;
            item.lastMileage = 900;
            item.milesSinceService = 8400 - 900;
        }
        state.item(6).lastDate = "03-05-1990";  // Engine Oil/Filter, 7500: exactly due
    }
};

TEST_F(StatusScreen, RowsCellByCell) {
    // Row 25 lies outside the text window here, so clearing the screen must leave this text alone.
    screen.moveCursor(25, 1);
    screen.writeText("left on row 25");
    showStatusScreen(program);
    render();

    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(row(2), rowWith({{9, "Current Mileage: 8400  Last Mileage: 900  Miles Traveled: 7500"}}));
    EXPECT_EQ(row(3), std::string(80, ' '));
    EXPECT_EQ(row(4), rowWith({{12, "Maintenance"}, {36, "Last"}, {45, "Next"}, {55, "Miles"}, {64, "Last Date"}}));
    EXPECT_EQ(row(5), rowWith({{12, "Item/Parts"}, {36, "Update"}, {45, "Update"}, {55, "to go"}, {65, "Updated "}}));
    // Never serviced: the starting mileage, that plus the interval, no date.
    EXPECT_EQ(row(6), rowWith({{12, "Air Filter"}, {35, "    900"}, {44, "  30900"}, {53, "  22500"}}));
    EXPECT_EQ(row(11), rowWith({{12, "Engine Oil/Filter"}, {35, "    900"}, {44, "   8400"}, {53, "      0"},
                                {63, "03-05-1990"}}));
    // Next is last plus interval, 900 + 250 = 1150, and miles to go is next less current, 1150 -
    // 8400 = -7250.
    EXPECT_EQ(row(15), rowWith({{12, "Engine Coolant check"}, {35, "    900"}, {44, "   1150"}, {53, "  -7250"}}));
    EXPECT_EQ(row(22), rowWith({{12, "Idle Speed"}, {35, "    900"}, {44, "  30900"}, {53, "  22500"}}));
    EXPECT_EQ(row(23), std::string(80, ' '));
    EXPECT_EQ(text(25, 1, 14), "left on row 25");
}

// In an attribute the high digit is the background and the low one the text colour: 70 is black on
// light grey for the heading bar, which covers columns 12 to 72 only, and 0F is white on black.
TEST_F(StatusScreen, Colours) {
    showStatusScreen(program);
    render();
    for (const int r : {4, 5}) {
        EXPECT_EQ(attribute(r, 11), 0x0F);
        for (int c = 12; c <= 72; ++c) ASSERT_EQ(attribute(r, c), 0x70) << r << "," << c;
        EXPECT_EQ(attribute(r, 73), 0x0F);
    }
    EXPECT_EQ(attribute(6, 12), 0x0F);   // not overdue
    EXPECT_EQ(attribute(11, 12), 0x0F);  // exactly due is not overdue
    EXPECT_EQ(attribute(11, 59), 0x0F);  // and its 0 is white
    EXPECT_EQ(attribute(15, 12), 0x0E);  // overdue name in yellow
    EXPECT_EQ(attribute(15, 31), 0x0E);
    EXPECT_EQ(attribute(15, 35), 0x0F);
    for (int c = 53; c <= 59; ++c) EXPECT_EQ(attribute(15, c), 0x0C);  // negative to go in red
    EXPECT_EQ(attribute(15, 63), 0x0F);
    // The drawing must leave white on black behind, or the next writer would inherit a warning
    // colour.
    EXPECT_EQ(screen.foreground(), 15);
    EXPECT_EQ(screen.background(), 0);
}

TEST_F(StatusScreen, OneMilePastDueTurnsYellowAndRed) {
    state.car.currentMileage = 8401;
    // Raised together with the car's mileage so that the two agree: the interval of 7500 less 7501
    // gives -1.
    state.item(6).milesSinceService = 7501;
    showStatusScreen(program);
    render();
    EXPECT_EQ(text(11, 53, 7), "     -1");
    EXPECT_EQ(attribute(11, 12), 0x0E);
    EXPECT_EQ(attribute(11, 59), 0x0C);
}

TEST_F(StatusScreen, OddDataStaysOnItsRow) {
    state.item(1).partName = "A part name far longer than the field";
    state.item(1).lastDate = "sometime in the spring of 1990";
    state.item(2).interval = 2147483647;  // typed near the limit
    state.item(2).lastMileage = 2147483000;
    state.item(3).partName = "Exactly twenty-three ch";
    showStatusScreen(program);
    render();
    // The name is cut to 23 characters, and the date to the 18 that fit from column 63 to 80, so
    // neither wraps onto the next row.
    EXPECT_EQ(row(6), rowWith({{12, "A part name far longer "}, {35, "    900"}, {44, "  30900"}, {53, "  22500"},
                               {63, "sometime in the sp"}}));
    // A number too wide for its field is printed in full after a percent sign, and the next column
    // then overwrites its tail. The sums go beyond 32 bits: 2147483000 + 2147483647 = 4294966647,
    // and less 8400 that leaves 4294958247 miles to go.
    EXPECT_EQ(text(7, 35, 9), "%21474830");  // cut by the next field
    EXPECT_EQ(text(7, 44, 9), "%42949666");
    EXPECT_EQ(text(7, 53, 11), "%4294958247");
    EXPECT_EQ(text(8, 1, 80).substr(0, 11), std::string(11, ' '));
    EXPECT_EQ(text(8, 12, 24), "Exactly twenty-three ch ");
    EXPECT_EQ(text(8, 35, 7), "    900");
}

// Control codes read from a car file show as their glyphs: a form feed would
// clear the screen, a carriage return move the rest of the row down.
TEST_F(StatusScreen, ControlCodesInTextsDoNotAct) {
    state.item(4).partName = "Oil\x0c\r" "filter\x07";
    state.item(4).lastDate = "03\x0b" "05\x1f" "1990";
    showStatusScreen(program);
    render();
    EXPECT_EQ(row(9), rowWith({{12, "Oil\x0c\r" "filter\x07"}, {35, "    900"}, {44, "   8400"}, {53, "      0"},
                               {63, "03\x0b" "05\x1f" "1990"}}));
    EXPECT_EQ(text(8, 12, 9), "PCV Valve");
    EXPECT_EQ(text(10, 12, 12), "Belt Tension");
    // The name ends in the bell code, which would beep if it were acted on.
    EXPECT_EQ(backend.beeps, 0);
}

// The counterpart of the first test: with a window down to row 25, clearing takes the old key line
// too.
TEST_F(StatusScreen, WholeWindowWhenItReachesRow25) {
    screen.moveCursor(25, 1);
    screen.writeText("old key line");
    screen.setTextWindow(1, 25);
    showStatusScreen(program);
    render();
    EXPECT_EQ(row(25), std::string(80, ' '));
}

// Where the car has time intervals: each item with months shows its due date
// in columns 1 to 10, red once past with its name yellow; column 11 stays blank.
class StatusScreenWithIntervals : public StatusScreen {
protected:
    StatusScreenWithIntervals() {
        writeFile("INTERVALS.CSV", "Car file,Item,Part name,Months\r\n"
                                   "FORDTAUR.90,1,Air Filter,6\r\n"
                                   "FORDTAUR.90,2,PCV Filter,6\r\n"
                                   "FORDTAUR.90,3,PCV Valve,12\r\n"
                                   "FORDTAUR.90,4,Power Steering,12\r\n"
                                   "FORDTAUR.90,14,Brake fluid,6\r\n");
        state.item(1).lastDate = "08-31-2026";  // month end: 02-28 of a common year
        state.item(2).lastDate = "8/31/2023";   // and 02-29 of a leap year, long past
        state.item(3).lastDate = "sometime in the spring";  // neither a date nor in the history
        state.item(4).lastDate = "sometime";  // the history's day of its last service
        writeFile("HISTORY.CSV", std::string(historyHeader) + "\r\n"
                                 "2026-01-15T09:00:00,FORDTAUR.90,FORD,TAURUS,1990,service,4,Power Steering,900,sometime,,0.0000\r\n");
        state.item(14).lastDate = "05-31-2026";  // due 11-30-2026
    }
    void showOn(Date today) {
        backend.date = today;
        showStatusScreen(program);
        render();
    }
    std::vector<std::uint8_t> attributes(int r, int first, int last) const {
        std::vector<std::uint8_t> found;
        for (int c = first; c <= last; ++c) found.push_back(attribute(r, c));
        return found;
    }
};

TEST_F(StatusScreenWithIntervals, DueDatesLeftOfTheNames) {
    showOn({2026, 11, 30});
    EXPECT_EQ(row(6), rowWith({{1, "02-28-2027"}, {12, "Air Filter"}, {35, "    900"}, {44, "  30900"}, {53, "  22500"},
                               {63, "08-31-2026"}}));
    EXPECT_EQ(text(7, 1, 12), "02-29-2024 P");
    EXPECT_EQ(text(8, 1, 12), "unknown    P");
    EXPECT_EQ(text(9, 1, 12), "01-15-2027 P");
    EXPECT_EQ(text(19, 1, 24), "11-30-2026 Brake fluid  ");  // due today: not yet overdue
    for (const int r : {10, 11, 15, 22}) EXPECT_EQ(text(r, 1, 11), std::string(11, ' ')) << r;
    const std::vector<std::uint8_t> white(10, 0x0F), red(10, 0x0C);
    EXPECT_EQ(attributes(6, 1, 10), white);
    EXPECT_EQ(attributes(7, 1, 10), red);
    EXPECT_EQ(attributes(19, 1, 10), white);
    EXPECT_EQ(attribute(6, 12), 0x0F);
    EXPECT_EQ(attribute(7, 12), 0x0E);   // overdue by date: the name as overdue by miles
    EXPECT_EQ(attribute(7, 58), 0x0F);   // its miles to go as they are
    EXPECT_EQ(attribute(8, 12), 0x0F);   // an unknown date is never due
    EXPECT_EQ(attribute(19, 12), 0x0F);
    EXPECT_EQ(row(23), std::string(80, ' '));

    showOn({2026, 12, 1});  // the day after
    EXPECT_EQ(text(19, 1, 10), "11-30-2026");
    EXPECT_EQ(attributes(19, 1, 10), red);
    EXPECT_EQ(attribute(19, 11), 0x0F);
    EXPECT_EQ(attribute(19, 12), 0x0E);
}

TEST_F(StatusScreenWithIntervals, DamagedFileIsToldBelowTheTable) {
    writeFile("INTERVALS.CSV", "Car file,Item,Part name\r\n");
    showOn({2026, 12, 1});
    EXPECT_EQ(row(23), rowWith({{12, "INTERVALS.CSV: damaged: its first line is not the header"}}));
    EXPECT_EQ(text(7, 1, 11), std::string(11, ' '));
    EXPECT_EQ(attribute(7, 12), 0x0F);
}

// The column is 40 less half the length, rounded down: 21 gives 40 - 10 = 30, and an empty text
// starts at 40.
TEST(CentreColumn, DropsTheHalfCharacter) {
    struct Case { std::size_t length; int column; } cases[] = {{21, 30}, {39, 21}, {67, 7}, {0, 40}, {7, 37}, {8, 36}};
    for (const auto& c : cases) EXPECT_EQ(centreColumn(std::string(c.length, 'x')), c.column) << c.length;
}

}  // namespace
}  // namespace kelvoran
