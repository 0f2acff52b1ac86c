// The records that count: a car's records end at an added or deleted record of
// its file, a void cancels the one record it names, and every visit of one
// selection sees the same records.
#include "files/current_records.hpp"

#include "files/car_readings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

using testing::writeFile;

const std::string header = std::string(historyHeader) + "\r\n";

// A record of the Ford's file (or another's) as the history holds it; its Recorded tells it apart.
std::string line(const std::string& recorded, const std::string& event, const std::string& item = "",
                 const std::string& mileage = "", const std::string& date = "", const std::string& carFile = "FORDTAUR.90") {
    const std::string cost = event == "service" ? "12.5000" : "";
    return recorded + "," + carFile + ",FORD,TAURUS,1990," + event + "," + item + "," + (item.empty() ? "" : "Oil") +
           "," + mileage + "," + date + ",," + cost + "\r\n";
}

// The old Ford read at 150000 and serviced, deleted; a new Ford of the same
// file added at 900, read at 19000 by a slip of the finger and voided, read
// at 1000, its oil changed twice at one moment on two items, one voided; the
// Saab's reading, and its void of a record that is the Ford's Recorded.
const std::string history =
    header + line("T01", "odometer", "", "150000") + line("T02", "service", "6", "150000") + line("T03", "deleted") +
    line("T04", "added", "", "900") + line("T05", "odometer", "", "19000") + line("T06", "void", "", "19000", "T05") +
    line("T07", "odometer", "", "1000") + line("T08", "service", "6", "1000") + line("T08", "service", "7", "1000") +
    line("T09", "void", "7", "1000", "T08") + line("T10", "odometer", "", "1600", "", "SAAB900_.79") +
    line("T11", "void", "", "1000", "T07", "SAAB900_.79");

std::vector<std::string> recordedOf(const CountingRecords& records, HostFiles& files, std::string_view event = {}) {
    std::vector<std::string> seen;
    records.visit(files, [&](const HistoryRecord& record, std::string_view) {
        seen.push_back(record.recorded + " " + record.event + (record.item.empty() ? "" : " " + record.item));
    }, event);
    return seen;
}

class CountingRecordsTest : public ::testing::Test {
protected:
    CountingRecordsTest() { writeFile("HISTORY.CSV", history); }
    testing::DataDirectory directory;
    testing::FakeHostFiles files;
};

TEST_F(CountingRecordsTest, ACarsRecordsStartAtItsLastAddedOrDeletedRecordAndVoidedOnesArePassedOver) {
    const CountingRecords ford = CountingRecords::ofCars(files, {"FORDTAUR.90"});
    EXPECT_EQ(recordedOf(ford, files),
              (std::vector<std::string>{"T04 added", "T06 void", "T07 odometer", "T08 service 6", "T09 void 7"}));
    EXPECT_EQ(recordedOf(ford, files, historyEvent::odometer), (std::vector<std::string>{"T07 odometer"}));
    // Several cars in one pair of passes; a car file is compared exactly.
    EXPECT_EQ(recordedOf(CountingRecords::ofCars(files, {"FORDTAUR.90", "SAAB900_.79", "fordtaur.90"}), files,
                         historyEvent::odometer),
              (std::vector<std::string>{"T07 odometer", "T10 odometer"}));
    // Every car: the deleted Ford's records too, still without the voided ones.
    EXPECT_EQ(recordedOf(CountingRecords::everyCar(files), files),
              (std::vector<std::string>{"T01 odometer", "T02 service 6", "T03 deleted", "T04 added", "T06 void",
                                        "T07 odometer", "T08 service 6", "T09 void 7", "T10 odometer", "T11 void"}));
    // A car whose last record is its deletion has no readings.
    writeFile("HISTORY.CSV", history + line("T12", "deleted"));
    EXPECT_EQ(recordedOf(CountingRecords::ofCars(files, {"FORDTAUR.90"}), files), (std::vector<std::string>{"T12 deleted"}));
}

// Lines are passed over by their car file and event as they stand; where a
// quoted field comes before those, the line is read whole and counts the same.
TEST_F(CountingRecordsTest, QuotedFieldsBeforeTheEventChangeNothing) {
    const std::string make = ",\"FORD, INC\",";
    std::string quoted = history;
    for (std::size_t at = 0; (at = quoted.find(",FORD,", at)) != std::string::npos; at += make.size())
        quoted.replace(at, 6, make);
    writeFile("HISTORY.CSV", quoted);
    EXPECT_EQ(recordedOf(CountingRecords::ofCars(files, {"FORDTAUR.90"}), files),
              (std::vector<std::string>{"T04 added", "T06 void", "T07 odometer", "T08 service 6", "T09 void 7"}));
    EXPECT_EQ(recordedOf(CountingRecords::ofCars(files, {"SAAB900_.79"}), files, historyEvent::odometer),
              (std::vector<std::string>{"T10 odometer"}));
    EXPECT_EQ(recordedOf(CountingRecords::everyCar(files), files, historyEvent::odometer),
              (std::vector<std::string>{"T01 odometer", "T07 odometer", "T10 odometer"}));
}

