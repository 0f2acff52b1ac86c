// What every byte target shares: pads on the channel's own column, line ends;
// and the null device, which takes everything and holds nothing.
#include "files/channel_target.hpp"

#include <gtest/gtest.h>

#include <string>

#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "support/channels_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

using testing::runErrorOf;

class ChannelTargetTest : public testing::ChannelsFixture {};

TEST_F(ChannelTargetTest, PadsOnTheChannelsOwnColumnWithoutEverBreakingLines) {
    Channels channels(screen_, files_);
    channels.open("OUT.TXT", 1, ChannelMode::writing);
    channels.write(1, "abc");
    channels.padToColumn(1, 10);   // blanks up to column 10
    channels.write(1, "x");
    channels.padToColumn(1, 5);    // past the target: line end first
    channels.write(1, "y");
    channels.padToColumn(1, 270);  // 270 mod 255 is 15
    channels.write(1, "z", true);
    channels.padToColumn(1, -4);   // target 1: nothing to do at column 1
    channels.padToColumn(1, 510);  // 510 mod 255 is 0, so column 1
    channels.write(1, std::string(300, 'w'));
    channels.padToColumn(1, 255);  // a line already past 255 gets a line end first
    channels.close(1);
    EXPECT_EQ(fileBytes("OUT.TXT"), "abc      x\r\n    y         z\r\n" + std::string(300, 'w') + "\r\n" +
                                        std::string(254, ' '));
}

TEST_F(ChannelTargetTest, NulDiscardsEverythingAndReadsAsEmpty) {
    Channels channels(screen_, files_);
    channels.open("nul", 1, ChannelMode::writing);
    channels.write(1, "gone", true);
    channels.padToColumn(1, 40);
    channels.close(1);
    channels.open("NUL", 1, ChannelMode::reading);
    EXPECT_EQ(runErrorOf([&] { channels.readText(1); }), err::inputPastEnd);
    channels.close(1);
    EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace kelvoran
