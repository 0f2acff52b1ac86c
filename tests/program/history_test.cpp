// The history as the program keeps it: each event once what it tells of is
// saved, nothing for a save that failed, and a history that cannot be written
// or read stops nothing, is told once and is never overwritten.
#include <gtest/gtest.h>

#include <cerrno>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::HostCall;
using testing::rowWith;

// Drives the whole program with scripted keys and a fake host, then compares HISTORY.CSV, the car
// file, the screen and the records still held in memory. An odometer reading is recorded as soon
// as it is taken; services stay unsaved until Escape leaves F5 and the car file is written. The
// keys are queued before the run and used in order, so a notice needs its key at the place where
// it appears.
const std::string header = std::string(historyHeader) + "\r\n";
const std::string odometer1500 = "1990-03-05T12:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,1500,03-05-1990,,\r\n";

class History : public testing::OnStatusScreen {
protected:
    // The form of the highlighted item: the service at mileage, today, at place.
    void form(const std::string& mileage, const std::string& place) {
        // Enter opens the form and ends each field; the lone Enter after the mileage leaves the
        // date as offered, which is today.
        backend.press(keys::enter);
        backend.type(mileage);
        backend.press(keys::enter);
        backend.press(keys::enter);
        backend.type(place);
        backend.press(keys::enter);
    }
    // F5 on the oil change (item 6), twice serviced.
    void serviceOilChangeTwice() {
        // F5 starts on item 1, so five moves down reach item 6.
        pressAll({keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down});
        // The comma is why the place is quoted: the history line has one pair of quotes round it.
        form("1400", "\"Joe's, Main St\"");
        // An empty mileage takes the current reading, so this service is recorded at 1500.
        form("", "Caf\x82");  // code page 437: UTF-8 in the history
    }
    void serviceOilChange(const std::string& mileage, const std::string& place) {
        pressAll({keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down});
        form(mileage, place);
    }
    // The line expected for one service; place is given as it stands in the file, in UTF-8 and
    // with its quotes.
    std::string oilChange(const std::string& time, const std::string& mileage, const std::string& place) const {
        return "1990-03-05T" + time + ",FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter," + mileage +
               ",03-05-1990," + place + ",0.0000\r\n";
    }
    // Looks through the recorded frames, not just the last screen, so a notice that has since been
    // cleared is found. The test has to set recordFrames before the run, and the text must fit in
    // one row.
    bool shownAnywhere(const std::string& text) const {
        for (const auto& frame : backend.frames)
            for (int r = 1; r <= 25; ++r)
                if (frame.row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

// There is no Escape among the keys, so the run ends inside F5 with both services still pending.
TEST_F(History, ServicesStoredWhileF5RunsAreNotRecordedYet) {
    serviceOilChangeTwice();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("HISTORY.CSV"), header + odometer1500);
    EXPECT_EQ(state.history.unsavedServices().size(), 2u);
}

TEST_F(History, TheReadingAndTheServicesAreRecordedOnceTheCarFileIsSaved) {
    serviceOilChangeTwice();
    backend.press(keys::escape);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("HISTORY.CSV"),
              header + odometer1500 + oilChange("12:00:00", "1400", "\"Joe's, Main St\"") +
                  oilChange("12:00:00", "1500", "Caf\xC3\xA9"));
    EXPECT_TRUE(state.history.unsavedServices().empty());
}

TEST_F(History, AServiceWhoseCarFileCouldNotBeSavedIsNotRecorded) {
    // The save fails at the rename, so the car file keeps its old bytes; the reading was recorded
    // before that and stays.
    host.failOn(HostCall::rename, ENOSPC);
    serviceOilChange("1400", "Joe's");
    backend.press(keys::escape);
    backend.pressLater(" ");
    run();  // the error route ends the program: disk full
    EXPECT_EQ(readFile("HISTORY.CSV"), header + odometer1500);
    EXPECT_EQ(readFile(testing::carFile), testing::carFileBytes(900));
}

TEST_F(History, AHistoryThatCannotBeWrittenIsToldOnceAndTheCarFileIsSaved) {
    backend.recordFrames = true;
    host.failOn(HostCall::appendRecords, EROFS);
    // Queued before the service keys, because the failed append of the reading is the first to be
    // told.
    backend.press(" ");  // the notice after the reading
    serviceOilChange("1400", "Joe's");
    backend.press(keys::escape);
    EXPECT_EQ(run(), -1);
    // Two appends fail, after the reading and after the save, but only the first gives a beep and
    // a notice.
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_TRUE(shownAnywhere("HISTORY.CSV: Permission denied"));
    EXPECT_EQ(carFileLines().at(lineOf(6, 3)), " 1400 ");
    EXPECT_EQ(row(24).substr(0, 10), " {F1}=HELP");  // the main menu goes on
    // Done at 1400 and due every 7500 miles, the oil change is next due at 8900, which is 7400
    // from the reading of 1500.
    EXPECT_EQ(row(11), rowWith({{12, "Engine Oil/Filter"}, {38, "1400"}, {47, "8900"}, {56, "7400"}, {63, "03-05-1990"}}));
    EXPECT_FALSE(std::filesystem::exists("HISTORY.CSV"));
    // The records wait for the next append that works.
    EXPECT_EQ(state.history.waiting().size(), 2u);
}

// Here the append is refused because of the file's first line, not by the host, and the file must
// stay byte for byte.
TEST_F(History, AHistoryThatIsNotOneIsReportedAndLeftAsItIs) {
    backend.recordFrames = true;
    const std::string other = "Date,Fuel\r\n12-25-2026,40\r\n";
    writeFile("HISTORY.CSV", other);
    backend.press(" ");  // the notice after the reading
    serviceOilChange("1400", "Joe's");
    backend.press(keys::escape);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_TRUE(shownAnywhere("HISTORY.CSV: damaged: its first line is not the header"));
    EXPECT_EQ(readFile("HISTORY.CSV"), other);
    EXPECT_EQ(carFileLines().at(lineOf(6, 3)), " 1400 ");
}

class Readings : public testing::ProgramFixture {};

// The last reading is the history's 1500, not the car file's 900. So 800, raised to 900, still
// differs from it and is recorded as 900.
TEST_F(Readings, OnlyAReadingThatDiffersFromTheLastOneIsRecorded) {
    const struct {
        const char* typed;
        bool recorded;
    } cases[] = {{"", false}, {"1500", false}, {"1600", true}, {"800", true}};  // 800 below 900: taken as 900
    for (const auto& c : cases) {
        // Each case has its own directory, screen and program, so no reading of one case becomes
        // the last reading of the next.
        testing::DataDirectory fresh;
        haveCars({{"FORD", "TAURUS", "1990"}});
        writeFile("HISTORY.CSV", header + odometer1500);
        MemoryBackend runBackend;
        Console runConsole{runBackend};
        ProgramContext runProgramContext{runConsole, host};
        runBackend.press(" ");
        runBackend.press(keys::enter);
        runBackend.type(c.typed);
        runBackend.press(keys::enter);
        try {
            runProgram(runProgramContext);
        } catch (const KeysExhausted&) {
        }
        const std::string reading = std::string(c.typed) == "800" ? "900" : c.typed;
        EXPECT_EQ(readFile("HISTORY.CSV"),
                  header + odometer1500 +
                      (c.recorded ? "1990-03-05T12:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,," + reading +
                                        ",03-05-1990,,\r\n"
                                  : ""))
            << c.typed;
    }
}

TEST_F(Readings, CarsAddedAndDeletedAreRecordedAndTheEarlierRecordsStay) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    writeFile("HISTORY.CSV", header + odometer1500);
    pressAll({" ", keys::insert});
    answerForm("Honda", "Civic", "88", "900");
    // The new car is listed below the Ford, so one move down selects it for deletion.
    pressAll({keys::down, keys::del, "y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("HISTORY.CSV"),
              header + odometer1500 + "1990-03-05T12:00:00,HONDCIVI.88,HONDA,CIVIC,88,added,,,900,03-05-1990,,\r\n" +
                  "1990-03-05T12:00:00,HONDCIVI.88,HONDA,CIVIC,88,deleted,,,,03-05-1990,,\r\n");
}

TEST_F(Readings, AServiceNamesTheCarAsTheDirectoryListsIt) {
    // Texts that the file name reduces: the loaded car holds ALFAROMEO, SPIDER.
    haveCars({{"Alfa Romeo", "Spider", "1987"}});
    pressAll({" ", keys::enter});
    backend.type("1500");
    pressAll({keys::enter, keys::f5, keys::enter});
    backend.type("1400");
    // The Enters end the mileage, keep the date and leave the place empty; Escape then saves the
    // car file, without which no service would be recorded.
    pressAll({keys::enter, keys::enter, keys::enter, keys::escape});
    EXPECT_EQ(run(), -1);
    const std::string car = "1990-03-05T12:00:00,ALFASPID.87,Alfa Romeo,Spider,1987,";
    EXPECT_EQ(readFile("HISTORY.CSV"), header + car + "odometer,,,1500,03-05-1990,,\r\n" + car +
                                           "service,1,Air Filter,1400,03-05-1990,,0.0000\r\n");
}

}  // namespace
}  // namespace kelvoran
