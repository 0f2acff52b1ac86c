// F2 while the services of this run are not all in the history yet: those of
// the current F5 visit, and those a history that refused them still waits
// for, stand with the file's, newest first, each once.
#include <gtest/gtest.h>

#include <cerrno>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::HostCall;
using testing::rowWith;

const std::string header = std::string(historyHeader) + "\r\n";
const std::string damaged = "Date,Fuel\r\n12-25-2026,40\r\n";

std::string serviceLine(int item, int mileage) {
    return "1990-03-05T11:00:00,FORDTAUR.90,FORD,TAURUS,1990,service," + std::to_string(item) + ",Part," +
           std::to_string(mileage) + ",03-01-1990,Shop,12.5000\r\n";
}

// A history that takes services and yet reports the append failed, as when
// the sync after the write fails.
class LandingHost : public testing::FakeHostFiles {
public:
    using FakeHostFiles::FakeHostFiles;
    int landButFail = 0;  // the appends of services still to be taken so
    int appendRecords(const std::string& name, std::string_view firstLine, std::string_view records) override {
        const int error = FakeHostFiles::appendRecords(name, firstLine, records);
        if (error != 0 || landButFail == 0 || records.find(",service,") == std::string_view::npos) return error;
        --landButFail;
        return EIO;
    }
};

// One run on the status screen of the Ford, current mileage 1500, with its own host.
class F2Run {
public:
    explicit F2Run(const std::string& history = "") {
        backend.keysAfterRender = true;
        testing::writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
        testing::writeFile(testing::carFile, testing::carFileBytes(900));
        if (!history.empty()) testing::writeFile(historyFileName, history);
        press({" ", keys::enter});
        backend.type("1500");
        backend.press(keys::enter);
    }
    void press(std::initializer_list<std::string> keyTexts) {
        for (const auto& key : keyTexts) backend.press(key);
    }
    void toOilChange() { press({keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down}); }
    // The form of the highlighted item: the service at mileage, today, at place.
    void form(const std::string& mileage, const std::string& place) {
        backend.press(keys::enter);
        backend.type(mileage);
        backend.press(keys::enter);
        backend.press(keys::enter);
        backend.type(place);
        backend.press(keys::enter);
    }
    void go() {
        try {
            runProgram(program);
        } catch (const KeysExhausted&) {
        }
    }
    std::string row(int r) const { return backend.rowText(r); }

    testing::DataDirectory directory;
    MemoryBackend backend;
    Console console{backend};
    LandingHost host{backend};
    ProgramContext program{console, host, PrinterSettings{testing::printerFile}};
};

const std::string at1500 = rowWith({{12, "03-05-1990"}, {27, "1500"}, {37, "100"}, {43, "Caf\x82"}, {68, "$0.00"}});
const std::string at1400 = rowWith({{12, "03-05-1990"}, {27, "1400"}, {43, "Joe's"}, {68, "$0.00"}});

TEST(ItemHistoryPending, TheServicesOfThisVisitStandAboveTheFilesNewestFirst) {
    // Item 7's service between is not item 6's: the miles since run over item 6's alone.
    F2Run run(header + serviceLine(6, 1000) + serviceLine(7, 1200));
    run.toOilChange();
    run.form("1300", "Joe's");
    run.form("", "Caf\x82");
    run.press({keys::f2});
    run.go();
    EXPECT_EQ(run.row(1), rowWith({{33, "Service History"}}));
    EXPECT_EQ(run.row(6), rowWith({{12, "03-05-1990"}, {27, "1500"}, {37, "200"}, {43, "Caf\x82"}, {68, "$0.00"}}));
    EXPECT_EQ(run.row(7), rowWith({{12, "03-05-1990"}, {27, "1300"}, {37, "300"}, {43, "Joe's"}, {68, "$0.00"}}));
    EXPECT_EQ(run.row(8), rowWith({{12, "03-01-1990"}, {27, "1000"}, {43, "Shop"}, {67, "$12.50"}}));
    for (int r = 9; r <= 23; ++r) EXPECT_EQ(run.row(r), rowWith({})) << r;
}

// When the history's trouble is told, once a run: a key goes on.
enum class Notice { none, afterReading, onLeavingF5 };

// A service of item 6 at 1400 on a first F5 visit, and one at 1500 on a second
// that is still open: the first reached the history, or waits for it.
TEST(ItemHistoryPending, EveryServiceOfTheRunStandsOnceWhereverItWaits) {
    const std::string olderNotShown = "Older services not shown: HISTORY.CSV: damaged: its first line is not the header";
    struct Case {
        const char* name;
        std::string history;     // the file before the run
        int errnoValue = 0;      // every append fails so
        int landButFail = 0;     // appends of services taken and yet reported failed
        Notice notice = Notice::none;
        std::string row23;
    };
    const Case cases[] = {
        {"the history took it", "", 0, 0, Notice::none, rowWith({})},
        {"the history cannot be written and is not there", "", EROFS, 0, Notice::afterReading, rowWith({})},
        {"the history took it though it reported a failure", "", 0, 1, Notice::onLeavingF5, rowWith({})},
        {"the history is damaged", damaged, 0, 0, Notice::afterReading, rowWith({{1, olderNotShown}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F2Run run(c.history);
        if (c.errnoValue != 0) run.host.failOn(HostCall::appendRecords, c.errnoValue);
        run.host.landButFail = c.landButFail;
        if (c.notice == Notice::afterReading) run.press({" "});
        run.toOilChange();
        run.form("1400", "Joe's");
        run.press({keys::escape});
        if (c.notice == Notice::onLeavingF5) run.press({" "});
        run.toOilChange();
        run.form("", "Caf\x82");
        run.press({keys::f2});
        run.go();
        EXPECT_EQ(run.row(1), rowWith({{33, "Service History"}}));
        EXPECT_EQ(run.row(6), at1500);
        EXPECT_EQ(run.row(7), at1400);
        for (int r = 8; r <= 22; ++r) EXPECT_EQ(run.row(r), rowWith({})) << r;
        EXPECT_EQ(run.row(23), c.row23);
    }
}

TEST(ItemHistoryPending, TheSameServiceRecordedTwiceStandsTwice) {
    // Within one second the two records are alike in every field; both were recorded.
    F2Run run;
    run.toOilChange();
    run.form("1400", "Joe's");
    run.press({keys::escape});
    run.toOilChange();
    run.form("1400", "Joe's");
    run.press({keys::f2});
    run.go();
    EXPECT_EQ(run.row(6), rowWith({{12, "03-05-1990"}, {27, "1400"}, {39, "0"}, {43, "Joe's"}, {68, "$0.00"}}));
    EXPECT_EQ(run.row(7), at1400);
    EXPECT_EQ(run.row(8), rowWith({}));
}

TEST(ItemHistoryPending, ADamagedHistoryWithNothingOfTheItemWaitingSaysSoAsBefore) {
    // Item 7's service waits; item 6 has none.
    F2Run run(damaged);
    run.press({" ", keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down, keys::down});
    run.form("1400", "Joe's");
    run.press({keys::up, keys::f2});
    run.go();
    EXPECT_EQ(run.row(12), rowWith({{13, "HISTORY.CSV: damaged: its first line is not the header"}}));
    EXPECT_EQ(run.row(13), rowWith({{16, "The history cannot be shown; it is left as it is."}}));
    for (int r : {6, 7, 11, 14, 22, 23}) EXPECT_EQ(run.row(r), rowWith({})) << r;
}

}  // namespace
}  // namespace kelvoran
