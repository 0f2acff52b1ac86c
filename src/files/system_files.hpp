// The system's files: the host calls of the channel layer on the real file
// system, and the print spooler started as the spooler's processes. The
// tests' FakeHostFiles builds on it, making chosen calls fail.
#pragma once

#include <string_view>

#include "files/host_files.hpp"
#include "files/spooler_processes.hpp"

namespace kelvoran {

class SystemFiles : public HostFiles {
public:
    int listDirectory(std::vector<std::string>& names) override;
    int readFile(const std::string& name, std::string& bytes) override;
    int createTemporary(const std::string& target, TemporaryFile& file) override;
    int write(int fd, std::string_view bytes) override;
    int writeNow(int fd, std::string_view bytes, std::size_t& taken) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& name) override;
    int openAppend(const std::string& path, int& fd) override;
    int appendRecords(const std::string& name, std::string_view firstLine, std::string_view records) override;
    int readBlocks(const std::string& name, const std::function<bool(std::string_view)>& consume) override;
    void removeLeftTemporaries() override;
    bool isSymbolicLink(const std::string& name) override;
    int tryCreating() override;

    int spawnSpooler(const std::string& command, int& fd, int& errors, pid_t& pid) override {
        return spooler_.spawn(command, fd, errors, pid);
    }
    int readNow(int fd, std::string& bytes, std::size_t most) override;
    int watchSpooler(pid_t pid, int& fd) override { return spooler_.watch(pid, fd); }
    int waitSpooler(pid_t pid) override { return spooler_.wait(pid); }
    void stopSpooler(pid_t pid) override { spooler_.stop(pid); }

private:
    SpoolerProcesses spooler_;
};

// True for a name that createTemporary makes.
bool isTemporaryName(std::string_view name);

}  // namespace kelvoran
