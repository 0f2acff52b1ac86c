// Numbered channels: their numbers and modes, the names they accept and how
// those find a file, items written and read back, and dropping every channel.
#include "files/channels.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "errors/errors.hpp"
#include "support/channels_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing::runErrorOf;

// Every test runs in a fresh, empty current directory.
class ChannelsTest : public testing::ChannelsFixture {};

TEST_F(ChannelsTest, WritesTextAndNumberItemsByteForByteAndReadsThemBack) {
    Channels channels(screen_, files_);
    channels.open("PARTS.TXT", 1, ChannelMode::writing);
    channels.write(1, "Air Filter", true);
    channels.write(1, std::int64_t{30000}, true);
    channels.write(1, Money::fromUnits(125000));
    channels.write(1, std::int64_t{-7});
    channels.endLine(1);
    channels.close(1);
    EXPECT_EQ(fileBytes("PARTS.TXT"), "Air Filter\r\n 30000 \r\n 12.5 -7 \r\n");

    channels.open("PARTS.TXT", 1, ChannelMode::reading);
    EXPECT_EQ(channels.readText(1), "Air Filter");
    EXPECT_EQ(channels.readInt32(1), 30000);
    EXPECT_EQ(channels.readMoney(1), Money::fromUnits(125000));
    EXPECT_EQ(channels.readInt16(1), -7);
    EXPECT_EQ(runErrorOf([&] { channels.readText(1); }), err::inputPastEnd);
    channels.close(1);
}

TEST_F(ChannelsTest, ChannelNumbersAndModesAreChecked) {
    putFile("DATA.TXT", "1\r\n");
    Channels channels(screen_, files_);
    EXPECT_EQ(runErrorOf([&] { channels.open("DATA.TXT", 0, ChannelMode::reading); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.open("DATA.TXT", 256, ChannelMode::reading); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "x"); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.readText(1); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.open("MISSING.TXT", 1, ChannelMode::reading); }), err::fileNotFound);
    EXPECT_FALSE(channels.isOpen(1));
    channels.close(1);  // not open: nothing

    channels.open("DATA.TXT", 1, ChannelMode::reading);
    channels.open("data.txt", 255, ChannelMode::reading);  // two readers may share a file
    EXPECT_EQ(runErrorOf([&] { channels.open("OTHER.TXT", 1, ChannelMode::writing); }), err::fileAlreadyOpen);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "x"); }), err::badFileMode);
    EXPECT_EQ(runErrorOf([&] { channels.endLine(1); }), err::badFileMode);
    EXPECT_EQ(runErrorOf([&] { channels.open("Data.Txt", 2, ChannelMode::writing); }), err::fileAlreadyOpen);
    EXPECT_EQ(runErrorOf([&] { channels.deleteFile("DATA.TXT"); }), err::fileAlreadyOpen);
    channels.close(1);
    channels.close(255);

    channels.open("DATA.TXT", 1, ChannelMode::writing);
    EXPECT_EQ(runErrorOf([&] { channels.open("data.txt", 2, ChannelMode::reading); }), err::fileAlreadyOpen);
    EXPECT_EQ(runErrorOf([&] { channels.readInt32(1); }), err::badFileMode);
    channels.close(1);
    EXPECT_EQ(runErrorOf([&] { channels.deleteFile("GONE.TXT"); }), err::fileNotFound);
}

TEST_F(ChannelsTest, RefusesNamesThatCouldLeaveTheDirectoryWithoutTouchingTheHost) {
    const fs::path outside = directory_.path() / "outside";
    fs::create_directory(outside);
    putFile("outside/VICTIM.TXT", "keep");
    fs::current_path(outside / "..");
    const std::vector<std::string> names = {"outside/VICTIM.TXT", "../VICTIM.TXT", "/tmp/VICTIM.TXT",
                                            "outside\\VICTIM.TXT", "VICTIM\0.TXT"s, "VIC\tTIM.TXT",
                                            "VIC\x7fTIM", "", ".", ".."};
    Channels channels(screen_, files_);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runErrorOf([&] { channels.open(name, 1, ChannelMode::writing); }), err::badFileName);
        EXPECT_EQ(runErrorOf([&] { channels.open(name, 1, ChannelMode::reading); }), err::badFileName);
        EXPECT_EQ(runErrorOf([&] { channels.deleteFile(name); }), err::badFileName);
        EXPECT_FALSE(channels.isOpen(1));
    }
    EXPECT_EQ(files_.calls(), 0);
    EXPECT_EQ(fileBytes("outside/VICTIM.TXT"), "keep");
    EXPECT_EQ(entries(), std::set<std::string>{"outside"});
}

TEST_F(ChannelsTest, NamesMatchTheExistingFileWhateverItsLetterCase) {
    putFile("KELVORAN.CFG", " 1 \r\n");
    Channels channels(screen_, files_);
    channels.open("kelvoran.cfg", 1, ChannelMode::reading);
    EXPECT_EQ(channels.readInt16(1), 1);
    channels.close(1);

    channels.open("kelvoran.cfg", 1, ChannelMode::writing);
    channels.write(1, std::int64_t{2}, true);
    channels.close(1);
    EXPECT_EQ(entries(), std::set<std::string>{"KELVORAN.CFG"});
    EXPECT_EQ(fileBytes("KELVORAN.CFG"), " 2 \r\n");

    channels.deleteFile("Kelvoran.Cfg");
    EXPECT_TRUE(entries().empty());
}

TEST_F(ChannelsTest, DiscardAllKeepsEveryOldFile) {
    putFile("GOOD.TXT", "old");
    putFile("LEFT.TXT", "old");
    {
        Channels channels(screen_, files_);
        channels.open("GOOD.TXT", 1, ChannelMode::writing);
        channels.write(1, "new");
        channels.open("LEFT.TXT", 2, ChannelMode::reading);
        channels.discardAll();
        EXPECT_FALSE(channels.isOpen(1));
        EXPECT_FALSE(channels.isOpen(2));
        // Left unfinished when the channels go away: the old file stays.
        channels.open("LEFT.TXT", 3, ChannelMode::writing);
        channels.write(3, "unfinished");
    }
    EXPECT_EQ(fileBytes("GOOD.TXT"), "old");
    EXPECT_EQ(fileBytes("LEFT.TXT"), "old");
    EXPECT_EQ(entries(), (std::set<std::string>{"GOOD.TXT", "LEFT.TXT"}));
}

}  // namespace
}  // namespace kelvoran
