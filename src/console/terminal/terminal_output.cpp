/*
 * Writes straight to the descriptor, dropping from the front of the view what each call accepted.
 */
#include "console/terminal/terminal_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kelvoran {

void writeToTerminal(std::string_view bytes) {
    std::fflush(stdout);
    while (!bytes.empty()) {
        const auto count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        // Zero ends it too, as retrying without progress could loop forever.
        if (count <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

}  // namespace kelvoran
