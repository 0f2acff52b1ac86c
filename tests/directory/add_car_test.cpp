// Adding cars with Insert on the directory screen, up to the limit of ten.
#include "directory/add_car.hpp"

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::Car;
using testing::rowWith;
using testing::threeCars;

// Keys are queued first and then played by run(). These tests expect -1 from it, the result when
// the queue is used up while the program still waits for a key.
class AddCar : public testing::OnDirectoryScreen {};

struct NewCar {
    // As typed into the form; listed holds the same car after upper-casing, removal of spaces and
    // padding to four characters with underscores.
    std::string make, model, year;
    Car listed;
    // Four characters of the make, four of the model and the last two of the year: ALFAROMEO,
    // SPIDER, 1987 gives ALFASPID.87. An empty year leaves the dot at the end.
    std::string fileName;
    // Make and model fill 15 columns each and the whole line is centred, so a year of two digits
    // gives 40 - 32 / 2 = 24, four digits give 23 and no year gives 25.
    int column;  // where its list line starts
    std::string listLine;
};

class AddedCar : public AddCar, public ::testing::WithParamInterface<NewCar> {};

TEST_P(AddedCar, IsNormalisedListedAndGetsItsSchedule) {
    const NewCar& car = GetParam();
    start({threeCars[0]});
    backend.press(keys::insert);
    answerForm(car.make, car.model, car.year, "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], car.listed}));
    EXPECT_EQ(readFile(car.fileName), testing::carFileBytes(900));
    // The directory, two car files and the history.
    EXPECT_EQ(files().size(), 4u);  // with the history that records the adding
    // The list is read again and drawn with the highlight on the first car.
    EXPECT_EQ(row(8), rowWith({{car.column, car.listLine}}));
    EXPECT_EQ(attribute(7, 23), 0x71);
}

INSTANTIATE_TEST_SUITE_P(
    Cars, AddedCar,
    ::testing::Values(NewCar{"Honda", "Civic", "88", {"HONDA", "CIVIC", "88"}, "HONDCIVI.88", 24,
                             "HONDA          CIVIC          88"},
                      NewCar{"alfa romeo", "Spider", "1987", {"ALFAROMEO", "SPIDER", "1987"}, "ALFASPID.87", 23,
                             "ALFAROMEO      SPIDER         1987"},
                      NewCar{"VW", "Golf", "85", {"VW__", "GOLF", "85"}, "VW__GOLF.85", 24,
                             "VW__           GOLF           85"},
                      NewCar{"Saab", "9 5", "", {"SAAB", "95__", ""}, "SAAB95__.", 25, "SAAB           95__"}));

// The car loaded before leaves its costs in memory, and they go into the new car's file; service
// dates, places and mileages start afresh.
TEST_F(AddCar, ANewCarAfterALoadedOneKeepsItsCostsButNotItsServices) {
    start({threeCars[0]});
    // Item 1 of the Ford was serviced and has a cost.
    const std::string unserviced = "\r\n\r\n 900 \r\n\r\n 0 \r\n";
    std::string ford = testing::carFileBytes(900);
    ford.replace(ford.find(unserviced), unserviced.size(), "\r\n03-05-1990\r\n 900 \r\nJoe's\r\n 12.5 \r\n");
    writeFile("FORDTAUR.90", ford);
    pressAll({keys::enter, keys::enter, keys::f7, keys::insert});
    answerForm("Honda", "Civic", "88", "50");
    EXPECT_EQ(run(), -1);
    std::string expected = testing::carFileBytes(50);
    const std::string noCost = " 0 \r\n";
    // find returns the first match, which is the cost of item 1. The leading space keeps the
    // mileage " 50 " from matching.
    expected.replace(expected.find(noCost), noCost.size(), " 12.5 \r\n");
    EXPECT_EQ(readFile("HONDCIVI.88"), expected);
}

TEST_F(AddCar, FourEntersLeaveTheFormAndWriteNothing) {
    start(threeCars);
    const std::string before = readFile("KELVORAN.CFG");
    pressAll({keys::insert, keys::enter, keys::enter, keys::enter, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), before);
    // The directory and three car files: leaving the empty form has not even started a history.
    EXPECT_EQ(files().size(), 4u);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(row(9), rowWith({{24, "VW__           GOLF           85"}}));
}

TEST_F(AddCar, TenCarsAreTheLimit) {
    std::vector<Car> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({"CAR" + std::to_string(i), "MODEL", "1990"});
    start(ten);
    backend.press(keys::insert);
    EXPECT_EQ(run(), -1);  // the message waits for a key
    EXPECT_EQ(row(10), rowWith({{23, "Can not add anymore cars (10 max.)."}}));
    EXPECT_EQ(row(11), rowWith({{29, "Press a key to continue"}}));
    EXPECT_EQ(backend.beeps, 1);
}

TEST_F(AddCar, AfterTheLimitMessageTheDirectoryIsUnchanged) {
    // Built to exactly the limit, so the very next Insert is the one refused.
    std::vector<Car> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({"CAR" + std::to_string(i), "MODEL", "1990"});
    start(ten);
    const std::string before = readFile("KELVORAN.CFG");
    pressAll({keys::insert, "k"});
    EXPECT_EQ(run(), -1);
    // The first car is on row 7, so the tenth is on row 16.
    EXPECT_EQ(row(16), rowWith({{23, "CAR9           MODEL          1990"}}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), before);
    // The directory and ten car files; a refused car leaves no file and no history.
    EXPECT_EQ(files().size(), 11u);
}

}  // namespace
}  // namespace kelvoran
