/*
 * Sets up the spawn attributes in the constructor and releases them in the destructor, so the
 * pointer from get() must not be used after the object is gone.
 */
#include "files/spawn_attributes.hpp"

#include <csignal>

namespace kelvoran {

OwnGroupAttributes::OwnGroupAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigset_t pipeOnly;
    sigemptyset(&none);
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &pipeOnly);
    posix_spawnattr_setpgroup(&attributes_, 0);
    // Each setting above is ignored unless its flag is set here.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}

OwnGroupAttributes::~OwnGroupAttributes() { posix_spawnattr_destroy(&attributes_); }

}  // namespace kelvoran
