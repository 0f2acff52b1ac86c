#include "files/output_stream.hpp"

#include "errors/errors.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

void OutputStream::put(std::string_view bytes) {
    if (const int error = files_.write(fd_, bytes); error != 0)
        raiseError(errorNumberForErrno(error, FileAction::writing));
}

}  // namespace kelvoran
