/*
 * Folds the host's errno values into the few error numbers that errorMessage turns into the reason
 * a HistoryError carries.
 */
#include "files/host_files.hpp"

#include <cerrno>

#include "errors/errors.hpp"

namespace kelvoran {

int errorNumberForErrno(int errnoValue, FileAction action) {
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT: return err::diskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::permissionDenied;
    case ENOENT: return action == FileAction::writing ? err::pathNotFound : err::fileNotFound;
    case ENOTDIR: return err::pathNotFound;
    case ENAMETOOLONG: return err::badFileName;
    case EFBIG: return action == FileAction::writing ? err::diskFull : err::overflow;
    case ELOOP:
    case EISDIR:
    case EINVAL: return err::pathFileAccess;
    // An errno of 0 would land here too, so callers test for success first, as appendHistoryLines
    // does.
    default: return err::deviceIoError;
    }
}

}  // namespace kelvoran
