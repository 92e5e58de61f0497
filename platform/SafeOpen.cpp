/*
 * Opens and creates files by checking the opened descriptor rather than the name alone, so the
 * answer is about the very file that was opened. OpenRegular is the base; OpenForWritingHere adds
 * WriteRefusal's rules and hands creation to CreateHere, which CreateTemporary also uses with
 * random names. Failures travel back in errno, so it is set only after the rejected descriptor has
 * been closed.
 */
#include "platform/SafeOpen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <random>

#include "platform/FileSystemCalls.h"
#include "platform/SharedFolder.h"

namespace peklar {

// O_NONBLOCK keeps a FIFO that happens to carry the name from blocking the program; such a file
// is then refused.
int OpenRegular(std::string_view name, int flags, mode_t mode) {
  std::string path(name);
  int fd;
  do {
    fd = SystemCalls().open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Every other refusal is the system's own permission check, made by the open itself.
bool OwnerMayWrite(const struct stat& status) {
  return (status.st_mode & S_IWUSR) != 0;
}

// The link case arises only with a status from lstat. Mode 0444 lacks the owner's write bit and
// gives EACCES; a regular file of mode 0644 with one link gives 0.
int WriteRefusal(const struct stat& status) {
  if (S_ISLNK(status.st_mode)) return ELOOP;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return EINVAL;
  if (status.st_nlink > 1) return EMLINK;
  if (!OwnerMayWrite(status)) return EACCES;
  return 0;
}

int OpenForWritingHere(std::string_view name, int access, bool create, mode_t mode) {
  // Two turns: a file that someone else creates between them is opened as an existing one.
  for (int turn = 0; turn < 2; ++turn) {
    int fd = OpenRegular(name, access | O_NOFOLLOW);
    if (fd >= 0) {
      struct stat status {};
      const int refusal = ::fstat(fd, &status) != 0 ? errno : WriteRefusal(status);
      if (refusal == 0) return fd;
      ::close(fd);
      errno = refusal;
      return -1;
    }
    if (errno != ENOENT || !create) return -1;
    fd = CreateHere(name, access, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // Reached when the name was missing at each open yet taken at each create; errno is still
  // EEXIST.
  return -1;
}

int CreateHere(std::string_view name, int access, mode_t mode) {
  const int fd = OpenRegular(name, access | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd >= 0) ShareNewFile(fd, mode);
  return fd;
}

int WriteOpenError(std::string_view name) {
  struct stat status {};
  const std::string path(name);
  // lstat sees a symbolic link itself and lets a refusal be told without opening anything.
  if (::lstat(path.c_str(), &status) != 0) return errno;
  if (const int refusal = WriteRefusal(status)) return refusal;
  // Without O_TRUNC the content stays as it is.
  const int fd = OpenForWritingHere(name, O_WRONLY, false, 0);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int CreateTemporary(std::string_view prefix, std::string& name) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device entropy;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = std::string(prefix);
    for (int k = 0; k < 6; ++k) name += kLetters[pick(entropy)];
    const int fd = CreateHere(name, O_WRONLY, kPrivateFileMode);
    // Only a taken name leads to another draw; other errors, such as a full disk, end the search
    // at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace peklar
