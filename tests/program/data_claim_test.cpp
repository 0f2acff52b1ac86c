// The start of a screen program claims its data directory: alone there, it
// cleans up after a killed run; beside another, it is refused and touches nothing.
#include <unistd.h>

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

}  // namespace
}  // namespace kelvoran
