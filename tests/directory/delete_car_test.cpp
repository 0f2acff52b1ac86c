// Deleting cars with Delete on the directory screen: Escape backs out without a
// change, and a deletion that fails part-way never leaves the directory listing
// a car whose file is gone.
#include "directory/delete_car.hpp"

#include <cerrno>

#include "support/fake_host_files.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::Car;
using testing::rowWith;
using testing::threeCars;

class DeleteCar : public testing::OnDirectoryScreen {};

class DeleteCancelled : public DeleteCar, public ::testing::WithParamInterface<std::string> {};

TEST_P(DeleteCancelled, KeepsEverything) {
    start(threeCars);
    const auto before = files();
    pressAll({keys::down, keys::del});
    backend.press(GetParam());
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(8), rowWith({{24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(attribute(7, 23), 0x71);  // the screen is drawn again from the first car
    EXPECT_EQ(files(), before);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes(threeCars));
}

INSTANTIATE_TEST_SUITE_P(Keys, DeleteCancelled, ::testing::Values("N", "n", keys::escape));

TEST_F(DeleteCar, TheDeletePromptStandsLeftOfTheHighlightedCar) {
    start(threeCars);
    pressAll({keys::down, keys::del});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(8), rowWith({{6, "Delete (Y/N)? =>"}, {24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(attribute(8, 6), 0x1F);
}

class DeleteConfirmed : public DeleteCar, public ::testing::WithParamInterface<std::string> {};

TEST_P(DeleteConfirmed, RemovesOnlyThatCarAndItsFile) {
    start(threeCars);
    const std::string golf = readFile("VW__GOLF.85");
    pressAll({keys::down, keys::del, GetParam()});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2]}));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG", "VW__GOLF.85"}));
    EXPECT_EQ(readFile("VW__GOLF.85"), golf);
    EXPECT_EQ(row(7), rowWith({{23, "FORD           TAURUS         1990"}}));
    EXPECT_EQ(row(8), rowWith({{24, "VW__           GOLF           85"}}));
    EXPECT_EQ(row(9), std::string(80, ' '));
    EXPECT_EQ(attribute(7, 23), 0x71);
}

INSTANTIATE_TEST_SUITE_P(Keys, DeleteConfirmed, ::testing::Values("Y", "y", keys::enter, "x", " ", "7"));

// Keys pressed on the way somewhere else: none of them answers the prompt.
const std::vector<std::string> noAnswers = {
    keys::up,     keys::down,     keys::left,   keys::right, keys::home,     keys::end,
    keys::pageUp, keys::pageDown, keys::insert, keys::del,   keys::f1,       keys::f5,
    keys::f10,    keys::ctrlLeft, keys::tab,    keys::extended(scan::shiftTab), keys::extended(scan::f12)};

TEST_F(DeleteCar, ACursorOrFunctionKeyOrTabLeavesThePromptWaiting) {
    start(threeCars);
    const auto before = files();
    pressAll({keys::down, keys::del});
    for (const std::string& key : noAnswers) backend.press(key);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(8), rowWith({{6, "Delete (Y/N)? =>"}, {24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes(threeCars));
    EXPECT_EQ(state.directory.count, 3);
}

// The answer after them is the one that counts, for the car the prompt stands by.
class DeleteAnsweredLater : public DeleteCar, public ::testing::WithParamInterface<std::pair<std::string, bool>> {};

TEST_P(DeleteAnsweredLater, DecidesForTheHighlightedCar) {
    const auto& [answer, deletes] = GetParam();
    start(threeCars);
    pressAll({keys::down, keys::del});
    for (const std::string& key : noAnswers) backend.press(key);
    backend.press(answer);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"),
              testing::directoryBytes(deletes ? std::vector<Car>{threeCars[0], threeCars[2]} : threeCars));
    EXPECT_EQ(row(8), rowWith({{24, deletes ? "VW__           GOLF           85" : "HONDA          CIVIC          88"}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, DeleteAnsweredLater,
                         ::testing::Values(std::pair<std::string, bool>{"N", false}, std::pair<std::string, bool>{keys::escape, false},
                                           std::pair<std::string, bool>{"Y", true}, std::pair<std::string, bool>{keys::enter, true}));

TEST_F(DeleteCar, TheLastEntryCanBeDeleted) {
    start(threeCars);
    pressAll({keys::up, keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[1]}));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "HONDCIVI.88", "KELVORAN.CFG"}));
}

TEST_F(DeleteCar, TheOnlyCarIsKept) {
    start({threeCars[0]});
    pressAll({keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0]}));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));
    EXPECT_EQ(row(7), rowWith({{23, "FORD           TAURUS         1990"}}));
}

TEST_F(DeleteCar, ACarWhoseFileIsGoneIsStillDeleted) {
    start(threeCars);
    std::filesystem::remove("HONDCIVI.88");
    pressAll({keys::down, keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2]}));
    EXPECT_EQ(row(8), rowWith({{24, "VW__           GOLF           85"}}));
}

