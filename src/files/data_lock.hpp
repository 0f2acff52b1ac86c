// One screen program per data directory: an advisory lock that the program
// holds for its whole run, so that a second one cannot overwrite its saves with
// stale data or remove its temporary files while it writes them.
//
// The lock is an flock on the data directory itself, not on a lock file: it
// adds no file to the user's directory, needs no write permission there, and
// leaves nothing stale behind. The kernel drops it with the last descriptor,
// so a killed program holds no lock. The process that holds it is found in
// /proc/locks.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string_view>

namespace kelvoran {

class DataLock {
public:
    enum class Outcome {
        held,         // this program holds the lock
        busy,         // another program holds it
        unavailable,  // the directory cannot be locked here (opened or flocked)
    };

    // Tries once, without waiting, to lock the current directory.
    DataLock();
    ~DataLock();
    DataLock(DataLock&& other) noexcept;
    DataLock& operator=(DataLock&&) = delete;
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    Outcome outcome() const { return outcome_; }
    // For a busy lock, the process that holds it; 0 when that cannot be known.
    pid_t holder() const { return holder_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::unavailable;
    pid_t holder_ = 0;
};

// The process that holds an flock on the file of this device and inode, read
// from the text of /proc/locks; 0 when no line names one. A line with the
// inode but other device numbers (a file system whose stat reports a device of
// its own, as btrfs does for a subvolume) counts when worksThere confirms its
// process.
pid_t flockHolder(std::string_view procLocks, dev_t device, ino_t inode,
                  const std::function<bool(pid_t)>& worksThere);

}  // namespace kelvoran
