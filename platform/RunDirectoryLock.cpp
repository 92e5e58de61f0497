#include "platform/RunDirectoryLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/SafeOpen.h"

namespace peklar {

int LockRunDirectory(int& fd) {
  fd = OpenRegular(kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW, kPrivateFileMode);
  if (fd < 0) return errno;
  struct flock request {};
  request.l_type = F_WRLCK;
  request.l_whence = SEEK_SET;  // from the start, the whole file
  while (SystemCalls().lock(fd, &request) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    fd = -1;
    return error;
  }
  return 0;
}

RunDirectoryLock::RunDirectoryLock() : fd_(-1) {
  if (const int error = LockRunDirectory(fd_)) RaiseFileError(error);
}

RunDirectoryLock::~RunDirectoryLock() {
  ::close(fd_);  // releases the lock
}

}  // namespace peklar
