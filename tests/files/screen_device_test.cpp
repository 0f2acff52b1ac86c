// "SCRN:": a channel written by the screen's own rules.
#include "files/screen_device.hpp"

#include <gtest/gtest.h>

#include <string>

#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "support/channels_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

using testing::runErrorOf;

// Opens "SCRN:" as an output channel and checks the cells and the cursor of the fixture's screen
// after each write.
class ScreenDeviceTest : public testing::ChannelsFixture {};

TEST_F(ScreenDeviceTest, ScreenDeviceWritesThroughTheScreenRules) {
    Channels channels(screen_, files_);
    EXPECT_EQ(runErrorOf([&] { channels.open("SCRN:", 1, ChannelMode::reading); }), err::badFileMode);
    channels.open("scrn:report", 1, ChannelMode::writing);
    channels.write(1, std::string(100, 'a'));
    // 100 letters wrap after column 80, leaving 20 on row 2.
    EXPECT_EQ(screen_.cell(1, 80).code, 'a');
    EXPECT_EQ(screen_.cell(2, 20).code, 'a');
    EXPECT_EQ(screen_.cell(2, 21).code, ' ');
    channels.endLine(1);
    channels.padToColumn(1, 5);
    // A number is written with a blank before it, so from column 5 the digit lands in column 6.
    channels.write(1, std::int64_t{7}, true);
    EXPECT_EQ(screen_.cell(3, 5).code, ' ');
    EXPECT_EQ(screen_.cell(3, 6).code, '7');
    EXPECT_EQ(screen_.cursorRow(), 4);
    channels.write(1, "\x0c");  // clears the text window
    EXPECT_EQ(screen_.cell(1, 1).code, ' ');
    EXPECT_EQ(screen_.cursorRow(), 1);
    channels.close(1);
    // The device name must not create a file called "scrn:report".
    EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace kelvoran
