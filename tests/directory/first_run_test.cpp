// The first run in an empty directory: the add-car form cannot be skipped.
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

// Runs the program in a directory without data files, where the add-car form follows the welcome
// screen. The constructor queues the key that passes the welcome; a test queues its own keys
// behind it and then calls run(), which gives -1 when the queued keys are used up and leaves the
// last screen and the directory to be inspected. The two cases that end on the form again share
// expectEmptyForm().
class FirstRun : public testing::ProgramFixture {
protected:
    FirstRun() { backend.press(" ");  /* welcome */ }

    void expectEmptyForm() {
        for (int r = 2; r <= 7; ++r) {
            EXPECT_EQ(text(r, 1, 6), std::string(6, ' ')) << r;
            EXPECT_EQ(text(r, 74, 7), std::string(7, ' ')) << r;
            for (int c = 7; c <= 73; ++c) {
                const auto code = backend.cell(r, c).code;
                ASSERT_TRUE(code == 177 || code == 219 || code == 220 || code == 223 || code == '-' || code == ' ')
                    << r << "," << c;
            }
        }
        EXPECT_EQ(row(9), rowWith({{10, "Please enter the make, model, year, and current mileage"}}));
        EXPECT_EQ(row(10), rowWith({{10, "of the car you wish to add.  Press {ENTER} 4 times to quit."}}));
        EXPECT_EQ(row(14), rowWith({{20, "Car Make:"}}));
        EXPECT_EQ(row(15), rowWith({{19, "Car Model:"}}));
        EXPECT_EQ(row(16), rowWith({{20, "Car Year:"}}));
        EXPECT_EQ(row(17), rowWith({{7, "Car's Current Mileage:"}}));
        for (int r = 1; r <= 24; ++r)
            for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(r, c), 0x4F) << r << "," << c;
    }
};

TEST_F(FirstRun, FourEntersShowTheFormAgain) {
    pressAll({keys::enter, keys::enter, keys::enter, keys::enter});
    EXPECT_EQ(run(), -1);
    expectEmptyForm();
    EXPECT_EQ(backend.keysLeft(), 0u);
    EXPECT_TRUE(files().empty());
}

TEST_F(FirstRun, AMakeWithoutAModelAsksAllFourAgain) {
    // The Enter on the blank model does not keep the make: the whole form is asked again, so row
    // 14 must end after its label instead of still showing Ford.
    answerForm("Ford", "", "1990", "900");
    EXPECT_EQ(run(), -1);
    expectEmptyForm();
    EXPECT_TRUE(files().empty());
}

TEST_F(FirstRun, TheFirstCarWritesBothFilesAndIsListed) {
    pressAll({keys::enter, keys::enter, keys::enter, keys::enter});
    answerForm("Ford", "Taurus", "1990", "900");
    EXPECT_EQ(run(), -1);

    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG"}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), " 1 \r\nFORD\r\nTAURUS\r\n1990\r\n");
    const auto lines = testing::linesOf(readFile("FORDTAUR.90"));
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(readFile("FORDTAUR.90"), testing::carFileBytes(900));
    // A car file has 6 lines for an item, so 102 lines are 17 items. Index 6 * i + 3 is the
    // mileage at the last service: 3 for the first item, 99 for the last. A new car starts with
    // its entered mileage in all of them.
    for (int i = 0; i < itemCount; ++i) EXPECT_EQ(lines[6 * i + 3], " 900 ") << i;

    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(row(7), rowWith({{23, "FORD           TAURUS         1990"}}));
}

}  // namespace
}  // namespace kelvoran
