// kelvoran history and export --history: what they print and the exit status
// a script relies on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "files/data_lock.hpp"
#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::fordOil;
using testing::fordReading;
using testing::goneCar;
using testing::saabReading;
using testing::writeFile;

// Runs the commands against a small history and compares their whole output, exit status and the
// bytes left in HISTORY.CSV. The fixture's records are the base; a test appends its own lines by
// writing the file again, then reads it through the table, the CSV forms, due or the overdue
// report. Expected CSV output is put together from the same record strings that went into the
// file, so it shows both which records count and that their bytes are unchanged. The void tests go
// on from the file the command itself has written.
const std::string& header = testing::historyHeaderLine;

class HistoryCommands : public testing::CarsWithHistory {
protected:
    // Reads the file anew at each call, so a copy taken before a run can be compared with the
    // bytes after it.
    static std::string history() { return testing::readFile("HISTORY.CSV"); }
};

// The Ford of the fixture deleted after 150000 miles, and a Ford of the same
// file added at 900 in its place.
const std::string oldFordRead = "2026-01-06T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,150000,01-06-2026,,\r\n";
const std::string oldFordGone = "2026-01-07T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,deleted,,,,01-07-2026,,\r\n";
// The same file name, make, model and year as the deleted car: the deleted and added events are
// what tell the two cars apart.
const std::string newFord = "2026-01-08T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,added,,,900,01-08-2026,,\r\n";

TEST_F(HistoryCommands, TheTableIsAlignedUtf8WithLfAndTheCsvIsTheFilesOwnLines) {
    const testing::Outcome table = run({"history", "--car", "1"});
    EXPECT_EQ(table.status, 0);
    // The é is two bytes but one column: "Café, Main St" is 13 wide, then come two spaces and the
    // 7 of 12.5000, which ends under the t of Cost. The odometer row stops at its date, without
    // trailing blanks.
    EXPECT_EQ(table.out,
              "Recorded             Car file     Event     Item  Part name          Mileage  Date        Place             Cost\n"
              "2026-01-02T08:00:00  FORDTAUR.90  odometer                              9000  01-02-2026\n"
              "2026-01-03T09:30:00  FORDTAUR.90  service      6  Engine Oil/Filter     8800  01-03-2026  Caf\xC3\xA9, Main St  12.5000\n");
    // Without --car the records of a car no longer in the directory are printed as well.
    EXPECT_EQ(run({"history", "--csv"}).out, header + fordReading + fordOil + saabReading + goneCar);
    EXPECT_EQ(run({"history", "--item", "6", "--csv"}).out, header + fordOil);
    EXPECT_EQ(run({"export", "--history", "--car", "2"}).out, header + saabReading);
}

// The new car has the old one's number and file name, so a reader that matched by file name alone
// would count 150000 miles for it.
TEST_F(HistoryCommands, ACarAddedUnderADeletedCarsFileStartsWithNoneOfItsRecords) {
    writeFile("HISTORY.CSV", history() + oldFordRead + oldFordGone + newFord);
    // The fixture's own Ford records go too, as they also stand before the deletion.
    EXPECT_EQ(run({"history", "--car", "1", "--csv"}).out, header + newFord);
    // Without --car nothing is held back: both cars' lines stay in the output.
    EXPECT_EQ(run({"history", "--csv"}).out, header + fordReading + fordOil + saabReading + goneCar + oldFordRead +
                                                 oldFordGone + newFord);
    // At its own last known mileage, not at the old car's 150000.
    const testing::Outcome due = run({"due", "--car", "1"});
    EXPECT_EQ(due.status, 0);
    EXPECT_EQ(due.out, "Nothing is overdue.\n");
    // The report without --mileage has to equal the one at 900, the mileage of the added event.
    EXPECT_EQ(run({"report", "overdue"}).out, run({"report", "overdue", "--mileage", "900"}).out);
}

