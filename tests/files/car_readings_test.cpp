// A car's readings come by day, then mileage, whatever their place in the
// history (an import appends old ones after newer ones), so the driving rate
// does not depend on the file's order.
#include "files/car_readings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/driving_rate.hpp"
#include "files/history_file.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

using testing::writeFile;

// An odometer reading of the Ford typed on `date`, recorded in 2026.
std::string reading(const std::string& recorded, int mileage, const std::string& date) {
    return "2026-" + recorded + ",FORDTAUR.90,FORD,TAURUS,1990,odometer,,," + std::to_string(mileage) + "," + date +
           ",,\r\n";
}

// Newer readings first, then old ones appended; two of one day, the higher
// first; one of no date, dated by the day it was recorded.
const std::vector<std::string> fileOrder = {
    reading("11-01T10:00:00", 15000, "11-01-2026"), reading("11-20T10:00:00", 16000, "11-20-2026"),
    reading("12-01T10:00:00", 9500, "06-10-2026"),  reading("12-01T10:00:01", 9000, "06-10-2026"),
    reading("12-01T10:00:02", 5000, "02-01-2026"),  reading("08-15T10:00:00", 12000, ""),
};
const std::vector<Reading> inDayOrder = {
    {dayNumber({2026, 2, 1}), 5000},   {dayNumber({2026, 6, 10}), 9000},  {dayNumber({2026, 6, 10}), 9500},
    {dayNumber({2026, 8, 15}), 12000}, {dayNumber({2026, 11, 1}), 15000}, {dayNumber({2026, 11, 20}), 16000},
};
const Date today{2026, 12, 31};

class CarReadingsOrder : public ::testing::Test {
protected:
    std::vector<Reading> readingsOf(const std::vector<std::string>& lines, ReadingsWanted wanted) {
        std::string bytes = std::string(historyHeader) + "\r\n";
        for (const std::string& line : lines) bytes += line;
        writeFile("HISTORY.CSV", bytes);
        return readCarReadings(files, {"FORDTAUR.90"}, wanted, today).at("FORDTAUR.90").readings;
    }
    testing::DataDirectory directory;
    testing::FakeHostFiles files;
};

TEST_F(CarReadingsOrder, ReadingsComeByDayThenMileageAndTheRateIsThatOfTheOrderedFile) {
    std::vector<std::string> sorted = {fileOrder[4], fileOrder[3], fileOrder[2], fileOrder[5], fileOrder[0], fileOrder[1]};
    for (const ReadingsWanted wanted : {ReadingsWanted::all, ReadingsWanted::recent}) {
        const char* which = wanted == ReadingsWanted::all ? "all" : "recent";
        const std::vector<Reading> readings = readingsOf(fileOrder, wanted);
        EXPECT_EQ(readings, inDayOrder) << which;
        const DrivingRate rate = drivingRate(readings, today);
        const DrivingRate ordered = drivingRate(readingsOf(sorted, wanted), today);
        EXPECT_TRUE(rate.known) << which;
        EXPECT_EQ(rate.milesPerDay, ordered.milesPerDay) << which;
        EXPECT_EQ(rate.latest, (Reading{dayNumber({2026, 11, 20}), 16000})) << which;
        EXPECT_EQ(rate.basis(), ordered.basis()) << which;
        EXPECT_EQ(estimatedDate(rate, 30000), estimatedDate(ordered, 30000)) << which;
    }
}

}  // namespace
}  // namespace kelvoran
