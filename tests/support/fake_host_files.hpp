// The one fake host of the tests: the system's files with chosen calls made
// to fail, a printer that can be kept offline or made to fault on chosen
// bytes, and a count of the calls made. Every host call of the channel layer
// goes through HostFiles, so this is where a test makes the disk or printer fail.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "files/system_files.hpp"

namespace kelvoran::testing {

// write covers writeNow too: both put bytes on a descriptor.
enum class HostCall { list, read, createTemporary, write, sync, close, rename, remove, openAppend, spawn, watch, wait, appendRecords, readBlocks, tryCreating };

class FakeHostFiles : public SystemFiles {
public:
    FakeHostFiles() = default;
    // The printer comes online by this clock (see onlineAt).
    explicit FakeHostFiles(Backend& clock) : clock_(&clock) {}

    // The call fails with errnoValue from now on.
    void failOn(HostCall call, int errnoValue) { failures_[call] = errnoValue; }
    // Only the next call fails with errnoValue.
    void failOnce(HostCall call, int errnoValue) { once_[call] = errnoValue; }
    int calls() const { return calls_; }

    // With a clock, the printer cannot be opened (ENOENT) until it reaches onlineAt.
    double onlineAt = 0;
    // The next write of exactly these bytes fails with EIO, and this is cleared.
    std::string faultOn;
    pid_t spooler = -1;  // the last spooler started

    int listDirectory(std::vector<std::string>& names) override {
        if (const int error = fails(HostCall::list)) return error;
        return SystemFiles::listDirectory(names);
    }
    int readFile(const std::string& name, std::string& bytes) override {
        if (const int error = fails(HostCall::read)) return error;
        return SystemFiles::readFile(name, bytes);
    }
    int createTemporary(const std::string& target, TemporaryFile& file) override {
        if (const int error = fails(HostCall::createTemporary)) return error;
        return SystemFiles::createTemporary(target, file);
    }
    int write(int fd, std::string_view bytes) override {
        if (const int error = fails(HostCall::write)) return error;
        if (!faultOn.empty() && bytes == faultOn) {
            faultOn.clear();
            return EIO;
        }
        return SystemFiles::write(fd, bytes);
    }
    int writeNow(int fd, std::string_view bytes, std::size_t& taken) override {
        taken = 0;
        if (const int error = fails(HostCall::write)) return error;
        if (!faultOn.empty() && bytes == faultOn) {
            faultOn.clear();
            return EIO;
        }
        return SystemFiles::writeNow(fd, bytes, taken);
    }
    int sync(int fd) override {
        if (const int error = fails(HostCall::sync)) return error;
        return SystemFiles::sync(fd);
    }
    int close(int fd) override {
        // A failed close still releases the descriptor, as the host does.
        const int error = fails(HostCall::close);
        const int real = SystemFiles::close(fd);
        return error != 0 ? error : real;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (const int error = fails(HostCall::rename)) return error;
        return SystemFiles::rename(from, to);
    }
    int remove(const std::string& name) override {
        if (const int error = fails(HostCall::remove)) return error;
        return SystemFiles::remove(name);
    }
    int openAppend(const std::string& path, int& fd) override {
        if (const int error = fails(HostCall::openAppend)) return error;
        if (clock_ != nullptr && clock_->monotonicSeconds() < onlineAt) return ENOENT;
        return SystemFiles::openAppend(path, fd);
    }
    int appendRecords(const std::string& name, std::string_view firstLine, std::string_view records) override {
        if (const int error = fails(HostCall::appendRecords)) return error;
        return SystemFiles::appendRecords(name, firstLine, records);
    }
    int readBlocks(const std::string& name, const std::function<bool(std::string_view)>& consume) override {
        if (const int error = fails(HostCall::readBlocks)) return error;
        return SystemFiles::readBlocks(name, consume);
    }
    int tryCreating() override {
        if (const int error = fails(HostCall::tryCreating)) return error;
        return SystemFiles::tryCreating();
    }
    int spawnSpooler(const std::string& command, int& fd, int& errors, pid_t& pid) override {
        if (const int error = fails(HostCall::spawn)) return error;
        const int error = SystemFiles::spawnSpooler(command, fd, errors, pid);
        if (error == 0) spooler = pid;
        return error;
    }
    int watchSpooler(pid_t pid, int& fd) override {
        if (const int error = fails(HostCall::watch)) return error;
        return SystemFiles::watchSpooler(pid, fd);
    }
    int waitSpooler(pid_t pid) override {
        // A failed wait still reaps the spooler, as a failed close releases its descriptor.
        const int error = fails(HostCall::wait);
        const int real = SystemFiles::waitSpooler(pid);
        return error != 0 ? error : real;
    }

private:
    int fails(HostCall call) {
        ++calls_;
        if (const auto once = once_.find(call); once != once_.end()) {
            const int error = once->second;
            once_.erase(once);
            return error;
        }
        const auto found = failures_.find(call);
        return found == failures_.end() ? 0 : found->second;
    }
    Backend* clock_ = nullptr;
    std::map<HostCall, int> failures_;
    std::map<HostCall, int> once_;
    int calls_ = 0;
};

}  // namespace kelvoran::testing
