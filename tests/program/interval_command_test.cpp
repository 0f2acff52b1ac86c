// kelvoran interval: the time intervals listed, set and cleared from the
// shell, a renamed item shown with the name its interval was set for, and
// `due` by either rule, with the estimates of --days.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/system_clock.hpp"
#include "files/data_lock.hpp"
#include "files/intervals_file.hpp"
#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

// The header comes from the program's own constant, so these tests follow a change of its columns;
// only the line end is added here.
const std::string intervalsHeaderLine = std::string(intervalsHeader) + "\r\n";

// Starts with the Ford as car 1, the Saab as car 2 and a history, but without INTERVALS.CSV, so
// the tests can check when that file first appears.
class Interval : public testing::CarsWithHistory {};

TEST_F(Interval, SetsClearsAndLists) {
    EXPECT_EQ(run({"interval"}).out, "Car  Item  Part name  Months\n");
    // Listing intervals when there are none must not create the file.
    EXPECT_TRUE(testing::files() == (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG", "SAAB900_.79"}));
    // Without --car the interval goes to the Ford, the first car in the directory.
    EXPECT_EQ(run({"interval", "--item", "14", "--months", "6"}).status, 0);
    EXPECT_EQ(run({"interval", "--car", "2", "--item", "6", "--months", "12"}).status, 0);
    EXPECT_EQ(run({"interval", "--car", "2", "--item", "14", "--months", "24"}).status, 0);
    // Setting an item again replaces its row: only 120, the highest value accepted, is in the file
    // afterwards, and not the 24 before it.
    EXPECT_EQ(run({"interval", "--car", "2", "--item", "14", "--months", "120"}).status, 0);
    EXPECT_EQ(run({"interval", "--item", "3", "--months", "1"}).status, 0);
    EXPECT_EQ(run({"interval", "--item", "3", "--clear"}).status, 0);
    // Zero months clears just as --clear does, so the 12 set for the Saab's item 6 is gone from
    // the file below.
    EXPECT_EQ(run({"interval", "--car", "2", "--item", "6", "--months", "0"}).status, 0);
    EXPECT_EQ(readFile("INTERVALS.CSV"), intervalsHeaderLine +
                                             "FORDTAUR.90,14,Brake fluid,6\r\n"
                                             "SAAB900_.79,14,Brake fluid,120\r\n");
    // Without --car the listing covers every car, and the columns are as wide as their longest
    // entry.
    EXPECT_EQ(run({"interval"}).out,
              "Car               Item  Part name    Months\n"
              "FORD TAURUS 1990    14  Brake fluid       6\n"
              "SAAB 900_ 1979      14  Brake fluid     120\n");
    EXPECT_EQ(run({"interval", "--car", "2", "--csv"}).out,
              "Car,Item,Part name,Months,Set for part name\r\n"
              "SAAB 900_ 1979,14,Brake fluid,120,Brake fluid\r\n");
}

TEST_F(Interval, ARenamedItemShowsTheNameItsIntervalWasSetFor) {
    run({"interval", "--item", "14", "--months", "6"});
    std::string ford = readFile("FORDTAUR.90");
    // "Brake fluid" is 11 characters long. The new name contains a comma and so has to be quoted
    // in the car file; if the old name were not found, replace would throw instead of changing the
    // wrong place.
    ford.replace(ford.find("Brake fluid"), 11, "\"Brake fluid, DOT 4\"");
    writeFile("FORDTAUR.90", ford);
    // The current name comes from the car file and the one in brackets from INTERVALS.CSV. The
    // interval belongs to the item's number, so it survives the renaming, and the note warns that
    // it was chosen for another part.
    EXPECT_EQ(run({"interval"}).out,
              "Car               Item  Part name                                 Months\n"
              "FORD TAURUS 1990    14  Brake fluid, DOT 4 (set for Brake fluid)       6\n");
    // The CSV form has a column for each name and needs no bracketed note, so a script can compare
    // the two.
    EXPECT_EQ(run({"interval", "--csv"}).out,
              "Car,Item,Part name,Months,Set for part name\r\n"
              "FORD TAURUS 1990,14,\"Brake fluid, DOT 4\",6,Brake fluid\r\n");
    // Setting it again takes the new name.
    run({"interval", "--item", "14", "--months", "6"});
    EXPECT_EQ(readFile("INTERVALS.CSV"), intervalsHeaderLine + "FORDTAUR.90,14,\"Brake fluid, DOT 4\",6\r\n");
}

TEST_F(Interval, ExitStatuses) {
    const std::string usage = "Try 'kelvoran --help' for more information.\n";
    // A command that is wrong in itself gives 2; a well-formed one that names a car not in the
    // directory gives 1, for listing as well as for setting. The months tried, 121 and -1, lie
    // just outside the accepted 0 to 120.
    testing::expectStatuses({
        {{"interval", "--item", "18", "--months", "6"}, 2, "kelvoran: there is no item 18 (items are 1 to 17)\n"},
        {{"interval", "--item", "6", "--months", "121"}, 2, "kelvoran: --months takes 1 to 120 (0 clears)\n"},
        {{"interval", "--item", "6", "--months", "-1"}, 2, "kelvoran: --months takes 1 to 120 (0 clears)\n"},
        {{"interval", "--item", "6"}, 2, "kelvoran: --item takes --months M or --clear\n"},
        {{"interval", "--item", "6", "--months", "6", "--clear"}, 2, "kelvoran: --months and --clear go apart\n"},
        {{"interval", "--months", "6"}, 2, "kelvoran: --months and --clear take --item K\n"},
        {{"interval", "--months", "six"}, 2, "Usage"},
        {{"interval", "6"}, 2, "Usage"},
        {{"interval", "--car", "3", "--item", "6", "--months", "6"}, 1, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
        {{"interval", "--car", "3"}, 1, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
    });
    EXPECT_FALSE(std::filesystem::exists("INTERVALS.CSV"));
    // Clearing what is not there makes no file.
    EXPECT_EQ(run({"interval", "--item", "6", "--clear"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists("INTERVALS.CSV"));
}

TEST_F(Interval, ADamagedFileIsNamedAndNeverWrittenOver) {
    // This header has no part name, while the rows written in the tests above have four fields, so
    // the file cannot be taken for an intervals file.
    writeFile("INTERVALS.CSV", "Car file,Item,Months\r\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"interval"}, {"interval", "--item", "6", "--months", "6"}}) {
        const testing::Outcome damaged = run(arguments);
        EXPECT_EQ(damaged.status, 1);
        EXPECT_EQ(damaged.err, "kelvoran: INTERVALS.CSV: damaged: its first line is not the header\n");
    }
    // Here the status is 2 and not 1, because 1 from `due` already means that something is
    // overdue, and a script must be able to tell the two apart.
    const testing::Outcome due = run({"due"});
    EXPECT_EQ(due.status, 2);
    EXPECT_EQ(due.err, "kelvoran: INTERVALS.CSV: damaged: its first line is not the header\n");
    // The attempt to set an interval above must leave the damaged file byte for byte as it was, so
    // that its owner can still repair it.
    EXPECT_EQ(readFile("INTERVALS.CSV"), "Car file,Item,Months\r\n");
    std::filesystem::create_directory("sub");
    std::filesystem::rename("INTERVALS.CSV", "sub/INTERVALS.CSV");
    std::filesystem::copy("KELVORAN.CFG", "sub");
    std::filesystem::copy("FORDTAUR.90", "sub");
    std::filesystem::current_path("..");
    // The command is started from the parent folder, and the message must name the file by the
    // path given with -d, even though the command enters that directory.
    const std::string sub = directory.path().filename().string() + "/sub";
    EXPECT_EQ(run({"-d", sub, "interval"}).err, "kelvoran: " + sub + "/INTERVALS.CSV: damaged: its first line is not the header\n");
    std::filesystem::current_path(directory.path());
}

TEST_F(Interval, SettingIsRefusedWhileAScreenProgramHoldsTheDataDirectory) {
    const DataLock screenProgram;
    const testing::Outcome refused = run({"interval", "--item", "6", "--months", "6"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(" is in use by another kelvoran (process "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("INTERVALS.CSV"));
    // Only writing needs the lock, so the list stays available beside a screen program.
    EXPECT_EQ(run({"interval"}).status, 0);  // a listing only reads
}

// A Saab hardly driven: 5 miles a day over the last 60 days. Its brake fluid
// (item 14) was changed seven months ago and is due every six months; its
// coolant check (item 10, every 250 miles) is due at 1750, 150 miles on.
class DueByDate : public testing::CarsWithHistory {
protected:
    DueByDate() {
        // All dates are counted from the system's today, since `due` compares with the real clock;
        // fixed dates would make the expected lines go stale.
        const long today = dayNumber(systemToday());
        const auto reading = [](long day, int mileage) {
            return "2026-01-01T08:00:00,SAAB900_.79,SAAB,900_,1979,odometer,,," + std::to_string(mileage) + "," +
                   dateText(dateOfDay(day)) + ",,\r\n";
        };
        // The estimate is built on these: 1600 - 1300 = 300 miles in 60 days, 5 a day. The Ford's
        // reading is there too and must not affect the Saab's rate.
        writeFile("HISTORY.CSV", testing::historyHeaderLine + testing::fordReading + reading(today - 60, 1300) +
                                     reading(today - 30, 1450) + reading(today, 1600));
        std::vector<std::string> lines = testing::linesOf(testing::carFileBytes(1500));
        // Each item takes six lines in the car file, so item 14, the thirteenth counted from 0,
        // begins at 6 * 13 = 78, and its last date is two lines further, at index 80.
        lines[6 * 13 + 2] = dateText(brakeFluid);
        std::string saab;
        for (const std::string& line : lines) saab += line + "\r\n";
        writeFile("SAAB900_.79", saab);
    }
    const Date brakeFluid = addMonths(systemToday(), -7);
    // The coolant check is due at 1500 + 250 = 1750 miles, the car stands at 1600, and 150 miles
    // at 5 a day take 30 days. Both dates are member initialisers, so they are set before the
    // constructor's body uses them.
    const std::string inThirtyDays = dateText(dateOfDay(dayNumber(systemToday()) + 30));
};

TEST_F(DueByDate, WithoutIntervalsOrDaysTheOutputIsAsBefore) {
    const std::string before = "Nothing is overdue.\n";
    const std::string within = "SAAB 900_ 1979, item 10, Engine Coolant check: 150 miles to go\n0 items overdue, 1 due within 200 miles.\n";
    EXPECT_EQ(run({"due", "--car", "2"}).out, before);
    EXPECT_EQ(run({"due", "--car", "2", "--within", "200"}).out, within);
    // Intervals of another car only, or none left: still as before.
    writeFile("INTERVALS.CSV", intervalsHeaderLine + "FORDTAUR.90,14,Brake fluid,6\r\n");
    // The Ford's interval for item 14 must not make the Saab's item 14 due, although that one was
    // changed seven months ago.
    EXPECT_EQ(run({"due", "--car", "2"}).out, before);
    writeFile("INTERVALS.CSV", intervalsHeaderLine);
    EXPECT_EQ(run({"due", "--car", "2", "--within", "200"}).out, within);
    EXPECT_EQ(run({"due", "--car", "2"}).status, 0);
}

TEST_F(DueByDate, EachLineSaysWhichRuleFired) {
    ASSERT_EQ(run({"interval", "--car", "2", "--item", "14", "--months", "6"}).status, 0);
    // Seven months back plus six lies about a month in the past, so the item is overdue by date
    // while its mileage gives no reason to list it.
    const std::string due = dateText(addMonths(brakeFluid, 6));
    const testing::Outcome overdue = run({"due", "--car", "2"});
    EXPECT_EQ(overdue.status, 1);
    EXPECT_EQ(overdue.out, "SAAB 900_ 1979, item 14, Brake fluid: due by date " + due + "\n1 item overdue.\n");
    // The days add the coolant check by its estimate. It counts as due soon and not as overdue,
    // and it comes first because the lines follow the item number.
    const testing::Outcome soon = run({"due", "--car", "2", "--days", "30"});
    EXPECT_EQ(soon.status, 1);
    EXPECT_EQ(soon.out, "SAAB 900_ 1979, item 10, Engine Coolant check: estimated " + inThirtyDays +
                            " (from 3 readings over 60 days)\n"
                            "SAAB 900_ 1979, item 14, Brake fluid: due by date " + due + "\n"
                            "1 item overdue, 1 due within 30 days.\n");
    // The 30th day is in, the 29th not yet; by miles it is said by its miles.
    EXPECT_EQ(run({"due", "--car", "2", "--days", "29"}).out,
              "SAAB 900_ 1979, item 14, Brake fluid: due by date " + due + "\n1 item overdue, 0 due within 29 days.\n");
    // Both limits would list item 10. The miles left are a known figure and the date only an
    // estimate, so the line gives the miles; 150 to go with --within 150 also shows that the limit
    // itself is included.
    EXPECT_EQ(run({"due", "--car", "2", "--days", "30", "--within", "150"}).out,
              "SAAB 900_ 1979, item 10, Engine Coolant check: 150 miles to go\n"
              "SAAB 900_ 1979, item 14, Brake fluid: due by date " + due + "\n"
              "1 item overdue, 1 due within 150 miles or 30 days.\n");
    // A date due within the days, not yet past.
    run({"interval", "--car", "2", "--item", "14", "--months", "8"});
    const std::string later = dateText(addMonths(brakeFluid, 8));
    EXPECT_EQ(run({"due", "--car", "2"}).status, 0);
    // The 62 days leave room for a month of any length, so both items are within the limit on
    // whatever day the test runs.
    EXPECT_EQ(run({"due", "--car", "2", "--days", "62"}).out,
              "SAAB 900_ 1979, item 10, Engine Coolant check: estimated " + inThirtyDays +
                  " (from 3 readings over 60 days)\n"
                  "SAAB 900_ 1979, item 14, Brake fluid: due by date " + later + "\n"
                  "0 items overdue, 2 due within 62 days.\n");
    EXPECT_EQ(run({"due", "--days", "-1"}).err, "kelvoran: --days takes a number of days, 0 or more\n");
}

}  // namespace
}  // namespace kelvoran
