#include "files/system_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <memory>
#include <set>

#include "files/sigpipe_held.hpp"

namespace kelvoran {

namespace {

constexpr int largeBufferBytes = 256 << 10;

mode_t defaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int SystemFiles::listDirectory(std::vector<std::string>& names) {
    names.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (!dir) return errno;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
    return errno;
}

namespace {

// Why a data file cannot be one: 0 for a regular file.
int notRegular(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return 0;
    if (S_ISLNK(status.st_mode)) return ELOOP;
    return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
}

}  // namespace

int SystemFiles::readFile(const std::string& name, std::string& bytes) {
    bytes.clear();
    // Through links; what is not a regular file is refused before it is
    // opened, and the opening does not block, so that a FIFO cannot hold the
    // program in it.
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0 && notRegular(status) != 0) return notRegular(status);
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fstat(fd, &status) == 0 ? notRegular(status) : errno;
    // Read into a buffer of the file's size (one byte more shows the end, or a
    // file past the limit), so that the peak is the file and not a doubling string.
    const auto expected = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    // A large buffer mapped from the system on its own goes back to it when
    // freed. The C library's threshold for that would otherwise rise to the
    // size of the first such buffer freed, and the next one stay in the heap
    // (resident after the load) as long as the program runs.
    static const int largeBuffersMapped = mallopt(M_MMAP_THRESHOLD, largeBufferBytes);
    (void)largeBuffersMapped;
    bytes.resize(std::min(expected, maxDataFileBytes) + 1);
    std::size_t used = 0;
    while (error == 0) {
        if (used == bytes.size()) {
            if (used > maxDataFileBytes) {
                error = EFBIG;
                break;
            }
            bytes.resize(std::min(used * 2, maxDataFileBytes + 1));  // it grew while read
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got > 0) {
            used += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && used > maxDataFileBytes) error = EFBIG;
    bytes.resize(used);
    ::close(fd);
    if (error != 0) bytes.clear();
    return error;
}

namespace {

// The kernel's own limit of links followed in one path.
constexpr int maxLinksFollowed = 40;

// Where a save of name lands: name itself, or the end of the chain of symbolic
// links it starts, which need not exist yet. A relative link is taken from the
// directory that holds it; a chain longer than the kernel follows is a loop.
int followLinks(const std::string& name, std::string& path) {
    path = name;
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode)) return 0;
        if (followed == maxLinksFollowed) return ELOOP;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) == target.size()) return ENAMETOOLONG;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (!target.starts_with('/') && slash != std::string::npos) target.insert(0, path, 0, slash + 1);
        path = std::move(target);
    }
}

// The directory part of a path, with its last slash; empty for the current directory.
std::string directoryPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int SystemFiles::createTemporary(const std::string& target, TemporaryFile& file) {
    file = {};
    std::string replaces;
    if (const int error = followLinks(target, replaces)) return error;
    mode_t mode = defaultFileMode();
    struct stat existing {};
    if (::lstat(replaces.c_str(), &existing) == 0) {
        if (const int error = notRegular(existing)) return error;
        if (::access(replaces.c_str(), W_OK) != 0) return errno;
        // A file nobody may write stays read-only for a privileged user too.
        if ((existing.st_mode & 0222) == 0) return EACCES;
        mode = existing.st_mode & 07777;
    }
    // In the replaced file's own directory, so that the rename is atomic.
    std::string name = directoryPrefix(replaces) + ".kelvoran-XXXXXX";  // isTemporaryName knows this pattern
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        return error;
    }
    file = {std::move(name), std::move(replaces), fd};
    return 0;
}

int SystemFiles::write(int fd, std::string_view bytes) {
    const SigpipeHeld held;
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

int SystemFiles::writeNow(int fd, std::string_view bytes, std::size_t& taken) {
    const SigpipeHeld held;
    taken = 0;
    for (;;) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put >= 0) {
            taken = static_cast<std::size_t>(put);
            return taken > 0 || bytes.empty() ? 0 : EAGAIN;
        }
        if (errno == EWOULDBLOCK) return EAGAIN;
        if (errno != EINTR) return errno;
    }
}

