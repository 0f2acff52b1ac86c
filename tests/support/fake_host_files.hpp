// The real host with chosen calls made to fail, and a count of the calls made.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/host_files.hpp"

namespace kelvoran::testing {

// write covers writeNow too: both put bytes on a descriptor.
enum class HostCall { list, read, createTemporary, write, sync, close, rename, remove, openAppend, spawn, watch, wait };

class FakeHostFiles : public HostFiles {
public:
    // The call fails with errnoValue from now on.
    void failOn(HostCall call, int errnoValue) { failures_[call] = errnoValue; }
    int calls() const { return calls_; }

    int listDirectory(std::vector<std::string>& names) override {
        if (const int error = fails(HostCall::list)) return error;
        return HostFiles::listDirectory(names);
    }
    int readFile(const std::string& name, std::string& bytes) override {
        if (const int error = fails(HostCall::read)) return error;
        return HostFiles::readFile(name, bytes);
    }
    int createTemporary(const std::string& target, std::string& name, int& fd) override {
        if (const int error = fails(HostCall::createTemporary)) return error;
        return HostFiles::createTemporary(target, name, fd);
    }
    int write(int fd, std::string_view bytes) override {
        if (const int error = fails(HostCall::write)) return error;
        return HostFiles::write(fd, bytes);
    }
    int writeNow(int fd, std::string_view bytes, std::size_t& taken) override {
        taken = 0;
        if (const int error = fails(HostCall::write)) return error;
        return HostFiles::writeNow(fd, bytes, taken);
    }
    int sync(int fd) override {
        if (const int error = fails(HostCall::sync)) return error;
        return HostFiles::sync(fd);
    }
    int close(int fd) override {
        // A failed close still releases the descriptor, as the host does.
        const int error = fails(HostCall::close);
        const int real = HostFiles::close(fd);
        return error != 0 ? error : real;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (const int error = fails(HostCall::rename)) return error;
        return HostFiles::rename(from, to);
    }
    int remove(const std::string& name) override {
        if (const int error = fails(HostCall::remove)) return error;
        return HostFiles::remove(name);
    }
    int openAppend(const std::string& path, int& fd) override {
        if (const int error = fails(HostCall::openAppend)) return error;
        return HostFiles::openAppend(path, fd);
    }
    int spawnSpooler(const std::string& command, int& fd, pid_t& pid) override {
        if (const int error = fails(HostCall::spawn)) return error;
        return HostFiles::spawnSpooler(command, fd, pid);
    }
    int watchSpooler(pid_t pid, int& fd) override {
        if (const int error = fails(HostCall::watch)) return error;
        return HostFiles::watchSpooler(pid, fd);
    }
    int waitSpooler(pid_t pid) override {
        if (const int error = fails(HostCall::wait)) return error;
        return HostFiles::waitSpooler(pid);
    }

private:
    int fails(HostCall call) {
        ++calls_;
        const auto found = failures_.find(call);
        return found == failures_.end() ? 0 : found->second;
    }
    std::map<HostCall, int> failures_;
    int calls_ = 0;
};

}  // namespace kelvoran::testing
