// Adding cars with Insert and deleting them with Delete on the directory screen.
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::Car;
using testing::rowWith;

// Drives the whole program through the directory screen and checks what adding and deleting cars
// does to the list, the directory file and the car files. A test first puts files on disk, then
// queues keys, and only then calls run(), which works through the queue and gives -1 when the keys
// run out while the program still waits. Screen rows, colours and file bytes are compared after
// that. The list starts on row 7 with the highlight on the first car, so a car's row is 6 plus its
// place in the list.
const std::vector<Car> threeCars = {{"FORD", "TAURUS", "1990"}, {"HONDA", "CIVIC", "88"}, {"VW__", "GOLF", "85"}};

class CarEditing : public testing::ProgramFixture {
protected:
    // Call this before queuing other keys: the space it queues is used up by the welcome screen,
    // so the next key is the first one the directory screen sees.
    void start(const std::vector<Car>& cars) {
        haveCars(cars);
        backend.press(" ");  // welcome
    }
};

struct NewCar {
    std::string make, model, year;
    // The car as the directory file must hold it: upper case, without spaces, make and model
    // padded with underscores to four characters.
    Car listed;
    std::string fileName;
    int column;  // where its list line starts
    std::string listLine;
};

class AddedCar : public CarEditing, public ::testing::WithParamInterface<NewCar> {};

TEST_P(AddedCar, IsNormalisedListedAndGetsItsSchedule) {
    const NewCar& car = GetParam();
    start({threeCars[0]});
    backend.press(keys::insert);
    answerForm(car.make, car.model, car.year, "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], car.listed}));
    EXPECT_EQ(readFile(car.fileName), testing::carFileBytes(900));
    // The directory file, the Ford's file and the new car's file.
    EXPECT_EQ(files().size(), 3u);
    // The list is read again and drawn with the highlight on the first car.
    EXPECT_EQ(row(8), rowWith({{car.column, car.listLine}}));
    EXPECT_EQ(attribute(7, 23), 0x71);
}

// The list column follows from the line length: 32 characters start at 40 - 32 / 2 = 24, 34
// characters at 23. The Saab has no year, but its line still counts the 30 characters up to the
// year column, so it starts at 25. Its file name ends in a bare dot for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Cars, AddedCar,
    ::testing::Values(NewCar{"Honda", "Civic", "88", {"HONDA", "CIVIC", "88"}, "HONDCIVI.88", 24,
                             "HONDA          CIVIC          88"},
                      NewCar{"alfa romeo", "Spider", "1987", {"ALFAROMEO", "SPIDER", "1987"}, "ALFASPID.87", 23,
                             "ALFAROMEO      SPIDER         1987"},
                      NewCar{"VW", "Golf", "85", {"VW__", "GOLF", "85"}, "VW__GOLF.85", 24,
                             "VW__           GOLF           85"},
                      NewCar{"Saab", "9 5", "", {"SAAB", "95__", ""}, "SAAB95__.", 25, "SAAB           95__"}));

// The form replaces the mileages and clears dates and places, while costs of the car loaded before
// stay in memory and are saved with the new car. Enter must load the Ford first, or there would be
// no cost to carry over.
TEST_F(CarEditing, ANewCarAfterALoadedOneKeepsItsCostsButNotItsServices) {
    start({threeCars[0]});
    // Item 1 of the Ford was serviced and has a cost.
    const std::string unserviced = "\r\n\r\n 900 \r\n\r\n 0 \r\n";
    std::string ford = testing::carFileBytes(900);
    // The pattern begins with the line end of the interval, followed by empty date, mileage, empty
    // place and cost. The first match is therefore item 1.
    ford.replace(ford.find(unserviced), unserviced.size(), "\r\n03-05-1990\r\n 900 \r\nJoe's\r\n 12.5 \r\n");
    writeFile("FORDTAUR.90", ford);
    pressAll({keys::enter, keys::enter, keys::f7, keys::insert});
    answerForm("Honda", "Civic", "88", "50");
    EXPECT_EQ(run(), -1);
    std::string expected = testing::carFileBytes(50);
    const std::string noCost = " 0 \r\n";
    // The leading space keeps the search from matching the tail of " 50 " or of an interval, so
    // the first hit is the cost of item 1.
    expected.replace(expected.find(noCost), noCost.size(), " 12.5 \r\n");
    EXPECT_EQ(readFile("HONDCIVI.88"), expected);
}

TEST_F(CarEditing, FourEntersLeaveTheFormAndWriteNothing) {
    start(threeCars);
    const std::string before = readFile("KELVORAN.CFG");
    // One Enter for each question of the form: make, model, year and mileage.
    pressAll({keys::insert, keys::enter, keys::enter, keys::enter, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), before);
    EXPECT_EQ(files().size(), 4u);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(row(9), rowWith({{24, "VW__           GOLF           85"}}));
}

TEST_F(CarEditing, TenCarsAreTheLimit) {
    std::vector<Car> ten;
    // The digit is the fourth character of the make, so it reaches the file name and the ten cars
    // get ten different files.
    for (int i = 0; i < 10; ++i) ten.push_back({"CAR" + std::to_string(i), "MODEL", "1990"});
    start(ten);
    backend.press(keys::insert);
    EXPECT_EQ(run(), -1);  // the message waits for a key
    EXPECT_EQ(row(10), rowWith({{23, "Can not add anymore cars (10 max.)."}}));
    EXPECT_EQ(row(11), rowWith({{29, "Press a key to continue"}}));
    EXPECT_EQ(backend.beeps, 1);
}

