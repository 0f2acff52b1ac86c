// The host calls of the channel layer, behind one seam so that tests can make
// any of them fail with a chosen errno and check what survives.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

// Every call returns 0 on success or the errno of the failure.
class HostFiles {
public:
    virtual ~HostFiles() = default;

    // Names of the entries of the current directory.
    virtual int listDirectory(std::vector<std::string>& names);
    // The whole content of a file in the current directory.
    virtual int readFile(const std::string& name, std::string& bytes);
    // Creates an empty file in the current directory under a fresh name that the
    // program's own names never take, with the permissions of target when that
    // exists (refused with its errno when target may not be written) or the
    // default ones under the umask otherwise.
    virtual int createTemporary(const std::string& target, std::string& name, int& fd);
    // All of bytes, or the errno of the first failure.
    virtual int write(int fd, std::string_view bytes);
    virtual int sync(int fd);
    virtual int close(int fd);
    // Replaces to by from, then syncs the directory.
    virtual int rename(const std::string& from, const std::string& to);
    virtual int remove(const std::string& name);
    // For appending, created when missing; any path.
    virtual int openAppend(const std::string& path, int& fd);
    // Starts command (looked up in PATH, no shell) with its standard input on a
    // pipe whose writing end is fd, its output discarded.
    virtual int spawnSpooler(const std::string& command, int& fd, pid_t& pid);
    // Waits for the spooler; its non-zero exit status is reported as EIO.
    virtual int waitSpooler(pid_t pid);
};

// The real host.
HostFiles& systemHostFiles();

// What the program was doing when a host call failed.
enum class FileAction { reading, writing, deleting };

// The error number of a host failure: ENOSPC/EDQUOT 61, EACCES/EPERM/EROFS 70,
// ENOENT 53 when reading or deleting, ENOTDIR (and ENOENT when writing) 76,
// ENAMETOOLONG 52, anything else 57.
int errorNumberForErrno(int errnoValue, FileAction action);

}  // namespace kelvoran
