// A channel target on an open descriptor of the process, such as standard
// output: the commands that write a report for a script use it.
#pragma once

#include <string_view>

#include "files/channel_target.hpp"

namespace kelvoran {

class HostFiles;

// The reader of the stream has gone (a pipe into `head`): nothing more can be
// written, and there is nobody to tell.
struct OutputClosed {};

class OutputStream final : public ByteTarget {
public:
    OutputStream(HostFiles& files, int fd) : files_(files), fd_(fd) {}

protected:
    // A write that fails raises the error of its errno (a full disk: 61); a
    // reader that has gone raises OutputClosed.
    void put(std::string_view bytes) override;

private:
    HostFiles& files_;
    int fd_;
};

}  // namespace kelvoran