TEST_F(CarEditing, AfterTheLimitMessageTheDirectoryIsUnchanged) {
    std::vector<Car> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({"CAR" + std::to_string(i), "MODEL", "1990"});
    start(ten);
    const std::string before = readFile("KELVORAN.CFG");
    pressAll({keys::insert, "k"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(16), rowWith({{23, "CAR9           MODEL          1990"}}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), before);
    // Ten car files and the directory file; the refused eleventh car has left nothing behind.
    EXPECT_EQ(files().size(), 11u);
}

class DeleteCancelled : public CarEditing, public ::testing::WithParamInterface<std::string> {};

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

TEST_F(CarEditing, TheDeletePromptStandsLeftOfTheHighlightedCar) {
    start(threeCars);
    pressAll({keys::down, keys::del});
    EXPECT_EQ(run(), -1);
    // The prompt fills columns 6 to 21 and so leaves the car's own line, from column 24, readable.
    EXPECT_EQ(row(8), rowWith({{6, "Delete (Y/N)? =>"}, {24, "HONDA          CIVIC          88"}}));
    EXPECT_EQ(attribute(8, 6), 0x1F);
}

class DeleteConfirmed : public CarEditing, public ::testing::WithParamInterface<std::string> {};

TEST_P(DeleteConfirmed, RemovesOnlyThatCarAndItsFile) {
    start(threeCars);
    const std::string golf = readFile("VW__GOLF.85");
    pressAll({keys::down, keys::del, GetParam()});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2]}));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG", "VW__GOLF.85"}));
    EXPECT_EQ(readFile("VW__GOLF.85"), golf);
    EXPECT_EQ(row(7), rowWith({{23, "FORD           TAURUS         1990"}}));
    EXPECT_EQ(row(8), rowWith({{24, "VW__           GOLF           85"}}));
    // The list is one line shorter, so the row of the former third car must be blank.
    EXPECT_EQ(row(9), std::string(80, ' '));
    EXPECT_EQ(attribute(7, 23), 0x71);
}

// Keys other than N, n and Escape count as a yes here, even an unrelated letter or a second
// Delete.
INSTANTIATE_TEST_SUITE_P(Keys, DeleteConfirmed, ::testing::Values("Y", "y", keys::enter, "x", keys::del));

TEST_F(CarEditing, TheLastEntryCanBeDeleted) {
    start(threeCars);
    // Up from the first car wraps to the last one.
    pressAll({keys::up, keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[1]}));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HONDCIVI.88", "KELVORAN.CFG"}));
}

// A directory with a single car is left as it is, even when Y follows Delete.
TEST_F(CarEditing, TheOnlyCarIsKept) {
    start({threeCars[0]});
    pressAll({keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0]}));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));
    EXPECT_EQ(row(7), rowWith({{23, "FORD           TAURUS         1990"}}));
}

TEST_F(CarEditing, ACarWhoseFileIsGoneIsStillDeleted) {
    start(threeCars);
    // Removed before run(), so the deletion meets a listed car without a file and must still
    // rewrite the directory.
    std::filesystem::remove("HONDCIVI.88");
    pressAll({keys::down, keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2]}));
    EXPECT_EQ(row(8), rowWith({{24, "VW__           GOLF           85"}}));
}

TEST_F(CarEditing, AFileSharedWithACarStillListedIsKept) {
    // Both entries reduce to FORDTAUR.90: the file holds the schedule of the one that stays.
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"Ford", "Taurus", "1990"}, {"HONDA", "CIVIC", "88"},
                                                       {"FORD", "TAURUS", "90"}}));
    writeFile("FORDTAUR.90", testing::carFileBytes(1250));
    writeFile("HONDCIVI.88", testing::carFileBytes(900));
    // The space is for the welcome screen. After the first entry is deleted, the Honda is on row 7
    // and the remaining Ford on row 8, so one Down reaches it. Its mileage of 1250 differs from
    // the Honda's 900 and shows whose file was loaded.
    pressAll({" ", keys::del, "Y", keys::down, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({{"HONDA", "CIVIC", "88"}, {"FORD", "TAURUS", "90"}}));
    EXPECT_EQ(readFile("FORDTAUR.90"), testing::carFileBytes(1250));
    // The car that stays is chosen and loads its schedule.
    EXPECT_EQ(row(5), rowWith({{25, "Last known Mileage:  1250 "}}));
}

TEST_F(CarEditing, DeletingFindsTheFileWhateverItsLetterCase) {
    // Entries of a directory file written by hand keep their spelling.
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"Ford", "Taurus", "1990"}, {"Honda", "Civic", "88"}}));
    // The entry gives the name FORDTAUR.90, so an exact comparison would miss this file on a
    // case-sensitive file system and leave it behind.
    writeFile("fordtaur.90", testing::carFileBytes(900));
    writeFile("HONDCIVI.88", testing::carFileBytes(900));
    pressAll({" ", keys::del, "Y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(files(), (std::vector<std::string>{"HONDCIVI.88", "KELVORAN.CFG"}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({{"Honda", "Civic", "88"}}));
}

}  // namespace
}  // namespace kelvoran
