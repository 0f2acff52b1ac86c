// A car's distance unit goes with it: deleting a car takes its row out of
// UNITS.CSV, and a car added never inherits a row left under its file's name
// (its km, or the mark that its intervals were converted). Without the file,
// none is made.
#include "files/units_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::threeCars;

const std::string header = std::string(unitsHeader) + "\r\n";
const std::string fordRow = "FORDTAUR.90,km,no\r\n";
const std::string hondaRow = "HONDCIVI.88,km,yes\r\n";
const std::string golfRow = "VW__GOLF.85,mi,yes\r\n";

class CarUnitsKept : public testing::OnDirectoryScreen {};

TEST_F(CarUnitsKept, DeletingACarTakesItsRowOut) {
    start(threeCars);
    writeFile("UNITS.CSV", header + fordRow + hondaRow + golfRow);
    pressAll({keys::down, keys::del, "y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("UNITS.CSV"), header + fordRow + golfRow);
}

TEST_F(CarUnitsKept, WithoutTheFileNoneIsMade) {
    start(threeCars);
    pressAll({keys::down, keys::del, "y", keys::insert});
    answerForm("Honda", "Civic", "88", "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "HONDCIVI.88", "KELVORAN.CFG", "VW__GOLF.85"}));
}

// A row left under a new car's file name (written by hand, or by a delete that
// could not write the file) is not the new car's: it counts miles, and may
// convert its intervals.
TEST_F(CarUnitsKept, ANewCarNeverInheritsARow) {
    start({threeCars[0]});
    writeFile("UNITS.CSV", header + fordRow + hondaRow);
    backend.press(keys::insert);
    answerForm("Honda", "Civic", "88", "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("UNITS.CSV"), header + fordRow);
}

TEST_F(CarUnitsKept, ADamagedFileIsToldOfAndLeftAsItIs) {
    start(threeCars);
    const std::string damaged = header + "HONDCIVI.88,kilometres,no\r\n";
    writeFile("UNITS.CSV", damaged);
    pressAll({keys::down, keys::del, "y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2]}));
    EXPECT_EQ(readFile("UNITS.CSV"), damaged);
    EXPECT_EQ(row(10), testing::rowWith({{6, "UNITS.CSV: damaged: line 2 is not a car file, mi or km, and yes or no"}}));
    EXPECT_EQ(row(11), testing::rowWith({{8, "The distance units are left as they are.  Press a key to continue"}}));
    backend.press(" ");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(8), testing::rowWith({{24, "VW__           GOLF           85"}}));
}

}  // namespace
}  // namespace kelvoran
