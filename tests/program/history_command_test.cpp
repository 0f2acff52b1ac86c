// kelvoran history, export --history and due: what they print and the exit
// status a script relies on; and the report at the latest odometer reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/history_file.hpp"
#include "program/command_line.hpp"
#include "support/command_run.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

using testing::Outcome;

Outcome run(const std::vector<std::string>& arguments) { return testing::runCommand(arguments); }

const std::string header = std::string(historyHeader) + "\r\n";
const std::string fordReading = "2026-01-02T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9000,01-02-2026,,\r\n";
const std::string fordOil = "2026-01-03T09:30:00,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,8800,01-03-2026,"
                            "\"Caf\xC3\xA9, Main St\",12.5000\r\n";
const std::string saabReading = "2026-01-04T10:00:00,SAAB900_.79,SAAB,900_,1979,odometer,,,1600,01-04-2026,,\r\n";
const std::string gone = "2026-01-05T11:00:00,VW__GOLF.85,VW,GOLF,85,deleted,,,,01-05-2026,,\r\n";

class HistoryCommands : public ::testing::Test {
protected:
    HistoryCommands() {
        writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
        writeFile("FORDTAUR.90", testing::carFileBytes(900));
        writeFile("SAAB900_.79", testing::carFileBytes(1500));
        // A record cut short by a kill, then ended by the next append: skipped.
        writeFile("HISTORY.CSV", header + fordReading + "2026-01-02T08:30:00,FORDTAUR.90,FO\r\n" + fordOil + saabReading + gone);
    }
    testing::DataDirectory directory;
};

TEST_F(HistoryCommands, TheTableIsAlignedUtf8WithLfAndTheCsvIsTheFilesOwnLines) {
    const Outcome table = run({"history", "--car", "1"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out,
              "Recorded             Car file     Event     Item  Part name          Mileage  Date        Place             Cost\n"
              "2026-01-02T08:00:00  FORDTAUR.90  odometer                              9000  01-02-2026\n"
              "2026-01-03T09:30:00  FORDTAUR.90  service      6  Engine Oil/Filter     8800  01-03-2026  Caf\xC3\xA9, Main St  12.5000\n");
    EXPECT_EQ(run({"history", "--csv"}).out, header + fordReading + fordOil + saabReading + gone);
    EXPECT_EQ(run({"history", "--item", "6", "--csv"}).out, header + fordOil);
    EXPECT_EQ(run({"export", "--history", "--car", "2"}).out, header + saabReading);
}

TEST_F(HistoryCommands, DueListsWhatIsDueAtTheLatestReading) {
    // The Ford at 9000: 8100 miles since every service, so every item of 7500
    // miles or less is overdue. The Saab at 1600: its coolant check (250) is
    // due in 150.
    const Outcome ford = run({"due", "--car", "1"});
    EXPECT_EQ(ford.status, 1);
    // The car file, not the history, holds the last services: the oil change is due too.
    EXPECT_EQ(ford.out,
              "FORD TAURUS 1990, item 4, Power Steering: -600 miles to go\n"
              "FORD TAURUS 1990, item 6, Engine Oil/Filter: -600 miles to go\n"
              "FORD TAURUS 1990, item 8, Transaxle check: -600 miles to go\n"
              "FORD TAURUS 1990, item 10, Engine Coolant check: -7850 miles to go\n"
              "FORD TAURUS 1990, item 12, Chassis Lubrication: -600 miles to go\n"
              "FORD TAURUS 1990, item 13, Rotate Tires: -600 miles to go\n"
              "FORD TAURUS 1990, item 14, Brake fluid: -600 miles to go\n"
              "7 items overdue.\n");
    const Outcome saab = run({"due", "--car", "2", "--within", "200"});
    EXPECT_EQ(saab.status, 0);
    EXPECT_EQ(saab.out, "SAAB 900_ 1979, item 10, Engine Coolant check: 150 miles to go\n0 items overdue, 1 due within 200 miles.\n");
    EXPECT_EQ(run({"due", "--car", "2"}).out, "Nothing is overdue.\n");
}

TEST_F(HistoryCommands, ExitStatuses) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* err;  // what standard error holds
    } cases[] = {
        {{"due"}, 1, ""},
        {{"due", "--car", "2"}, 0, ""},
        {{"due", "--car", "3"}, 2, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
        {{"due", "--within"}, 2, "Usage"},
        {{"due", "--within", "many"}, 2, "Usage"},
        {{"due", "--within", "-5"}, 2, "kelvoran: --within takes a number of miles, 0 or more\n"},
        {{"due", "--soon"}, 2, "Usage"},
        {{"history"}, 0, ""},
        {{"history", "--item", "18"}, 2, "kelvoran: there is no item 18 (items are 1 to 17)\n"},
        {{"history", "--car", "0"}, 1, "kelvoran: there is no car 0 in the directory (it lists 2)\n"},
        {{"export", "--history", "--item", "1"}, 2, "Usage"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments.back();
        if (std::string(c.err) == "Usage")
            EXPECT_TRUE(outcome.err.ends_with("Try 'kelvoran --help' for more information.\n")) << outcome.err;
        else
            EXPECT_EQ(outcome.err, c.err) << c.arguments.back();
    }
}

TEST_F(HistoryCommands, AMissingOrDamagedFileIsNamedWithStatus2) {
    std::filesystem::remove("SAAB900_.79");
    const Outcome missing = run({"due"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "kelvoran: SAAB900_.79: not found\n");
    // Another program's file, an empty first line, a long one of junk: none is a history.
    for (const std::string& other : {std::string("Date,Fuel\r\n"), "\r\n" + header, std::string(16 * 1024 + 1, 'x') + "\r\n"}) {
        writeFile("HISTORY.CSV", other);
        // due keeps 1 for an overdue item; history says 1 as the other commands do.
        for (const auto& [arguments, status] : {std::pair<std::vector<std::string>, int>{{"due", "--car", "1"}, 2}, {{"history"}, 1}}) {
            const Outcome damaged = run(arguments);
            EXPECT_EQ(damaged.status, status) << other.size();
            EXPECT_EQ(damaged.err, "kelvoran: HISTORY.CSV: damaged: its first line is not the header\n") << other.size();
        }
    }
    std::filesystem::remove("HISTORY.CSV");
    // No history: the last known mileage, and an empty history.
    EXPECT_EQ(run({"due", "--car", "1"}).status, 0);
    EXPECT_EQ(run({"history", "--csv"}).out, header);
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));  // none written
}

TEST_F(HistoryCommands, TheReportIsAtTheLatestReadingAboveTheLastKnownMileage) {
    EXPECT_EQ(run({"report", "extended", "--car", "1"}).out, run({"report", "extended", "--car", "1", "--mileage", "9000"}).out);
    EXPECT_NE(run({"report", "extended", "--car", "1"}).out, run({"report", "extended", "--car", "1", "--mileage", "0"}).out);
    EXPECT_EQ(run({"report", "extended", "--car", "1", "--mileage", "5000"}).out.find("9000"), std::string::npos);
    // A reading below the last known mileage (1500) is stale.
    writeFile("HISTORY.CSV", header + "2026-01-04T10:00:00,SAAB900_.79,SAAB,900_,1979,odometer,,,1000,01-04-2026,,\r\n");
    EXPECT_EQ(run({"report", "all", "--car", "2"}).out, run({"report", "all", "--car", "2", "--mileage", "0"}).out);
}

}  // namespace
}  // namespace kelvoran