// Old records imported after newer ones: the table is by day (the Recorded
// one where the Date is none), then mileage; the CSV forms keep the file's
// lines in its order, for the scripts that read it as the file.
TEST_F(HistoryCommands, TheTableIsInDateOrderAndTheCsvInTheFilesOrder) {
    // Recorded last but dated 2019, so the table puts it first while the CSV keeps it near the
    // end.
    const std::string oldOil =
        "2026-01-09T10:00:00,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,3000,06-15-2019,imported,12.5000\r\n";
    // Shares its day, 01-02-2026, with the fixture's reading of 9000, so the mileage decides: 8000
    // comes first although it is later in the file. The day still goes before the mileage, as the
    // service at 8800 on 01-03 follows the reading of 9000.
    const std::string oldReading = "2026-01-09T10:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,8000,01-02-2026,imported,\r\n";
    writeFile("HISTORY.CSV", history() + oldOil + oldReading);
    EXPECT_EQ(run({"history", "--car", "1"}).out,
              "Recorded             Car file     Event     Item  Part name          Mileage  Date        Place             Cost\n"
              "2026-01-09T10:00:00  FORDTAUR.90  service      6  Engine Oil/Filter     3000  06-15-2019  imported       12.5000\n"
              "2026-01-09T10:00:00  FORDTAUR.90  odometer                              8000  01-02-2026  imported\n"
              "2026-01-02T08:00:00  FORDTAUR.90  odometer                              9000  01-02-2026\n"
              "2026-01-03T09:30:00  FORDTAUR.90  service      6  Engine Oil/Filter     8800  01-03-2026  Caf\xC3\xA9, Main St  12.5000\n");
    EXPECT_EQ(run({"history", "--csv"}).out, header + fordReading + fordOil + saabReading + goneCar + oldOil + oldReading);
    EXPECT_EQ(run({"export", "--history", "--car", "1"}).out, header + fordReading + fordOil + oldOil + oldReading);
}

