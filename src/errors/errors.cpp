/*
 * Turns an error number into its message text and throws it as a RunError. Both raiseError
 * overloads end in the one constructor, which takes its text from errorMessage, so what() and
 * errorMessage agree for the same number.
 */
#include "errors/errors.hpp"

#include <utility>

namespace kelvoran {

std::string errorMessage(int number) {
    switch (number) {
    case err::illegalFunctionCall: return "Illegal function call";
    case err::overflow: return "Overflow";
    case err::deviceTimeout: return "Device timeout";
    case err::deviceFault: return "Device fault";
    case err::outOfPaper: return "Out of paper";
    case err::badFileName: return "Bad file name or number";
    case err::fileNotFound: return "File not found";
    case err::badFileMode: return "Bad file mode";
    case err::fileAlreadyOpen: return "File already open";
    case err::deviceIoError: return "Device I/O error";
    case err::diskFull: return "Disk full";
    case err::inputPastEnd: return "Input past end of file";
    case err::deviceUnavailable: return "Device unavailable";
    case err::permissionDenied: return "Permission denied";
    case err::diskNotReady: return "Disk not ready";
    case err::diskMediaError: return "Disk-media error";
    case err::pathFileAccess: return "Path/File access error";
    case err::pathNotFound: return "Path not found";
    // An unlisted number still gets a text instead of a second error, so a RunError can be built
    // from any int.
    default: return "Unprintable error";
    }
}

// The file name stays out of the message: a catcher asks file(), where "" means that no file has
// been named yet.
RunError::RunError(int number, std::string file)
    : std::runtime_error(errorMessage(number)), number_(number), file_(std::move(file)) {}

void raiseError(int number) { throw RunError(number); }

void raiseError(int number, std::string file) { throw RunError(number, std::move(file)); }

}  // namespace kelvoran
