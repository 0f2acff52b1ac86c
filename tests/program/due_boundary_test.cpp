// kelvoran due at the edge of an interval: an item with 0 miles to go is due,
// not overdue (the status stays 0 and --within 0 lists it); one mile further
// it is overdue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/history_file.hpp"
#include "support/command_run.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"

namespace kelvoran {
namespace {

struct DueCase {
    int reading;
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

// The Ford's items were all serviced at 900; the coolant check, every 250
// miles, is the first to come due, at 1150.
TEST(DueBoundary, NoMilesToGoIsDueButNotOverdue) {
    const std::string coolant = "FORD TAURUS 1990, item 10, Engine Coolant check: ";
    const DueCase cases[] = {
        {1150, {"due"}, "Nothing is overdue.\n", 0},
        {1150, {"due", "--within", "0"}, coolant + "0 miles to go\n0 items overdue, 1 due within 0 miles.\n", 0},
        {1149, {"due", "--within", "0"}, "Nothing is overdue or due within 0 miles.\n", 0},
        {1151, {"due"}, coolant + "-1 miles to go\n1 item overdue.\n", 1},
        {1151, {"due", "--within", "0"}, coolant + "-1 miles to go\n1 item overdue, 0 due within 0 miles.\n", 1},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.reading) + " " + c.arguments.back());
        testing::DataDirectory directory;
        testing::writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
        testing::writeFile("FORDTAUR.90", testing::carFileBytes(900));
        testing::writeFile("HISTORY.CSV", std::string(historyHeader) + "\r\n2026-01-02T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,"
                                              "odometer,,," + std::to_string(c.reading) + ",01-02-2026,,\r\n");
        const testing::Outcome outcome = testing::runCommand(c.arguments);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, c.status);
    }
}

}  // namespace
}  // namespace kelvoran
