#include "platform/FileErrors.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>

#include "platform/Failure.h"

namespace peklar {

namespace {

struct ErrnoRow {
  int error;
  int failure;
};

constexpr std::array<ErrnoRow, 17> kErrnoFailures{{
    {ENOENT, kFileNotFound},
    {ENOTDIR, kPathNotFound},
    {EACCES, kPermissionDenied},
    {EPERM, kPermissionDenied},
    {EROFS, kPermissionDenied},
    // A symbolic link or a file with more than one hard link, refused for writing.
    {ELOOP, kPermissionDenied},
    {EMLINK, kPermissionDenied},
    // The run directory's lock, held by another program for longer than the program waits: as a
    // file locked by another program was refused.
    {EAGAIN, kPermissionDenied},
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    {EIO, kDeviceIoError},
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {ENAMETOOLONG, kBadFileName},
    {ENOMEM, kOutOfMemory},
    {EISDIR, kPathFileAccessError},
}};

// Names have no directory part, so the only directory on the path is the current one; it can
// have been removed while the program runs (it then has no links left).
bool CurrentDirectoryMissing() {
  struct stat status {};
  return ::stat(".", &status) != 0 || status.st_nlink == 0;
}

}  // namespace

int FailureFromErrno(int error, bool directoryMissing) {
  if (error == ENOENT && directoryMissing) return kPathNotFound;
  for (const ErrnoRow& row : kErrnoFailures) {
    if (row.error == error) return row.failure;
  }
  return kPathFileAccessError;
}

void RaiseFileError(int error) {
  Raise(FailureFromErrno(error, error == ENOENT && CurrentDirectoryMissing()));
}

void CheckFileName(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    Raise(kBadFileName);
  }
}

}  // namespace peklar
