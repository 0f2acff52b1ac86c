// kelvoran odometer: a reading from the shell into the history, refused below
// the car's latest one and while a screen program holds the data directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console/system_clock.hpp"
#include "files/data_lock.hpp"
#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::readFile;

class Odometer : public testing::CarsWithHistory {
protected:
    const std::string before = readFile("HISTORY.CSV");
    // The history's new lines, each without the moment it was recorded.
    std::vector<std::string> added() const {
        std::vector<std::string> lines;
        for (const std::string& line : testing::linesOf(readFile("HISTORY.CSV").substr(before.size())))
            lines.push_back(line.substr(line.find(',') + 1));
        return lines;
    }
};

TEST_F(Odometer, AppendsAReadingDatedTodayOrAsAsked) {
    EXPECT_EQ(run({"odometer", "9100"}).status, 0);
    EXPECT_EQ(run({"odometer", "--car", "2", "--date", "2026-03-05", "1700"}).status, 0);
    EXPECT_EQ(run({"odometer", "--car=1", "--date=3/7/2026", "9100"}).status, 0);  // the same reading again
    const testing::Outcome last = run({"odometer", "--date", "12-31-2026", "9250"});
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.out, "");
    EXPECT_EQ(added(), (std::vector<std::string>{
                           "FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9100," + dateText(systemToday()) + ",,",
                           "SAAB900_.79,SAAB,900_,1979,odometer,,,1700,03-05-2026,,",
                           "FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9100,03-07-2026,,",
                           "FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9250,12-31-2026,,",
                       }));
    // due knows it: the Ford at 9250.
    EXPECT_NE(run({"due", "--car", "1"}).out.find("FORD TAURUS 1990, item 4, Power Steering: -850 miles to go\n"),
              std::string::npos);
}

TEST_F(Odometer, ExitStatuses) {
    testing::expectStatuses({
        {{"odometer", "8999"}, 1, "kelvoran: 8999 is below the latest known reading of FORD TAURUS 1990 (9000)\n"},
        // The car file knows more than the history: the Saab was serviced at 1500, read at 1600.
        {{"odometer", "--car", "2", "1550"}, 1, "kelvoran: 1550 is below the latest known reading of SAAB 900_ 1979 (1600)\n"},
        {{"odometer", "--car", "3", "100"}, 1, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
        {{"odometer"}, 2, "Usage"},
        {{"odometer", "many"}, 2, "Usage"},
        {{"odometer", "-5"}, 2, "Usage"},
        {{"odometer", "--date", "02-30-2026", "9100"}, 2,
         "kelvoran: invalid date '02-30-2026' for '--date' (mm-dd-yyyy or yyyy-mm-dd)\nTry 'kelvoran --help' for more information.\n"},
        {{"odometer", "--date", "yesterday", "9100"}, 2, "Usage"},
        {{"odometer", "9100", "9200"}, 2, "Usage"},
    });
    EXPECT_EQ(readFile("HISTORY.CSV"), before);
}

TEST_F(Odometer, ADamagedOrMissingFileIsNamedAndTheHistoryUntouched) {
    std::filesystem::remove("FORDTAUR.90");
    EXPECT_EQ(run({"odometer", "9100"}).err, "kelvoran: FORDTAUR.90: not found\n");
    testing::writeFile("HISTORY.CSV", "Date,Fuel\r\n");
    const testing::Outcome damaged = run({"odometer", "--car", "2", "1700"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "kelvoran: HISTORY.CSV: damaged: its first line is not the header\n");
    EXPECT_EQ(readFile("HISTORY.CSV"), "Date,Fuel\r\n");
}

TEST_F(Odometer, IsRefusedWhileAScreenProgramHoldsTheDataDirectory) {
    const DataLock screenProgram;
    ASSERT_EQ(screenProgram.outcome(), DataLock::Outcome::held);
    const testing::Outcome refused = run({"odometer", "9100"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "kelvoran: the data in " + std::filesystem::canonical(directory.path()).string() +
                               " is in use by another kelvoran (process " + std::to_string(::getpid()) + ")\n");
    EXPECT_EQ(readFile("HISTORY.CSV"), before);
    // The readers never wait.
    EXPECT_EQ(run({"due", "--car", "2"}).status, 0);
}

}  // namespace
}  // namespace kelvoran
