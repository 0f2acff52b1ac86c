/*
 * Takes an flock on the working directory and, when another process has it, looks for that process
 * in /proc/locks. The constructor does all the work and leaves one of three outcomes; only a held
 * lock keeps its descriptor open, and closing that descriptor in the destructor releases the lock.
 * flockHolder gets the lock text and the process check as arguments, so it touches no system state
 * itself.
 */
#include "files/data_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace kelvoran {

namespace {

// "08:01:1234": major and minor in hexadecimal, the inode in decimal.
bool readFileId(const std::string& text, unsigned& major, unsigned& minor, unsigned long long& inode) {
    char first = 0;
    char second = 0;
    std::istringstream in(text);
    in >> std::hex >> major >> first >> minor >> second >> std::dec >> inode;
    // The peek rejects trailing text, so "08:01:1234x" is no id.
    return in && first == ':' && second == ':' && in.peek() == std::char_traits<char>::eof();
}

// The program whose working directory is the one of this device and inode:
// the data directory of a screen program is its working directory.
bool worksIn(pid_t pid, dev_t device, ino_t inode) {
    // stat follows the cwd link to the directory itself. It fails for a process that has ended or
    // may not be inspected, which counts as no match.
    struct stat status {};
    const std::string cwd = "/proc/" + std::to_string(pid) + "/cwd";
    return ::stat(cwd.c_str(), &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

// Empty when the file cannot be opened; flockHolder then finds no line and returns 0.
std::string procLocksText() {
    std::ifstream in("/proc/locks");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

pid_t flockHolder(std::string_view procLocks, dev_t device, ino_t inode,
                  const std::function<bool(pid_t)>& worksThere) {
    // "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234 0 EOF"; a waiter's line has
    // "->" after the number and holds nothing.
    std::istringstream lines{std::string(procLocks)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, id;
        long long pid = 0;
        // On a waiter's line "->" lands in kind, so the test for FLOCK drops it.
        if (!(fields >> number >> kind >> advisory >> access >> pid >> id) || kind != "FLOCK" || pid <= 0) continue;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long lineInode = 0;
        if (!readFileId(id, major, minor, lineInode) || lineInode != inode) continue;
        const auto holder = static_cast<pid_t>(pid);
        if ((major == ::major(device) && minor == ::minor(device)) || worksThere(holder)) return holder;
    }
    return 0;
}

DataLock::DataLock() {
    fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::held;
        return;
    }
    // Other flock failures keep the outcome unavailable, as set in the class.
    if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::busy;
        struct stat status {};
        if (::fstat(fd_, &status) == 0) {
            holder_ = flockHolder(procLocksText(), status.st_dev, status.st_ino,
                                  [&](pid_t pid) { return worksIn(pid, status.st_dev, status.st_ino); });
        }
    }
    ::close(fd_);
    // Tells the destructor that nothing is left to close.
    fd_ = -1;
}

DataLock::~DataLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataLock::DataLock(DataLock&& other) noexcept
    : fd_(other.fd_), outcome_(other.outcome_), holder_(other.holder_) {
    // Without this both objects would close the same descriptor, and the first to go would release
    // the lock.
    other.fd_ = -1;
    other.outcome_ = Outcome::unavailable;
}

}  // namespace kelvoran
