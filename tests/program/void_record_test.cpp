// A reading typed wrongly: voided from the shell with history --void, then
// the right one typed when the car is chosen; every reader goes by the right one.
#include <gtest/gtest.h>

#include "support/command_run.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

const std::string header = std::string(historyHeader) + "\r\n";
// 91000 for 1000: every item of the car, serviced at 900, overdue.
const std::string slip = "2026-01-02T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,91000,01-02-2026,,\r\n";

class VoidedReading : public testing::ProgramFixture {
protected:
    VoidedReading() {
        haveCars({{"FORD", "TAURUS", "1990"}}, 900);
        writeFile("HISTORY.CSV", header + slip);
    }
};

TEST_F(VoidedReading, AMistypedHighReadingVoidedAndTheRightOneTypedOnTheScreen) {
    EXPECT_EQ(testing::runCommand({"due"}).status, 1);
    ASSERT_EQ(testing::runCommand({"history", "--car", "1", "--void", "2026-01-02T08:00:00"}).status, 0);
    const std::string voided = readFile("HISTORY.CSV");
    EXPECT_EQ(testing::runCommand({"due"}).out, "Nothing is overdue.\n");

    pressAll({" ", keys::enter});  // welcome, the only car
    backend.type("1000");
    backend.press(keys::enter);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(state.car.currentMileage, 1000);
    // The new reading is recorded though the voided one was higher.
    EXPECT_EQ(readFile("HISTORY.CSV"),
              voided + "1990-03-05T12:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,1000,03-05-1990,,\r\n");
    const testing::Outcome due = testing::runCommand({"due", "--within", "150"});
    EXPECT_EQ(due.status, 0);
    EXPECT_EQ(due.out, "FORD TAURUS 1990, item 10, Engine Coolant check: 150 miles to go\n0 items overdue, 1 due within 150 miles.\n");
    EXPECT_EQ(testing::runCommand({"report", "overdue"}).out, testing::runCommand({"report", "overdue", "--mileage", "1000"}).out);
}

}  // namespace
}  // namespace kelvoran
