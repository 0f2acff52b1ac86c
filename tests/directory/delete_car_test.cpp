// Deleting cars with Delete on the directory screen.
#include "directory/delete_car.hpp"

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::Car;
using testing::rowWith;
using testing::threeCars;

class DeleteCar : public testing::OnDirectoryScreen {};

class DeleteCancelled : public DeleteCar, public ::testing::WithParamInterface<const char*> {};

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

INSTANTIATE_TEST_SUITE_P(Keys, DeleteCancelled, ::testing::Values("N", "n"));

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

INSTANTIATE_TEST_SUITE_P(Keys, DeleteConfirmed, ::testing::Values("Y", "y", keys::enter, keys::escape, "x"));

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

}  // namespace
}  // namespace kelvoran
