// kelvoran due: what it lists at the latest reading, and the exit status a
// script relies on (1 says an item is overdue, so every trouble is 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::writeFile;

class Due : public testing::CarsWithHistory {};

TEST_F(Due, ListsWhatIsDueAtTheLatestReading) {
    // The Ford at 9000: 8100 miles since every service, so every item of 7500
    // miles or less is overdue. The Saab at 1600: its coolant check (250) is
    // due in 150.
    const testing::Outcome ford = run({"due", "--car", "1"});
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
    const testing::Outcome saab = run({"due", "--car", "2", "--within", "200"});
    EXPECT_EQ(saab.status, 0);
    EXPECT_EQ(saab.out, "SAAB 900_ 1979, item 10, Engine Coolant check: 150 miles to go\n0 items overdue, 1 due within 200 miles.\n");
    EXPECT_EQ(run({"due", "--car", "2"}).out, "Nothing is overdue.\n");
}

// One object per rule that fired, on a line each; the status as without --json.
TEST_F(Due, JsonHasAnObjectPerRuleThatFired) {
    const testing::Outcome ford = run({"due", "--car", "1", "--json"});
    EXPECT_EQ(ford.status, 1);
    const std::string car = "{\"car\": {\"number\": 1, \"make\": \"FORD\", \"model\": \"TAURUS\", \"year\": \"1990\", "
                            "\"file\": \"FORDTAUR.90\"}, ";
    const std::string noDates = ", \"due_date\": null, \"estimated_date\": null}";
    EXPECT_TRUE(ford.out.starts_with("[\n  " + car + "\"item\": {\"number\": 4, \"part\": \"Power Steering\"}, \"rule\": "
                                     "\"miles\", \"miles_to_go\": -600" + noDates + ",\n  " + car))
        << ford.out;
    EXPECT_TRUE(ford.out.ends_with(car + "\"item\": {\"number\": 14, \"part\": \"Brake fluid\"}, \"rule\": \"miles\", "
                                   "\"miles_to_go\": -600" + noDates + "\n]\n"))
        << ford.out;
    EXPECT_EQ(std::count(ford.out.begin(), ford.out.end(), '\n'), 9);
    const testing::Outcome saab = run({"due", "--car", "2", "--json"});
    EXPECT_EQ(saab.status, 0);
    EXPECT_EQ(saab.out, "[]\n");
}

TEST_F(Due, ExitStatuses) {
    testing::expectStatuses({
        {{"due"}, 1, ""},
        {{"due", "--car", "2"}, 0, ""},
        {{"due", "--car", "3"}, 2, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
        {{"due", "--within"}, 2, "Usage"},
        {{"due", "--within", "many"}, 2, "Usage"},
        {{"due", "--within", "-5"}, 2, "kelvoran: --within takes a number of miles, 0 or more\n"},
        {{"due", "--soon"}, 2, "Usage"},
    });
}

TEST_F(Due, AMissingOrDamagedFileIsNamedWithStatus2) {
    std::filesystem::remove("SAAB900_.79");
    const testing::Outcome missing = run({"due"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "kelvoran: SAAB900_.79: not found\n");
    // Another program's file, an empty first line, a long one of junk: none is a history.
    for (const std::string& other : {std::string("Date,Fuel\r\n"), "\r\n" + testing::historyHeaderLine, std::string(16 * 1024 + 1, 'x') + "\r\n"}) {
        writeFile("HISTORY.CSV", other);
        // due keeps 1 for an overdue item.
        const testing::Outcome damaged = run({"due", "--car", "1"});
        EXPECT_EQ(damaged.status, 2) << other.size();
        EXPECT_EQ(damaged.err, "kelvoran: HISTORY.CSV: damaged: its first line is not the header\n") << other.size();
    }
    std::filesystem::remove("HISTORY.CSV");
    // No history: the last known mileage.
    EXPECT_EQ(run({"due", "--car", "1"}).status, 0);
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));  // none written
}

}  // namespace
}  // namespace kelvoran
