// A channel target on an open descriptor of the process, such as standard
// output: the commands that write a report for a script use it.
#pragma once

#include <string_view>

#include "files/channel_target.hpp"

namespace kelvoran {

class HostFiles;

class OutputStream final : public ByteTarget {
public:
    OutputStream(HostFiles& files, int fd) : files_(files), fd_(fd) {}

protected:
    // A write that fails (a closed pipe, a full disk) is a device I/O error.
    void put(std::string_view bytes) override;

private:
    HostFiles& files_;
    int fd_;
};

}  // namespace kelvoran
