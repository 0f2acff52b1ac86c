// kelvoran history and export --history: what they print and the exit status
// a script relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::fordOil;
using testing::fordReading;
using testing::goneCar;
using testing::saabReading;
using testing::writeFile;

const std::string& header = testing::historyHeaderLine;

class HistoryCommands : public testing::CarsWithHistory {};

TEST_F(HistoryCommands, TheTableIsAlignedUtf8WithLfAndTheCsvIsTheFilesOwnLines) {
    const testing::Outcome table = run({"history", "--car", "1"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out,
              "Recorded             Car file     Event     Item  Part name          Mileage  Date        Place             Cost\n"
              "2026-01-02T08:00:00  FORDTAUR.90  odometer                              9000  01-02-2026\n"
              "2026-01-03T09:30:00  FORDTAUR.90  service      6  Engine Oil/Filter     8800  01-03-2026  Caf\xC3\xA9, Main St  12.5000\n");
    EXPECT_EQ(run({"history", "--csv"}).out, header + fordReading + fordOil + saabReading + goneCar);
    EXPECT_EQ(run({"history", "--item", "6", "--csv"}).out, header + fordOil);
    EXPECT_EQ(run({"export", "--history", "--car", "2"}).out, header + saabReading);
}

TEST_F(HistoryCommands, ExitStatuses) {
    testing::expectStatuses({
        {{"history"}, 0, ""},
        {{"history", "--item", "18"}, 2, "kelvoran: there is no item 18 (items are 1 to 17)\n"},
        {{"history", "--car", "0"}, 1, "kelvoran: there is no car 0 in the directory (it lists 2)\n"},
        {{"export", "--history", "--item", "1"}, 2, "Usage"},
    });
}

TEST_F(HistoryCommands, ADamagedHistoryIsNamedWithStatus1AndNoneIsEmpty) {
    // Another program's file, an empty first line, a long one of junk: none is a history.
    for (const std::string& other : {std::string("Date,Fuel\r\n"), "\r\n" + header, std::string(16 * 1024 + 1, 'x') + "\r\n"}) {
        writeFile("HISTORY.CSV", other);
        const testing::Outcome damaged = run({"history"});
        EXPECT_EQ(damaged.status, 1) << other.size();
        EXPECT_EQ(damaged.err, "kelvoran: HISTORY.CSV: damaged: its first line is not the header\n") << other.size();
    }
    std::filesystem::remove("HISTORY.CSV");
    EXPECT_EQ(run({"history", "--csv"}).out, header);
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG", "SAAB900_.79"}));  // none written
}

}  // namespace
}  // namespace kelvoran
