// The real host: what replacing a file keeps, what it refuses, and the error
// number of each host failure.
#include "files/host_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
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

// Checks the host's rules from two sides: one test replaces files through Channels and reads their
// permission bits back, the other asks errorNumberForErrno directly and so needs no directory or
// fixture.
class HostFilesTest : public testing::ChannelsFixture {};

TEST_F(HostFilesTest, ReplacementKeepsTheFilesPermissionsAndRefusesAReadOnlyFile) {
    putFile("KEEP.TXT", "old");
    fs::permissions("KEEP.TXT", fs::perms(0640));
    Channels channels(screen_, files_);
    channels.open("KEEP.TXT", 1, ChannelMode::writing);
    // Nothing was written, yet the close still replaces the file, leaving it empty.
    channels.close(1);
    EXPECT_EQ(fs::status("KEEP.TXT").permissions(), fs::perms(0640));
    EXPECT_EQ(fileBytes("KEEP.TXT"), "");

    // The mask decides a new file's permissions, 0666 without 022 being 0644. It belongs to the
    // whole process, so it is put back afterwards.
    const mode_t mask = ::umask(022);
    channels.open("NEW.TXT", 1, ChannelMode::writing);
    channels.close(1);
    ::umask(mask);
    EXPECT_EQ(fs::status("NEW.TXT").permissions(), fs::perms(0644));

    // A rename needs write permission only on the folder, so the refusal must come from the old
    // file's own bits.
    fs::permissions("KEEP.TXT", fs::perms(0444));
    EXPECT_EQ(runErrorOf([&] { channels.open("keep.txt", 1, ChannelMode::writing); }), err::permissionDenied);
    EXPECT_EQ(entries(), (std::set<std::string>{"KEEP.TXT", "NEW.TXT"}));
}

// ENOENT depends on the action: reading or deleting misses the file itself, while writing would
// create it, so there the path is missing.
TEST(ErrorNumberForErrno, MapsHostFailures) {
    EXPECT_EQ(errorNumberForErrno(ENOSPC, FileAction::writing), err::diskFull);
    EXPECT_EQ(errorNumberForErrno(EPERM, FileAction::deleting), err::permissionDenied);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::reading), err::fileNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::deleting), err::fileNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::writing), err::pathNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOTDIR, FileAction::reading), err::pathNotFound);
    EXPECT_EQ(errorNumberForErrno(EIO, FileAction::reading), err::deviceIoError);
}

}  // namespace
}  // namespace kelvoran
