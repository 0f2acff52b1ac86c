// How the program starts a child (the spooler, a reminder's command): no
// signal blocked, SIGPIPE at its default, and in a process group of its own,
// so that ending the group ends whatever the child started too.
#pragma once

#include <spawn.h>

namespace kelvoran {

class OwnGroupAttributes {
public:
    OwnGroupAttributes();
    ~OwnGroupAttributes();
    OwnGroupAttributes(const OwnGroupAttributes&) = delete;
    OwnGroupAttributes& operator=(const OwnGroupAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

}  // namespace kelvoran
