// A car's time intervals go with it: deleting a car takes its rows out of
// INTERVALS.CSV, and a car added never inherits rows left under its file's
// name. Without the file, none is made.
#include "files/intervals_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::threeCars;

const std::string header = std::string(intervalsHeader) + "\r\n";
const std::string fordRow = "FORDTAUR.90,14,Brake fluid,6\r\n";
const std::string hondaRows = "HONDCIVI.88,6,Engine Oil/Filter,6\r\nHONDCIVI.88,14,Brake fluid,24\r\n";
const std::string golfRow = "VW__GOLF.85,14,Brake fluid,12\r\n";

class CarIntervals : public testing::OnDirectoryScreen {};

TEST_F(CarIntervals, DeletingACarTakesItsRowsOut) {
    start(threeCars);
    writeFile("INTERVALS.CSV", header + fordRow + hondaRows + golfRow);
    pressAll({keys::down, keys::del, "y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("INTERVALS.CSV"), header + fordRow + golfRow);
}

TEST_F(CarIntervals, WithoutTheFileNoneIsMade) {
    start(threeCars);
    pressAll({keys::down, keys::del, "y", keys::insert});
    answerForm("Honda", "Civic", "88", "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "HONDCIVI.88", "KELVORAN.CFG", "VW__GOLF.85"}));
}

// Rows left under a new car's file name (written by hand, or by a delete that
// could not write the file) are not the new car's.
TEST_F(CarIntervals, ANewCarNeverInheritsRows) {
    start({threeCars[0]});
    writeFile("INTERVALS.CSV", header + fordRow + hondaRows);
    backend.press(keys::insert);
    answerForm("Honda", "Civic", "88", "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("INTERVALS.CSV"), header + fordRow);
}

TEST_F(CarIntervals, ADamagedFileIsToldOfAndLeftAsItIs) {
    start(threeCars);
    const std::string damaged = header + "HONDCIVI.88,6,Engine Oil/Filter,many\r\n";
    writeFile("INTERVALS.CSV", damaged);
    pressAll({keys::down, keys::del, "y"});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({threeCars[0], threeCars[2]}));
    EXPECT_EQ(readFile("INTERVALS.CSV"), damaged);
    EXPECT_EQ(row(10), testing::rowWith({{1, "INTERVALS.CSV: damaged: line 2 is not a car file, an item (1 to 17), a part name"}}));
    EXPECT_EQ(row(11), testing::rowWith({{8, "The time intervals are left as they are.  Press a key to continue"}}));
    // A key goes on to the directory, drawn again.
    backend.press(" ");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(8), testing::rowWith({{24, "VW__           GOLF           85"}}));
}

}  // namespace
}  // namespace kelvoran
