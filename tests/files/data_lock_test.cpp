#include "files/data_lock.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/data_directory.hpp"

namespace kelvoran {
namespace {

// A lock is held by an open description of the directory, so a second one in
// the same process meets it as another program would; it is gone with the
// descriptor, and the lock of another directory is another lock.
TEST(DataLock, OneHolderPerDirectoryUntilItsDescriptorCloses) {
    testing::DataDirectory directory;
    std::optional<DataLock> first(std::in_place);
    EXPECT_EQ(first->outcome(), DataLock::Outcome::held);
    {
        const DataLock second;
        EXPECT_EQ(second.outcome(), DataLock::Outcome::busy);
        EXPECT_EQ(second.holder(), ::getpid()) << "found in /proc/locks";
    }
    std::filesystem::create_directory("other");
    std::filesystem::current_path("other");
    EXPECT_EQ(DataLock().outcome(), DataLock::Outcome::held);
    std::filesystem::current_path("..");

    const DataLock moved(std::move(*first));
    first.reset();  // the moved-from lock closes nothing
    EXPECT_EQ(DataLock().outcome(), DataLock::Outcome::busy);
}

TEST(DataLock, ReleasedWhenTheHolderGoes) {
    testing::DataDirectory directory;
    { const DataLock first; }
    const DataLock again;
    EXPECT_EQ(again.outcome(), DataLock::Outcome::held);
}

// Device 08:11 (major 8, minor 17), inode 1234.
TEST(FlockHolder, ReadsTheHolderOfTheDirectoryFromProcLocks) {
    const dev_t device = ::makedev(8, 17);
    struct Case {
        const char* name;
        const char* locks;
        pid_t confirmed;  // the process worksThere confirms, 0 for none
        pid_t holder;
    } cases[] = {
        {"its line among others",
         "1: POSIX  ADVISORY  WRITE 11 08:11:1234 0 EOF\n"
         "2: FLOCK  ADVISORY  WRITE 22 08:11:999 0 EOF\n"
         "3: FLOCK  ADVISORY  WRITE 4711 08:11:1234 0 EOF\n",
         0, 4711},
        {"a waiter holds nothing", "3: -> FLOCK  ADVISORY  WRITE 33 08:11:1234 0 EOF\n", 0, 0},
        {"the inode on another device", "1: FLOCK  ADVISORY  WRITE 44 00:2f:1234 0 EOF\n", 0, 0},
        {"the inode on another device, its process confirmed", "1: FLOCK  ADVISORY  WRITE 44 00:2f:1234 0 EOF\n", 44,
         44},
        {"a process of another namespace", "1: FLOCK  ADVISORY  WRITE 0 08:11:1234 0 EOF\n", 0, 0},
        {"decimal device numbers are not these", "1: FLOCK  ADVISORY  WRITE 55 08:17:1234 0 EOF\n", 0, 0},
        {"nothing to read", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flockHolder(c.locks, device, 1234, [&](pid_t pid) { return pid == c.confirmed; }), c.holder);
    }
}

}  // namespace
}  // namespace kelvoran