// A history out of order and larger than the table holds at once is printed
// in passes: each day and mileage once, alike ones in the file's order, one
// with more lines than are held at once among them.
TEST_F(HistoryCommands, ALargeHistoryOutOfOrderIsPrintedInDateOrder) {
    // 6000 days of two records and 10000 more on day 4000 make 22000 records, 10002 of them alike
    // in day and mileage.
    constexpr int days = 6000, crowded = 4000, crowd = 10000;
    // The mileage rises with the day, so both sort keys agree: day 0 is 01-01-1950 at 1000 miles,
    // day 4000 is at 5000. The Recorded time is the same throughout and cannot help the order. The
    // place is the label by which a line is known again in the output.
    const auto record = [](int day, const std::string& place) {
        return "2026-01-09T10:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,," + std::to_string(1000 + day) + "," +
               dateText(dateOfDay(dayNumber({1950, 1, 1}) + day)) + "," + place + ",\r\n";
    };
    std::string bytes = header;
    // The days go in backwards, the worst order for the table, but a stands before b within a day,
    // so a sort that turned alike records round would show.
    for (int day = days - 1; day >= 0; --day)
        bytes += record(day, std::to_string(day) + "a") + record(day, std::to_string(day) + "b");
    // These come after all the days, far from 4000a and 4000b, with which they must be brought
    // together.
    for (int i = 0; i < crowd; ++i) bytes += record(crowded, std::to_string(crowded) + "c" + std::to_string(i));
    writeFile("HISTORY.CSV", bytes);
    std::vector<std::string> expected;
    for (int day = 0; day < days; ++day) {
        expected.push_back(std::to_string(day) + "a");
        expected.push_back(std::to_string(day) + "b");
        // The crowd follows a and b of its day, since it was written later in the file.
        if (day == crowded)
            for (int i = 0; i < crowd; ++i) expected.push_back(std::to_string(crowded) + "c" + std::to_string(i));
    }
    const testing::Outcome table = run({"history", "--car", "1"});
    EXPECT_EQ(table.status, 0);
    std::vector<std::string> places;
    // Starts behind the heading line.
    std::size_t start = table.out.find('\n') + 1;
    for (std::size_t end; (end = table.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = table.out.substr(start, end - start);
        // An empty cost leaves no trailing blanks and the labels hold no space, so the text after
        // the last space is the place.
        places.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    EXPECT_EQ(places.size(), expected.size());
    EXPECT_TRUE(places == expected);
}

// A probe's record: an xterm title and a screen clear, with a tab, DEL, a C1
// control and a byte that is not UTF-8.
const std::string hostileService =
    "2026-01-06T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,service,6,\x1B[2J,8800,01-06-2026,"
    "\x1B]0;owned\x07\t\x7F\xC2\x9B\xFF,1.0000\r\n";

TEST_F(HistoryCommands, TheTableShowsControlCharactersAsGlyphsAndTheCsvKeepsThem) {
    writeFile("HISTORY.CSV", history() + hostileService);
    const testing::Outcome table = run({"history", "--car", "1", "--item", "6"});
    // ESC, BEL and tab become an arrow, a bullet and a circle; DEL, the two-byte C1 control and
    // the stray byte become one question mark each. Each takes one column, so the cost stays
    // aligned.
    EXPECT_EQ(table.out,
              "Recorded             Car file     Event    Item  Part name          Mileage  Date        Place              Cost\n"
              "2026-01-03T09:30:00  FORDTAUR.90  service     6  Engine Oil/Filter     8800  01-03-2026  Caf\xC3\xA9, Main St   12.5000\n"
              "2026-01-06T08:00:00  FORDTAUR.90  service     6  \u2190[2J                  8800  01-06-2026  \u2190]0;owned\u2022\u25CB???   1.0000\n");
    // The cast matters where char is signed: the bytes of the UTF-8 glyphs would be negative there
    // and count as control characters.
    EXPECT_EQ(std::count_if(table.out.begin(), table.out.end(), [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; }), 0);
    EXPECT_EQ(run({"history", "--item", "6", "--csv"}).out, header + fordOil + hostileService);
}

// A void is a record of its own that holds the cancelled record's time in its Date field. Nothing
// already in the file is changed.
TEST_F(HistoryCommands, AVoidIsAppendedAndTheRecordItCancelsNoLongerCounts) {
    const std::string before = history();
    const testing::Outcome voided = run({"history", "--car", "1", "--void", "2026-01-02T08:00:00"});
    EXPECT_EQ(voided.status, 0);
    EXPECT_EQ(voided.out + voided.err, "");
    const std::string after = history();
    ASSERT_TRUE(after.starts_with(before));
    const std::string voidLine = after.substr(before.size());
    // The void's own time comes from the clock, so only its form is checked; 9000 is copied from
    // the cancelled reading.
    EXPECT_TRUE(std::regex_match(
        voidLine, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,FORDTAUR.90,FORD,TAURUS,1990,void,,,9000,2026-01-02T08:00:00,,\r\n")))
        << voidLine;
    // The reading is passed over and the void shown, by every reader.
    EXPECT_EQ(run({"history", "--car", "1", "--csv"}).out, header + fordOil + voidLine);
    EXPECT_EQ(run({"export", "--history"}).out, header + fordOil + saabReading + goneCar + voidLine);
    EXPECT_EQ(run({"due", "--car", "1"}).status, 0);  // at the last known 900, not 9000
    // A service of an item, named with --item among others recorded at its moment.
    const std::string brakes = "2026-01-03T09:30:00,FORDTAUR.90,FORD,TAURUS,1990,service,14,Brake fluid,8800,01-03-2026,,9.0000\r\n";
    // The brake fluid service has the same Recorded time as the fixture's oil change, so the time
    // alone no longer names one record.
    writeFile("HISTORY.CSV", history() + brakes);
    EXPECT_EQ(run({"history", "--car", "1", "--void", "2026-01-03T09:30:00"}).err,
              "kelvoran: car 1 (FORDTAUR.90) has 2 records recorded at '2026-01-03T09:30:00' (item 6, item 14): "
              "choose one with --item K\n");
    const std::string withBrakes = history();
    EXPECT_EQ(run({"history", "--car", "1", "--item", "14", "--void", "2026-01-03T09:30:00"}).status, 0);
    const std::string brakesVoid = history().substr(withBrakes.size());
    EXPECT_TRUE(brakesVoid.ends_with(",FORDTAUR.90,FORD,TAURUS,1990,void,14,Brake fluid,8800,2026-01-03T09:30:00,,\r\n"))
        << brakesVoid;
    // With the service cancelled, its void is all that is left under item 14; the oil change of
    // the same moment is untouched.
    EXPECT_EQ(run({"history", "--car", "1", "--item", "14", "--csv"}).out, header + brakesVoid);
    EXPECT_EQ(run({"history", "--car", "1", "--item", "6", "--csv"}).out, header + fordOil);
}

TEST_F(HistoryCommands, AVoidOfNoRecordThatCountsOrWhileTheDataIsInUseIsRefused) {
    // Makes the reading void first, so that the case below can ask for it a second time.
    ASSERT_EQ(run({"history", "--car", "1", "--void", "2026-01-02T08:00:00"}).status, 0);
    const std::string before = history();
    const std::string none = "kelvoran: car 1 (FORDTAUR.90) has no service or odometer reading recorded at ";
    // The c_str() pointers point into temporary strings, which live until the end of this whole
    // call. Status 2 is for wrong arguments, an item number out of range among them; 1 is for a
    // request that is well formed but cannot be met.
    testing::expectStatuses({
        {{"history", "--void", "2026-01-03T09:30:00"}, 2, "Usage"},
        {{"history", "--car", "1", "--csv", "--void", "2026-01-03T09:30:00"}, 2, "Usage"},
        {{"history", "--car", "1", "--item", "18", "--void", "2026-01-03T09:30:00"}, 2,
         "kelvoran: there is no item 18 (items are 1 to 17)\n"},
        {{"history", "--car", "3", "--void", "2026-01-03T09:30:00"}, 1,
         "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
        // Void already, another car's, a car's start, not as written.
        {{"history", "--car", "1", "--void", "2026-01-02T08:00:00"}, 1,
         (none + "'2026-01-02T08:00:00' that is not void (see kelvoran history --car 1)\n").c_str()},
        {{"history", "--car", "1", "--void", "2026-01-04T10:00:00"}, 1,
         (none + "'2026-01-04T10:00:00' that is not void (see kelvoran history --car 1)\n").c_str()},
        {{"history", "--car", "2", "--void", "2026-01-05T11:00:00"}, 1,
         "kelvoran: car 2 (SAAB900_.79) has no service or odometer reading recorded at '2026-01-05T11:00:00' that is "
         "not void (see kelvoran history --car 2)\n"},
        {{"history", "--car", "1", "--void", "2026-01-03 09:30:00"}, 1,
         (none + "'2026-01-03 09:30:00' that is not void (see kelvoran history --car 1)\n").c_str()},
        {{"history", "--car", "1", "--item", "7", "--void", "2026-01-03T09:30:00"}, 1,
         "kelvoran: car 1 (FORDTAUR.90) has no service of item 7 recorded at '2026-01-03T09:30:00' that is not void "
         "(see kelvoran history --car 1)\n"},
    });
    // A screen program holds the data: the usual refusal, and nothing written.
    const DataLock screenProgram;
    // The lock is held to the end of the test, so the reading command below runs under it too. The
    // process named is the holder, which is this test itself.
    const testing::Outcome busy = run({"history", "--car", "1", "--void", "2026-01-03T09:30:00"});
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.err, "kelvoran: the data in " + std::filesystem::current_path().string() +
                            " is in use by another kelvoran (process " + std::to_string(::getpid()) + ")\n");
    EXPECT_EQ(history(), before);
    // Reading never waits on it.
    EXPECT_EQ(run({"history", "--car", "1", "--csv"}).status, 0);
}

TEST_F(HistoryCommands, ExitStatuses) {
    testing::expectStatuses({
        {{"history"}, 0, ""},
        {{"history", "--item", "18"}, 2, "kelvoran: there is no item 18 (items are 1 to 17)\n"},
        {{"history", "--car", "0"}, 1, "kelvoran: there is no car 0 in the directory (it lists 2)\n"},
        {{"export", "--history", "--item", "1"}, 2, "Usage"},
    });
}

// A damaged file and an absent one are kept apart: the first is an error, the second a history
// with no records.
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
    // Asking for the history must not create the file.
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG", "SAAB900_.79"}));  // none written
}

}  // namespace
}  // namespace kelvoran
