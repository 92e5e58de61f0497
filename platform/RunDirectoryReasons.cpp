#include "platform/RunDirectoryReasons.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/FileSystemCalls.h"
#include "platform/RunDirectoryLock.h"
#include "platform/SafeOpen.h"
#include "platform/SharedFolder.h"

namespace peklar {

namespace {

// An errno value in words for the operator.
std::string ErrorText(int error) {
  switch (error) {
    case ELOOP:
      return "it is a symbolic link";
    case EMLINK:
      return "it has more than one hard link";
    case EISDIR:
      return "it is a directory";
    case EINVAL:
      return "it is not a regular file";
    case EAGAIN:
      return "another program holds it and did not let it go within " +
             std::to_string(static_cast<int>(kLockPatienceSeconds)) + " seconds";
    default:
      return std::strerror(error);
  }
}

}  // namespace

std::optional<std::string> WhyNoNewFile() {
  std::string name;
  const int fd = CreateTemporary("peklar.chk.", name);
  if (fd < 0) return ErrorText(errno);
  const char byte = 0;
  int error = 0;
  ssize_t written;
  do {
    written = SystemCalls().write(fd, &byte, 1);
  } while (written < 0 && errno == EINTR);
  if (written != 1) {
    error = written == 0 ? ENOSPC : errno;
  } else if (SystemCalls().fsync(fd) != 0) {
    error = errno;
  }
  ::close(fd);
  SystemCalls().unlink(name.c_str());
  if (error != 0) return ErrorText(error);
  return std::nullopt;
}

std::optional<std::string> WhyNoLock() {
  int lock = -1;
  if (const int error = LockRunDirectory(lock)) return ErrorText(error);
  ::close(lock);
  return std::nullopt;
}

std::optional<std::string> WhyNotWritable(std::string_view name) {
  const int error = WriteOpenError(name);
  if (error == 0 || error == ENOENT) return std::nullopt;
  if (error == EACCES) {
    struct stat status {};
    const std::string path(name);
    if (::lstat(path.c_str(), &status) == 0 && !OwnerMayWrite(status)) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", status.st_mode & 07777u);
      return std::string("it is read-only (mode ") + mode + ")";
    }
  }
  return ErrorText(error);
}

std::optional<std::string> WhyNotReplaceable(std::string_view name) {
  if (std::optional<std::string> why = WhyNotWritable(name)) return why;
  if (StickyReplaceRefusal(name) != 0) {
    return "it belongs to another account and the run directory has the sticky bit, so only "
           "that account (or the directory's owner) may replace it";
  }
  return std::nullopt;
}

std::optional<std::string> WhyNotReadable(std::string_view name) {
  const int fd = OpenRegular(name, O_RDONLY);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  if (errno == ENOENT) return std::nullopt;
  return ErrorText(errno);
}

std::string CurrentDirectoryPath() {
  std::array<char, 4096> path{};
  if (::getcwd(path.data(), path.size()) == nullptr) return ".";
  return path.data();
}

}  // namespace peklar
