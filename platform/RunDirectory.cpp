/*
 * Looks up, inspects and deletes files by name, relative to the current directory, without
 * entering them in the table of open files. A lookup that finds no file answers with nothing,
 * while a failed delete raises the system's error.
 */
#include "platform/RunDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/SafeOpen.h"

namespace peklar {

bool NameTaken(std::string_view name) {
  struct stat status {};
  const std::string path(name);
  // lstat looks at a link itself, where stat would fail on a dangling one.
  return ::lstat(path.c_str(), &status) == 0;
}

std::optional<std::string> FindFileIgnoringCase(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  auto isRegular = [](const std::string& path) {
    struct stat status {};
    // stat follows links, so a link to a regular file passes.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  };
  auto sameIgnoringCase = [&](std::string_view other) {
    return std::equal(name.begin(), name.end(), other.begin(), other.end(), [](char a, char b) {
      // Only A to Z are folded, so the match does not depend on the locale.
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
      return lower(a) == lower(b);
    });
  };
  std::string exact(name);
  // The exact name wins even when a smaller name in other case exists.
  if (isRegular(exact)) return exact;
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
  if (!directory) return std::nullopt;
  // Several names can match; the smallest is taken, so the answer does not depend on the
  // order in which the directory lists them.
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(directory.get())) {
    std::string candidate = entry->d_name;
    // With DATA.TXT and Data.txt present, data.txt finds DATA.TXT, as A sorts before a.
    if (sameIgnoringCase(candidate) && isRegular(candidate) && (!found || candidate < *found)) {
      found = candidate;
    }
  }
  return found;
}

std::optional<std::uint8_t> LastByteOf(std::string_view name) {
  CheckFileName(name);
  const int fd = OpenRegular(name, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::optional<std::uint8_t> last;
  struct stat status {};
  // An empty file has no last byte, and its size minus 1 would be a negative offset.
  if (::fstat(fd, &status) == 0 && status.st_size > 0) {
    std::uint8_t byte = 0;
    if (SystemCalls().pread(fd, &byte, 1, status.st_size - 1) == 1) last = byte;
  }
  ::close(fd);
  return last;
}

void DeleteFile(std::string_view name) {
  CheckFileName(name);
  std::string path(name);
  if (SystemCalls().unlink(path.c_str()) != 0) RaiseFileError(errno);
}

}  // namespace peklar
