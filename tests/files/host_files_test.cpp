// The error number of each host failure.
#include "files/host_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "errors/errors.hpp"

namespace kelvoran {
namespace {

// Maps pairs of an errno and a file action to error numbers, because the errno alone does not
// settle the result.
TEST(ErrorNumberForErrno, MapsHostFailures) {
    EXPECT_EQ(errorNumberForErrno(ENOSPC, FileAction::writing), err::diskFull);
    EXPECT_EQ(errorNumberForErrno(EPERM, FileAction::deleting), err::permissionDenied);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::reading), err::fileNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::deleting), err::fileNotFound);
    // ENOENT while writing means the folder is absent, since a write can create the file itself;
    // reading or deleting blames the file.
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::writing), err::pathNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOTDIR, FileAction::reading), err::pathNotFound);
    EXPECT_EQ(errorNumberForErrno(EIO, FileAction::reading), err::deviceIoError);
}

}  // namespace
}  // namespace kelvoran
