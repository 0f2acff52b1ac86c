// An end from outside (a signal, or Break in a typed line) saves what F3 or F5
// has recorded and leaving them would have saved; the half-typed entry of a
// form is never stored, a save that fails leaves the old file, and STOP saves
// nothing.
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

// One whole run on its own backend and host: the welcome screen, the car, a
// current mileage of 1500, then the steps (each one extended key or a text
// typed key by key) and the signal, if any. The prompt gets its key.
struct WholeRun {
    WholeRun(HostFiles& host, const std::vector<std::string>& steps, int signal, double signalAt = 0)
        : program(console, host) {
        backend.keysAfterRender = true;
        for (const std::string& step : std::vector<std::string>{" ", keys::enter, "1500", keys::enter})
            keys::isExtended(step) ? backend.press(step) : backend.type(step);
        for (const std::string& step : steps) keys::isExtended(step) ? backend.press(step) : backend.type(step);
        if (signal != 0) backend.sendSignal(signal, signalAt);
        backend.pressLater("k");
        status = runProgram(program);
    }
    bool shows(const std::string& line) const {
        for (int r = 1; r <= 25; ++r)
            if (backend.rowText(r).starts_with(line)) return true;
        return false;
    }

    MemoryBackend backend;
    Console console{backend};
    ProgramContext program;
    int status = -1;
};

std::vector<std::string> with(std::vector<std::string> steps, const std::vector<std::string>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

const std::vector<std::string> firstForm = {keys::f5, keys::enter, "1400", keys::enter, "01-15-1994",
                                            keys::enter, "Garage", keys::enter};
// The second item's form, cut short by Break in its place.
const std::vector<std::string> secondFormBroken = {keys::down, keys::enter, "1300", keys::enter, "02-02-1990",
                                                   keys::enter, "Gar", keys::ctrlC};

class RecordedWork : public testing::OnStatusScreen {
protected:
    // Numbers without the blanks this program writes: every save shows.
    const std::string handMade = carFileWith({{lineOf(1, 1), "30000"}});
    // Item 1 serviced at 1400 miles on 01-15-1994 at the garage, as F5 saves it.
    const std::string firstFormSaved =
        carFileWith({{lineOf(1, 2), "01-15-1994"}, {lineOf(1, 3), " 1400 "}, {lineOf(1, 4), "Garage"}});
    // The history holds the reading typed on the way in, and what was saved.
    const std::vector<std::string> untouched = {testing::carFile, "HISTORY.CSV", "KELVORAN.CFG"};
    static bool serviceRecorded() { return readFile("HISTORY.CSV").find(",service,1,Air Filter,1400,") != std::string::npos; }

    RecordedWork() { writeFile(testing::carFile, handMade); }
};

TEST_F(RecordedWork, AnEndFromOutsideSavesWhatLeavingWouldHaveSaved) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // from the status screen
        int signal;                      // 0: the steps end the run with Break
        int status;
        std::string carFile;             // afterwards
    } cases[] = {
        {"SIGHUP on the F5 selection after a form", firstForm, SIGHUP, 129, firstFormSaved},
        {"SIGINT on the F5 selection after a form", firstForm, SIGINT, 130, firstFormSaved},
        {"SIGTERM in the F3 grid after an edit", {keys::f3, keys::enter, keys::ctrlY, "9000", keys::enter}, SIGTERM,
         143, carFileWith({{lineOf(1, 1), " 9000 "}})},
        // Leaving writes the file once a cell was opened, even when its edit was abandoned.
        {"SIGQUIT in the F3 grid after an abandoned edit", {keys::f3, keys::enter, "9", keys::escape}, SIGQUIT, 131,
         testing::carFileBytes(900)},
        {"Break in a second form after a completed first", with(firstForm, secondFormBroken), 0, 0, firstFormSaved},
        {"Break in a first form", {keys::f5, keys::enter, "1400", keys::enter, "01-1", keys::ctrlC}, 0, 0, handMade},
        {"SIGHUP in a first form", {keys::f5, keys::enter, "1400", keys::enter, "01-15-1994", keys::enter, "Gar"},
         SIGHUP, 129, handMade},
        {"SIGTERM in the first F3 field", {keys::f3, keys::enter, keys::ctrlY, "9000"}, SIGTERM, 143, handMade},
        {"SIGHUP on the F5 selection before any form", {keys::f5, keys::down}, SIGHUP, 129, handMade},
        {"SIGTERM after F5 was left", with(firstForm, {keys::escape}), SIGTERM, 143, firstFormSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(testing::carFile, handMade);
        std::filesystem::remove("HISTORY.CSV");
        const WholeRun ended(systemHostFiles(), c.steps, c.signal);
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(readFile(testing::carFile), c.carFile);
        EXPECT_EQ(files(), untouched);
        // The save at the end appends the services as leaving F5 does, after the car file.
        EXPECT_EQ(serviceRecorded(), c.carFile == firstFormSaved);
        EXPECT_EQ(ended.shows("Hit any key to return to system"), c.signal == 0)
            << "Break ends through the prompt, a signal at once";
    }
}

