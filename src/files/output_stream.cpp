/*
 * Writes bytes straight to a descriptor and sorts failures: a broken pipe throws OutputClosed,
 * another errno a numbered error.
 */
#include "files/output_stream.hpp"

#include <cerrno>

#include "errors/errors.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

void OutputStream::put(std::string_view bytes) {
    const int error = files_.write(fd_, bytes);
    if (error == EPIPE) throw OutputClosed{};
    if (error != 0) raiseError(errorNumberForErrno(error, FileAction::writing));
}

}  // namespace kelvoran
