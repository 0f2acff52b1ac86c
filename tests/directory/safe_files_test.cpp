// Texts and names that must not damage the files: texts that need quotes,
// names that would reach outside the directory, names shared by two cars.
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

class SafeFiles : public testing::ProgramFixture {};

TEST_F(SafeFiles, DirectoryTextsWithACommaOrALeadingBlankReadBackUnchanged) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    pressAll({" ", keys::insert});
    answerForm("\"Smith, Co\"", "Roadster", "\" 50\"", "100");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), " 2 \r\nFORD\r\nTAURUS\r\n1990\r\n\"SMITH,CO\"\r\nROADSTER\r\n\" 50\"\r\n");
    EXPECT_EQ(state.entry(2).make, "SMITH,CO");
    EXPECT_EQ(state.entry(2).year, " 50");
    EXPECT_EQ(row(8), rowWith({{24, "SMITH,CO       ROADSTER        50"}}));
    EXPECT_EQ(readFile("SMITROAD.50"), testing::carFileBytes(100));
}

struct BadName {
    std::string make, model, year;
};

class NamesOutside : public SafeFiles, public ::testing::WithParamInterface<BadName> {};

TEST_P(NamesOutside, AreRefusedInTheFormWithTheBell) {
    enterSubdirectory();
    backend.press(" ");
    answerForm(GetParam().make, GetParam().model, GetParam().year, "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(row(14), rowWith({{20, "Car Make:"}}));
    EXPECT_EQ(row(19), std::string(80, ' '));
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(".."), {}), 1);  // only "inner"
}

INSTANTIATE_TEST_SUITE_P(Answers, NamesOutside,
                         ::testing::Values(BadName{"../x", "Taurus", "1990"}, BadName{"Ford", "x/..", "1990"},
                                           BadName{"Ford", "Taurus", "19/0"}, BadName{"Fo\\d", "Taurus", "1990"}));

class HandMadeNameOutside : public SafeFiles {
protected:
    HandMadeNameOutside() {
        enterSubdirectory();
        // The listed car's file name points one directory up, where a file waits.
        haveCars({{"../x", "Taurus", "1990"}, {"FORD", "TAURUS", "1990"}});
        backend.press(" ");
    }
    void expectStopWith52() {
        EXPECT_TRUE(screenShows(" 52 in line 0 "));
        EXPECT_TRUE(screenShows("STOP in module KELVORAN"));
        EXPECT_EQ(readFile("../XTAUR.90"), testing::carFileBytes(900));
        EXPECT_EQ(readFile("KELVORAN.CFG"),
                  testing::directoryBytes({{"../x", "Taurus", "1990"}, {"FORD", "TAURUS", "1990"}}));
        EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));
    }
};

TEST_F(HandMadeNameOutside, ChoosingItStopsWithError52) {
    backend.press(keys::enter);
    backend.pressLater("k");
    EXPECT_EQ(run(), 1);
    expectStopWith52();
}

TEST_F(HandMadeNameOutside, DeletingItStopsWithError52) {
    pressAll({keys::del, "Y"});
    backend.pressLater("k");
    EXPECT_EQ(run(), 1);
    expectStopWith52();
}

class SharedName : public SafeFiles {
protected:
    SharedName() {
        writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
        writeFile("fordtaur.90", testing::carFileBytes(900));
        pressAll({" ", keys::insert});
        answerForm("Ford", "Taurus SHO", "1990", "5000");
    }
};

TEST_F(SharedName, ANewCarWithAnExistingFileIsRefusedWithAMessage) {
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(row(19), rowWith({{17, "A car with the file FORDTAUR.90 exists already."}}));
    EXPECT_EQ(row(14), rowWith({{20, "Car Make:"}}));
    EXPECT_EQ(attribute(19, 17), 0x4F);
}

TEST_F(SharedName, LeavingTheFormThenChangesNothing) {
    pressAll({keys::enter, keys::enter, keys::enter, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(files(), (std::vector<std::string>{"KELVORAN.CFG", "fordtaur.90"}));
    EXPECT_EQ(readFile("fordtaur.90"), testing::carFileBytes(900));
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
}

}  // namespace
}  // namespace kelvoran

namespace kelvoran {
namespace {

// A year typed with an open quote keeps its trailing blank; the car file is
// named with it, so the directory must give it back for the car to load.
TEST_F(SafeFiles, ATrailingBlankInTheDirectoryReadsBack) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    pressAll({" ", keys::insert});
    answerForm("Saab", "900", "\"79 ", "1200");
    pressAll({keys::down, keys::enter});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), " 2 \r\nFORD\r\nTAURUS\r\n1990\r\nSAAB\r\n900_\r\n\"79 \"\r\n");
    EXPECT_TRUE(screenShows("Current Car: SAAB 900_,79 "));
}

}  // namespace
}  // namespace kelvoran

namespace kelvoran {
namespace {

// A car file that no listed car owns, as an adding killed between its two
// files leaves it, does not block adding that car again: it is replaced.
TEST_F(SafeFiles, AnUnlistedCarFileIsReplacedByTheCarAdded) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    writeFile("SAAB900_.79", testing::carFileBytes(700));
    pressAll({" ", keys::insert});
    answerForm("Saab", "900", "1979", "1200");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(backend.beeps, 0);
    EXPECT_EQ(readFile("SAAB900_.79"), testing::carFileBytes(1200));
    EXPECT_EQ(readFile("KELVORAN.CFG"),
              testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
}

}  // namespace
}  // namespace kelvoran