// The form stores its three entries together: Break in the place of the second
// form leaves its item as it was, in memory as in the file.
TEST_F(RecordedWork, ACutShortFormStoresNoneOfItsEntries) {
    const WholeRun ended(systemHostFiles(), with(firstForm, secondFormBroken), 0);
    EXPECT_EQ(ended.status, 0);
    EXPECT_TRUE(ended.shows("*Break*"));
    const MaintenanceItem& second = ended.program.state.item(2);
    EXPECT_EQ(second.lastDate, "");
    EXPECT_EQ(second.lastMileage, 900);
    EXPECT_EQ(second.place, "");
    EXPECT_EQ(readFile(testing::carFile), firstFormSaved);
}

// The end goes on as it would have without the save: its status, its prompt,
// and the old file whole, with no temporary file left.
TEST_F(RecordedWork, ASaveThatFailsAtTheEndLeavesTheOldFile) {
    struct Case {
        const char* name;
        testing::HostCall call;
        int errnoValue;
        int signal;
        int status;
    } cases[] = {
        {"rename refused, SIGHUP", testing::HostCall::rename, EIO, SIGHUP, 129},
        {"disk full, SIGTERM", testing::HostCall::write, ENOSPC, SIGTERM, 143},
        {"no temporary file, Break", testing::HostCall::createTemporary, EACCES, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(testing::carFile, handMade);
        testing::FakeHostFiles failing;
        failing.failOn(c.call, c.errnoValue);
        const WholeRun ended(failing, c.signal != 0 ? firstForm : with(firstForm, secondFormBroken), c.signal);
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(ended.shows("Hit any key to return to system"), c.signal == 0);
        EXPECT_EQ(readFile(testing::carFile), handMade);
        // The history, where a failing write let it be made, holds no service.
        std::vector<std::string> besideHistory = files();
        std::erase(besideHistory, "HISTORY.CSV");
        EXPECT_EQ(besideHistory, (std::vector<std::string>{testing::carFile, "KELVORAN.CFG"}));
        EXPECT_FALSE(serviceRecorded());
    }
}

// A save that fails on leaving F5 stops the program; neither the stop nor a
// signal at its prompt saves again (here a second try would succeed).
TEST_F(RecordedWork, AnErrorStopSavesNothing) {
    for (const int signal : {0, SIGHUP}) {
        SCOPED_TRACE(signal);
        writeFile(testing::carFile, handMade);
        testing::FakeHostFiles failing;
        failing.failOnce(testing::HostCall::rename, EIO);
        const WholeRun ended(failing, with(firstForm, {keys::escape}), signal, 1e9);
        EXPECT_EQ(ended.status, signal == 0 ? 1 : 128 + signal);
        EXPECT_TRUE(ended.shows("STOP in module KELVORAN"));
        EXPECT_TRUE(ended.program.state.scheduleUnsaved) << "the form was never saved";
        EXPECT_EQ(readFile(testing::carFile), handMade);
    }
}

}  // namespace
}  // namespace kelvoran