int SystemFiles::readNow(int fd, std::string& bytes, std::size_t most) {
    const std::size_t had = bytes.size();
    bytes.resize(had + most);
    std::size_t used = 0;
    int error = 0;
    while (used < most) {
        const ssize_t got = ::read(fd, bytes.data() + had + used, most - used);
        if (got > 0) {
            used += static_cast<std::size_t>(got);
        } else if (got == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    bytes.resize(had + used);
    return error;
}

int SystemFiles::sync(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int SystemFiles::close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int SystemFiles::rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    // The new name must survive a crash too.
    const std::string directory = directoryPrefix(to);
    const int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int SystemFiles::remove(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

int SystemFiles::openAppend(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    return fd < 0 ? errno : 0;
}

namespace {

// A regular file opened for appending or reading without waiting on a FIFO;
// what it is instead gives the errno that readFile gives.
int openRegular(const std::string& name, int flags, int& fd) {
    fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat status {};
    const int error = ::fstat(fd, &status) == 0 ? notRegular(status) : errno;
    if (error != 0) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

}  // namespace

int SystemFiles::appendRecords(const std::string& name, std::string_view firstLine, std::string_view records) {
    int fd = -1;
    if (const int error = openRegular(name, O_RDWR | O_APPEND | O_CREAT, fd)) return error;
    std::string bytes;
    struct stat status {};
    char last = '\n';
    int error = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (error == 0 && status.st_size == 0) {
        bytes = firstLine;
    } else if (error == 0 && ::pread(fd, &last, 1, status.st_size - 1) != 1) {
        error = errno != 0 ? errno : EIO;
    } else if (last != '\n') {
        bytes = last == '\r' ? "\n" : "\r\n";
    }
    if (error == 0) {
        // Joined only where something goes before them: a great many records are not copied.
        if (bytes.empty()) {
            error = write(fd, records);
        } else {
            bytes += records;
            error = write(fd, bytes);
        }
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        // What a failed write left (records before the cut, whole or not)
        // goes, so that sending them again puts each in once.
        if (error != 0 && ::ftruncate(fd, status.st_size) == 0) ::fsync(fd);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int SystemFiles::readBlocks(const std::string& name, const std::function<bool(std::string_view)>& consume) {
    int fd = -1;
    if (const int error = openRegular(name, O_RDONLY, fd)) return error;
    // A file's end cannot wait on a writer, so the reads need not block either way.
    int error = 0;
    std::string block(64 * 1024, '\0');
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got > 0) {
            bool more = false;
            try {
                more = consume(std::string_view(block.data(), static_cast<std::size_t>(got)));
            } catch (...) {
                ::close(fd);  // a reader that stops by raising (its output gone) keeps no descriptor
                throw;
            }
            if (!more) break;
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    return error;
}

HostFiles& systemHostFiles() {
    static SystemFiles files;
    return files;
}

bool isTemporaryName(std::string_view name) {
    constexpr std::string_view prefix = ".kelvoran-";
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

namespace {

// The program's own temporary files in one folder ("" for the current one).
void removeTemporariesIn(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (isTemporaryName(entry->d_name)) found.push_back(folder + entry->d_name);
    }
    for (const std::string& path : found) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
    }
}

}  // namespace

void SystemFiles::removeLeftTemporaries() {
    std::vector<std::string> names;
    if (listDirectory(names) != 0) return;
    // A save through a link writes beside the file at the end of its chain:
    // a killed one left its temporary file in that folder.
    std::set<std::string> folders = {""};
    for (const std::string& name : names) {
        if (!isSymbolicLink(name)) continue;
        std::string end;
        struct stat status {};
        if (followLinks(name, end) != 0) continue;
        if (::stat(end.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) continue;  // never a save's
        folders.insert(directoryPrefix(end));
    }
    for (const std::string& folder : folders) removeTemporariesIn(folder);
}

int SystemFiles::tryCreating() {
    const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    // A file system without unnamed files: the permission is what can be told.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return ::access(".", W_OK | X_OK) == 0 ? 0 : errno;
    return errno;
}

bool SystemFiles::isSymbolicLink(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace kelvoran