TEST_F(DeleteCar, AFileSharedWithACarStillListedIsKept) {
    // Both entries reduce to FORDTAUR.90: the file holds the schedule of the one that stays.
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"Ford", "Taurus", "1990"}, {"HONDA", "CIVIC", "88"},
                                                       {"FORD", "TAURUS", "90"}}));
    writeFile("FORDTAUR.90", testing::carFileBytes(1250));
    writeFile("HONDCIVI.88", testing::carFileBytes(900));
    pressAll({" ", keys::del, "Y", keys::down, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({{"HONDA", "CIVIC", "88"}, {"FORD", "TAURUS", "90"}}));
    EXPECT_EQ(readFile("FORDTAUR.90"), testing::carFileBytes(1250));
    // The car that stays is chosen and loads its schedule.
    EXPECT_EQ(row(5), rowWith({{25, "Last known Mileage:  1250 "}}));
}

TEST_F(DeleteCar, DeletingFindsTheFileWhateverItsLetterCase) {
    // Entries of a directory file written by hand keep their spelling.
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"Ford", "Taurus", "1990"}, {"Honda", "Civic", "88"}}));
    writeFile("fordtaur.90", testing::carFileBytes(900));
    writeFile("HONDCIVI.88", testing::carFileBytes(900));
    pressAll({" ", keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(files(), (std::vector<std::string>{"HISTORY.CSV", "HONDCIVI.88", "KELVORAN.CFG"}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({{"Honda", "Civic", "88"}}));
}

// Every file of the data directory with its bytes.
std::vector<std::pair<std::string, std::string>> contents() {
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& name : testing::files()) all.emplace_back(name, testing::readFile(name));
    return all;
}

TEST_F(DeleteCar, EscapeAtThePromptErasesItAndChangesNoFile) {
    haveCars(threeCars);
    const auto before = contents();
    pressAll({" ", keys::down, keys::del, keys::escape});
    EXPECT_EQ(run(), -1);
    // The prompt erased in its colours; the list, the highlight on the first car, as after N.
    EXPECT_EQ(row(8), rowWith({{24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(attribute(8, 6), 0x1F);
    EXPECT_EQ(attribute(7, 23), 0x71);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(state.directory.count, 3);
}

// The program on a host whose chosen call fails with EIO; the second car is deleted.
struct FailedDeletion {
    const char* name;
    testing::HostCall failing;
    std::string directoryAfter;
    const char* file;  // the one the stop names
};
void PrintTo(const FailedDeletion& c, std::ostream* out) { *out << c.name; }

class DeletionFault : public ::testing::TestWithParam<FailedDeletion> {};

TEST_P(DeletionFault, StopsWithTheCarListedOnlyWhileItsFileIsThere) {
    const FailedDeletion& c = GetParam();
    testing::DataDirectory directory;
    testing::writeFile("KELVORAN.CFG", testing::directoryBytes(threeCars));
    for (const char* name : {"FORDTAUR.90", "HONDCIVI.88", "VW__GOLF.85"}) testing::writeFile(name, testing::carFileBytes(900));
    testing::FakeHostFiles host;
    MemoryBackend backend;
    backend.keysAfterRender = true;
    Console console(backend);
    ProgramContext program(console, host);
    for (const std::string& key : {std::string(" "), keys::down, keys::del, std::string("Y")}) backend.press(key);
    backend.pressLater("k");
    host.failOn(c.failing, EIO);
    EXPECT_EQ(runProgram(program), 1);
    EXPECT_EQ(backend.leftMessages,
              std::vector<std::string>{"kelvoran: " + std::string(c.file) + ": stopped by error 57 (Device I/O error)"});
    EXPECT_EQ(testing::readFile("KELVORAN.CFG"), c.directoryAfter);
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "HONDCIVI.88", "KELVORAN.CFG", "VW__GOLF.85"}))
        << "the deleted car's file is still there, and no temporary file";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DeletionFault,
    ::testing::Values(
        // The directory is not replaced: the car stays listed, with its file.
        FailedDeletion{"rename", testing::HostCall::rename, testing::directoryBytes(threeCars), "KELVORAN.CFG"},
        FailedDeletion{"sync", testing::HostCall::sync, testing::directoryBytes(threeCars), "KELVORAN.CFG"},
        // The directory is written: the file stays behind, unlisted.
        FailedDeletion{"remove", testing::HostCall::remove, testing::directoryBytes({threeCars[0], threeCars[2]}), "HONDCIVI.88"}),
    [](const auto& test) { return std::string(test.param.name); });

// What a stop between the directory and the removal leaves: the car unlisted,
// its file still there. Adding the car again replaces that file.
TEST_F(DeleteCar, AFileLeftUnlistedIsReplacedWhenItsCarIsAddedAgain) {
    haveCars({threeCars[0], threeCars[2]});
    writeFile("HONDCIVI.88", testing::carFileBytes(900));
    pressAll({" ", keys::insert});
    answerForm("Honda", "Civic", "88", "4000");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2], threeCars[1]}));
    EXPECT_EQ(readFile("HONDCIVI.88"), testing::carFileBytes(4000));
}

}  // namespace
}  // namespace kelvoran
