// The system's files: what replacing a file keeps and what it refuses.
#include "files/system_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "support/channels_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;

using testing::runErrorOf;

// Opens files for writing through Channels on the host's file system, then checks the permissions,
// bytes and directory entries left behind.
class SystemFilesTest : public testing::ChannelsFixture {};

TEST_F(SystemFilesTest, ReplacementKeepsTheFilesPermissionsAndRefusesAReadOnlyFile) {
    putFile("KEEP.TXT", "old");
    // 0640 differs from the 0644 a new file gets below, so lost permissions would show.
    fs::permissions("KEEP.TXT", fs::perms(0640));
    Channels channels(screen_, files_);
    channels.open("KEEP.TXT", 1, ChannelMode::writing);
    channels.close(1);
    EXPECT_EQ(fs::status("KEEP.TXT").permissions(), fs::perms(0640));
    EXPECT_EQ(fileBytes("KEEP.TXT"), "");

    // The new file's mode depends on the process umask, so it is fixed here and put back: 0666
    // without 022 is 0644.
    const mode_t mask = ::umask(022);
    channels.open("NEW.TXT", 1, ChannelMode::writing);
    channels.close(1);
    ::umask(mask);
    EXPECT_EQ(fs::status("NEW.TXT").permissions(), fs::perms(0644));

    fs::permissions("KEEP.TXT", fs::perms(0444));
    // The lower-case name must still reach KEEP.TXT and be refused; the entries checked next show
    // that no second file appeared.
    EXPECT_EQ(runErrorOf([&] { channels.open("keep.txt", 1, ChannelMode::writing); }), err::permissionDenied);
    EXPECT_EQ(entries(), (std::set<std::string>{"KEEP.TXT", "NEW.TXT"}));
}

}  // namespace
}  // namespace kelvoran
