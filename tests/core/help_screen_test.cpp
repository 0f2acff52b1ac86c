/*
 * Draws the help screen once on the fixture's 80-column screen and compares chosen rows, with
 * their starting columns, and the colour of the first column in rows 1 to 24.
 */
#include "core/help_screen.hpp"

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

// The welcome and help screens draw without a run: the plain fixture, one suite for both.
using StaticScreens = testing::ProgramFixture;

TEST_F(StaticScreens, HelpScreen) {
    // Queued beforehand, because the screen ends with a prompt for any key.
    backend.press("x");
    showHelpScreen(program);
    EXPECT_EQ(row(2), rowWith({{33, "Main Menu Help"}}));
    EXPECT_EQ(row(4), rowWith({{10, "{F1} = HELP Key - Hopefully it works!"}}));
    EXPECT_EQ(row(9), rowWith({{10, "       Mileage Interval - Sets the number of miles between maintenance."}}));
    EXPECT_EQ(row(10), rowWith({{10, "       Part/Element - Sets the name of the item you wish to be tracked."}}));
    EXPECT_EQ(row(18), rowWith({{10, "                   a car.  Accepts new CURRENT MILEAGE data."}}));
    EXPECT_EQ(row(20), rowWith({{10, "{F9} = PRINT - Print out any or all 3 reports."}}));
    EXPECT_EQ(row(21), rowWith({{25, "[Extended, Configuration, OverDue]"}}));
    EXPECT_EQ(row(23), rowWith({{26, "Press any key to continue..."}}));
    EXPECT_EQ(row(24), std::string(80, ' '));
    // 7F is bright white on light grey. Asserting stops at the first wrong row, and the streamed r
    // names it.
    for (int r = 1; r <= 24; ++r) ASSERT_EQ(attribute(r, 1), 0x7F) << r;
}

}  // namespace
}  // namespace kelvoran
