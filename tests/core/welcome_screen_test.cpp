#include "core/welcome_screen.hpp"

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

// The welcome and help screens draw without a run: the plain fixture, one suite for both.
using StaticScreens = testing::ProgramFixture;

TEST_F(StaticScreens, WelcomeScreen) {
    backend.press(keys::f1);
    showWelcomeScreen(program);
    EXPECT_EQ(backend.keysLeft(), 0u);  // the key is consumed
    EXPECT_EQ(row(9), rowWith({{35, "Welcome to"}}));
    EXPECT_EQ(row(14), rowWith({{39, "by"}}));
    EXPECT_EQ(row(18), rowWith({{24, "<<< Press any key to continue >>>"}}));
    EXPECT_NE(row(16), std::string(80, ' '));
    const std::uint8_t bannerColours[] = {0x3F, 0x4F, 0x47};
    const std::string pieces = "\xC4\xBA\xB6\xB7\xBD\xC7\xD0\xD2\xD3\xD6 ";
    for (int r = 11; r <= 13; ++r) {
        EXPECT_EQ(attribute(r, 20), 0x0F);
        EXPECT_EQ(attribute(r, 60), 0x0F);
        EXPECT_EQ(text(r, 60, 21), std::string(21, ' '));
        for (int c = 21; c <= 59; ++c) {
            ASSERT_EQ(attribute(r, c), bannerColours[r - 11]) << r << "," << c;
            ASSERT_NE(pieces.find(static_cast<char>(backend.cell(r, c).code)), std::string::npos) << r << "," << c;
        }
    }
}

}  // namespace
}  // namespace kelvoran
