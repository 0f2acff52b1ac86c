// The host calls of the channel layer, behind one seam so that tests can make
// any of them fail with a chosen errno and check what survives. The real host
// is the system's files (system_files.hpp), which start the print spooler
// through the spooler's processes (spooler_processes.hpp); the tests'
// FakeHostFiles stands in for it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

// A file being written to replace another: the temporary file and the path
// that it is renamed to when complete.
struct TemporaryFile {
    std::string name;
    std::string replaces;
    int fd = -1;
};

// Every call returns 0 on success or the errno of the failure.
class HostFiles {
public:
    virtual ~HostFiles() = default;

    // Names of the entries of the current directory.
    virtual int listDirectory(std::vector<std::string>& names) = 0;
    // The whole content of a regular file in the current directory, or of the
    // one a symbolic link leads to, at most maxDataFileBytes: a larger one gives
    // EFBIG, a loop of links ELOOP, a dangling link ENOENT, and anything else
    // that is not a regular file (a FIFO, a device) EINVAL or, for a
    // directory, EISDIR, without waiting for a writer.
    virtual int readFile(const std::string& name, std::string& bytes) = 0;
    // Creates an empty file, under a fresh name that the program's own names
    // never take, beside what a save of target replaces: target itself, or
    // the end of the chain of symbolic links that target starts, so that the
    // rename replaces that file and the links stay. It takes the permissions
    // of the replaced file when that exists (refused with its errno when it may
    // not be written) or the default ones under the umask otherwise. A file
    // that is not a regular one, or a loop of links, is refused as readFile
    // refuses it.
    virtual int createTemporary(const std::string& target, TemporaryFile& file) = 0;
    // All of bytes, or the errno of the first failure.
    virtual int write(int fd, std::string_view bytes) = 0;
    // As much of bytes as a non-blocking descriptor takes now, counted in taken;
    // EAGAIN when it takes nothing now, or the errno of a failure.
    virtual int writeNow(int fd, std::string_view bytes, std::size_t& taken) = 0;
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    // Replaces to by from, then syncs the directory that holds to.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& name) = 0;
    // For appending, created when missing; any path. Never waits: a FIFO that
    // nobody reads gives ENXIO, and fd takes bytes without blocking (writeNow).
    virtual int openAppend(const std::string& path, int& fd) = 0;
    // Appends whole records to a line file in one write, then syncs it. A new
    // or empty file gets firstLine before them; a last line left without its
    // LF (a write cut short) is ended first, so that it stays a line of its
    // own. A write or sync that fails takes the file back to its length
    // before. A file that is not a regular one (a FIFO, a directory, a link to
    // either) is refused as readFile refuses it; a link to a file is followed.
    virtual int appendRecords(const std::string& name, std::string_view firstLine, std::string_view records) = 0;
    // The content of a regular file (links followed) handed to consume block by
    // block, without a limit on its size, until consume returns false.
    virtual int readBlocks(const std::string& name, const std::function<bool(std::string_view)>& consume) = 0;
    // Removes the temporary files that an earlier run, killed while it saved,
    // left behind, in the current directory and beside the file at the end of
    // each of its symbolic links: only regular files of the program's own
    // temporary pattern.
    virtual void removeLeftTemporaries() = 0;
    // True when name is a symbolic link, wherever it leads; false also when
    // that cannot be told.
    virtual bool isSymbolicLink(const std::string& name) = 0;
    // 0 when a file can be created in the current directory now, or the errno
    // of the try: a file without a name is made and dropped, so that nothing
    // is left even by a kill.
    virtual int tryCreating() = 0;

    // The print spooler's processes. Starts command (looked up in PATH, no shell) in a process group of its
    // own, with its standard input on a pipe whose writing end is fd (taking
    // bytes without blocking), its standard output discarded and its error
    // output on a pipe whose reading end is errors (read without waiting).
    virtual int spawnSpooler(const std::string& command, int& fd, int& errors, pid_t& pid) = 0;
    // Appends to bytes what fd holds now, at most most bytes, without waiting
    // for more; 0 also when it holds nothing yet or has reached its end.
    virtual int readNow(int fd, std::string& bytes, std::size_t most) = 0;
    // A descriptor that becomes readable once the spooler has ended.
    virtual int watchSpooler(pid_t pid, int& fd) = 0;
    // Waits for the spooler; its non-zero exit status is reported as EIO.
    virtual int waitSpooler(pid_t pid) = 0;
    // Kills the spooler and everything it started, so that nothing of its job
    // is printed, and reaps it.
    virtual void stopSpooler(pid_t pid) = 0;
};

// Far above any file this program writes (a car file is a few kilobytes), low
// enough that a runaway file cannot exhaust memory.
inline constexpr std::size_t maxDataFileBytes = 8u << 20;

// The real host: the system's files.
HostFiles& systemHostFiles();

// What the program was doing when a host call failed.
enum class FileAction { reading, writing, deleting };

// The error number of a host failure: ENOSPC/EDQUOT 61, EACCES/EPERM/EROFS 70,
// ENOENT 53 when reading or deleting, ENOTDIR (and ENOENT when writing) 76,
// ENAMETOOLONG 52, EFBIG 61 when writing (the file size limit) and 6 when
// reading (a file too large to be data), ELOOP/EISDIR/EINVAL 75 (not a regular
// file), anything else 57.
int errorNumberForErrno(int errnoValue, FileAction action);

}  // namespace kelvoran
