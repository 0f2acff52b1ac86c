// The start of a screen program claims its data directory: alone there, it
// cleans up after a killed run; beside another, it is refused and touches nothing.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

class DataClaim : public testing::ProgramFixture {
protected:
    DataClaim() {
        haveCars({{"FORD", "TAURUS", "1990"}});
        for (const char* name : {".kelvoran-a1B2c3", ".kelvoran-zzzzzz", ".kelvoran-long1234", "x.kelvoran-abcdef"})
            writeFile(name, "left");
        std::filesystem::create_directory(".kelvoran-dir123");
    }
};

// Only the program's own temporary names go: six letters or digits after the prefix.
TEST_F(DataClaim, AloneItRemovesTheTemporaryFilesAKilledRunLeft) {
    const auto lock = claimDataDirectory(systemHostFiles(), DataLocation());
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->outcome(), DataLock::Outcome::held);
    EXPECT_EQ(files(), (std::vector<std::string>{".kelvoran-dir123", ".kelvoran-long1234", "FORDTAUR.90", "KELVORAN.CFG",
                                                 "x.kelvoran-abcdef"}));
}

// The temporary files may be the other program's saves in progress: they stay.
TEST_F(DataClaim, BesideAnotherItIsRefusedOnStandardErrorAndTouchesNothing) {
    const auto before = files();
    const DataLock other;
    ::testing::internal::CaptureStderr();
    const auto lock = claimDataDirectory(systemHostFiles(), DataLocation());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock);
    EXPECT_EQ(said, "kelvoran: the data in " + std::filesystem::canonical(directory.path()).string() + " is in use by another kelvoran (process " +
                        std::to_string(::getpid()) + ")\n");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(readFile(".kelvoran-a1B2c3"), "left");
}

// A save through a link writes its temporary file beside the file at the end
// of the chain: a killed one's is removed there too, and only there (not in the
// folder of a link on the way, nor where a link to a folder leads), only while
// the lock is held.
class LinkedLeftovers : public testing::ProgramFixture {
protected:
    LinkedLeftovers() {
        haveCars({{"FORD", "TAURUS", "1990"}});
        for (const char* folder : {"elsewhere", "store/real", "gone", "folder"}) std::filesystem::create_directories(folder);
        testing::writeFile("elsewhere/CAR.TXT", "car");
        testing::writeFile("store/real/CAR.TXT", "car");
        std::filesystem::create_symlink(std::filesystem::absolute("elsewhere/CAR.TXT"), "ABS.TXT");
        std::filesystem::create_symlink("real/CAR.TXT", "store/B.TXT");
        std::filesystem::create_symlink("store/B.TXT", "CHAIN.TXT");
        std::filesystem::create_symlink("gone/NEW.TXT", "DANGLING.TXT");  // a save would create it
        std::filesystem::create_symlink("folder", "FOLDER.TXT");
        for (const char* name : {"elsewhere/.kelvoran-a1B2c3", "elsewhere/x.kelvoran-abcdef", "elsewhere/.kelvoran-long1234",
                                 "store/real/.kelvoran-Zz9Yy8", "store/.kelvoran-onway1", "gone/.kelvoran-gone12",
                                 "folder/.kelvoran-folder"})
            testing::writeFile(name, "left");
        std::filesystem::create_directory("elsewhere/.kelvoran-dir123");
    }
    static bool exists(const char* name) { return std::filesystem::exists(std::filesystem::symlink_status(name)); }
};

TEST_F(LinkedLeftovers, AreRemovedBesideTheEndsOfTheLinks) {
    const auto lock = claimDataDirectory(systemHostFiles(), DataLocation());
    ASSERT_TRUE(lock);
    for (const char* gone : {"elsewhere/.kelvoran-a1B2c3", "store/real/.kelvoran-Zz9Yy8", "gone/.kelvoran-gone12"})
        EXPECT_FALSE(exists(gone)) << gone;
    for (const char* kept : {"elsewhere/x.kelvoran-abcdef", "elsewhere/.kelvoran-long1234", "elsewhere/.kelvoran-dir123",
                             "store/.kelvoran-onway1", "folder/.kelvoran-folder", "elsewhere/CAR.TXT", "store/real/CAR.TXT"})
        EXPECT_TRUE(exists(kept)) << kept;
}

TEST_F(LinkedLeftovers, StayWhileAnotherHoldsTheLock) {
    const DataLock other;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(claimDataDirectory(systemHostFiles(), DataLocation()));
    ::testing::internal::GetCapturedStderr();
    for (const char* kept : {"elsewhere/.kelvoran-a1B2c3", "store/real/.kelvoran-Zz9Yy8", "gone/.kelvoran-gone12"})
        EXPECT_TRUE(exists(kept)) << kept;
}

// A first run where no file can be created is refused before the form would
// take a whole car; where the directory file is there (in any letter case), or
// a file can be created, the program starts, and the try leaves nothing behind.
TEST(FirstRunClaim, ADirectoryThatTakesNoFileIsRefusedBeforeTheForm) {
    const struct {
        const char* what;
        const char* directoryFile;  // "" for none
        int createError;
        bool starts;
    } cases[] = {
        {"no directory file, none can be made", "", EACCES, false},
        {"no directory file, a full disk", "", ENOSPC, false},
        {"no directory file, one can be made", "", 0, true},
        {"a directory file, none can be made", "kelvoran.cfg", EACCES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::DataDirectory directory;
        if (*c.directoryFile != '\0') testing::writeFile(c.directoryFile, " 0 \r\n");
        const auto before = testing::files();
        testing::FakeHostFiles host;
        if (c.createError != 0) host.failOn(testing::HostCall::tryCreating, c.createError);
        ::testing::internal::CaptureStderr();
        const auto lock = claimDataDirectory(host, DataLocation());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lock.has_value(), c.starts);
        EXPECT_EQ(said, c.starts ? "" : "kelvoran: cannot create files in " +
                                           std::filesystem::canonical(directory.path()).string() + " (" +
                                           std::strerror(c.createError) +
                                           "): the first car could not be saved there\n");
        EXPECT_EQ(testing::files(), before);
    }
}

}  // namespace
}  // namespace kelvoran