TEST_F(CountingRecordsTest, AVoidCancelsOnlyARecordBeforeIt) {
    // A void ahead of a record of its Recorded (typed by hand) cancels nothing;
    // a void of a start cancels no start.
    writeFile("HISTORY.CSV", header + line("T01", "void", "", "5", "T02") + line("T02", "odometer", "", "5") +
                                 line("T03", "added") + line("T04", "void", "", "", "T03"));
    std::vector<std::string> readings;
    EXPECT_TRUE(readCurrentRecords(files, "FORDTAUR.90", [&](const HistoryRecord& record, std::string_view) {
        readings.push_back(record.recorded + " " + record.event);
    }));
    EXPECT_EQ(readings, (std::vector<std::string>{"T03 added", "T04 void"}));
    EXPECT_EQ(recordedOf(CountingRecords::everyCar(files), files),
              (std::vector<std::string>{"T01 void", "T02 odometer", "T03 added", "T04 void"}));
}

TEST_F(CountingRecordsTest, RecordsAppendedAfterTheFirstPassAreNotVisited) {
    const CountingRecords ford = CountingRecords::ofCars(files, {"FORDTAUR.90"});
    // A later deletion would otherwise end the records in the middle of a visit.
    writeFile("HISTORY.CSV", history + line("T12", "deleted") + line("T13", "odometer", "", "5"));
    EXPECT_EQ(recordedOf(ford, files, historyEvent::odometer), (std::vector<std::string>{"T07 odometer"}));
}

TEST_F(CountingRecordsTest, NoHistoryIsNoRecordsAndADamagedOneIsAnError) {
    std::filesystem::remove("HISTORY.CSV");
    EXPECT_FALSE(readCurrentRecords(files, "FORDTAUR.90", [](const HistoryRecord&, std::string_view) { FAIL(); }));
    EXPECT_FALSE(CountingRecords::everyCar(files).exists());
    writeFile("HISTORY.CSV", "Date,Fuel\r\n");
    EXPECT_THROW(CountingRecords::everyCar(files), HistoryError);
}

// The driving rate's readings pass over the same records, in the whole
// history and in the window of the last year alike.
TEST_F(CountingRecordsTest, TheDrivingRatesReadingsPassOverTheRecordsThatDoNotCount) {
    const auto dated = [](const std::string& day, const std::string& event, const std::string& rest) {
        return "2026-" + day + "T10:00:00,FORDTAUR.90,FORD,TAURUS,1990," + event + "," + rest + "\r\n";
    };
    writeFile("HISTORY.CSV", header + dated("01-05", "odometer", ",,150000,,,") + dated("02-01", "deleted", ",,,,,") +
                                 dated("02-02", "added", ",,900,,,") + dated("03-01", "odometer", ",,19000,,,") +
                                 dated("03-02", "void", ",,19000,2026-03-01T10:00:00,,") +
                                 dated("04-01", "odometer", ",,1200,,,"));
    for (const ReadingsWanted wanted : {ReadingsWanted::all, ReadingsWanted::recent}) {
        const auto cars = readCarReadings(files, {"FORDTAUR.90"}, wanted, {2026, 12, 31});
        std::vector<std::int32_t> mileages;
        for (const Reading& reading : cars.at("FORDTAUR.90").readings) mileages.push_back(reading.mileage);
        EXPECT_EQ(mileages, (std::vector<std::int32_t>{1200})) << (wanted == ReadingsWanted::all ? "all" : "recent");
    }
}

TEST(VoidRecord, RepeatsTheCarItemAndMileageAndNamesTheRecordByItsRecorded) {
    const HistoryRecord service{"2026-01-03T09:30:00", "FORDTAUR.90", "FORD", "TAURUS", "1990", "service",
                                "6", "Engine Oil/Filter", "8800", "01-03-2026", "Joe's", "12.5000"};
    EXPECT_EQ(historyLine(voidRecordOf(service, "2026-02-01T10:00:00")),
              "2026-02-01T10:00:00,FORDTAUR.90,FORD,TAURUS,1990,void,6,Engine Oil/Filter,8800,2026-01-03T09:30:00,,\r\n");
}

}  // namespace
}  // namespace kelvoran
