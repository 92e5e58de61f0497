/*
 * Tries out what a run needs of its directory and turns the errno that stands in the way into
 * words in two languages. Each check returns nothing when all is well and otherwise ends in
 * ErrorText, except where a more exact reason is known, as for a read-only mode or a sticky
 * directory. WhyNoNewFile creates its probe through CreateTemporary, as OpenForNewTemporary does,
 * so both meet the same obstacles.
 */
#include "platform/RunDirectoryReasons.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/FileSystemCalls.h"
#include "platform/OperatorText.h"
#include "platform/RunDirectoryLock.h"
#include "platform/SafeOpen.h"
#include "platform/SharedFolder.h"

namespace peklar {

namespace {

// An errno value in words for the operator, in both languages. The English of the system's own
// messages is the C library's; the Chinese is the program's, for the errors the checks of the
// run directory can meet, and otherwise the system's English after a Chinese lead.
struct ErrorWords {
  int error;
  const char* chinese;
  const char* english;  // nullptr: the C library's message
};
constexpr std::array<ErrorWords, 16> kErrorWords{{
    {ELOOP, "它是符号链接", "it is a symbolic link"},
    {EMLINK, "它有不止一个硬链接", "it has more than one hard link"},
    {EISDIR, "它是目录", "it is a directory"},
    {EINVAL, "它不是普通文件", "it is not a regular file"},
    {EACCES, "权限不够", nullptr},
    {EPERM, "不允许的操作", nullptr},
    {EROFS, "只读文件系统", nullptr},
    {ENOSPC, "磁盘没有空间了", nullptr},
    {EDQUOT, "超出磁盘配额", nullptr},
    {EIO, "输入/输出错误", nullptr},
    {ENOLCK, "没有可用的锁", nullptr},
    {ENOENT, "没有这个文件或目录", nullptr},
    {ENOTDIR, "路径中有一项不是目录", nullptr},
    {ENAMETOOLONG, "文件名太长", nullptr},
    {EMFILE, "打开的文件太多", nullptr},
    {ENFILE, "打开的文件太多", nullptr},
}};

OperatorText ErrorText(int error) {
  // EAGAIN gets its own sentence because LockRunDirectory returns it after the whole wait. The
  // cast makes a patience of 5 read "5" and not "5.000000".
  if (error == EAGAIN) {
    const std::string seconds = std::to_string(static_cast<int>(kLockPatienceSeconds));
    return {"另一个程序占着它，" + seconds + " 秒内没有放开",
            "another program holds it and did not let it go within " + seconds + " seconds"};
  }
  for (const ErrorWords& words : kErrorWords) {
    if (words.error != error) continue;
    return {words.chinese, words.english != nullptr ? words.english : std::strerror(error)};
  }
  const std::string system = std::strerror(error);
  return {"系统错误：" + system, system};
}

}  // namespace

std::optional<OperatorText> WhyNoNewFile() {
  std::string name;
  const int fd = CreateTemporary("peklar.chk.", name);
  if (fd < 0) return ErrorText(errno);
  // One byte is written because a full disk may still allow an empty file; the space may even be
  // claimed only at the flush.
  const char byte = 0;
  // Kept apart from errno, which the close and unlink below may overwrite.
  int error = 0;
  ssize_t written;
  do {
    written = SystemCalls().write(fd, &byte, 1);
  } while (written < 0 && errno == EINTR);
  if (written != 1) {
    // A write of nothing sets no errno, so it counts as a full disk.
    error = written == 0 ? ENOSPC : errno;
  } else if (SystemCalls().fsync(fd) != 0) {
    error = errno;
  }
  ::close(fd);
  SystemCalls().unlink(name.c_str());
  if (error != 0) return ErrorText(error);
  return std::nullopt;
}

// May last the whole lock patience while another program holds the lock. The descriptor is closed
// at once, which releases it again.
std::optional<OperatorText> WhyNoLock() {
  int lock = -1;
  if (const int error = LockRunDirectory(lock)) return ErrorText(error);
  ::close(lock);
  return std::nullopt;
}

std::optional<OperatorText> WhyNotWritable(std::string_view name) {
  const int error = WriteOpenError(name);
  if (error == 0 || error == ENOENT) return std::nullopt;
  // EACCES has two sources: the owner's write bit is off, or the system refused the open. Only the
  // first is told with its mode, so 0444 gives "mode 0444" while a refused 0644 file gets the
  // general text.
  if (error == EACCES) {
    struct stat status {};
    const std::string path(name);
    if (::lstat(path.c_str(), &status) == 0 && !OwnerMayWrite(status)) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", status.st_mode & 07777u);
      return OperatorText{std::string("它是只读的（权限 ") + mode + "）",
                          std::string("it is read-only (mode ") + mode + ")"};
    }
  }
  return ErrorText(error);
}

std::optional<OperatorText> WhyNotReplaceable(std::string_view name) {
  if (std::optional<OperatorText> why = WhyNotWritable(name)) return why;
  if (StickyReplaceRefusal(name) != 0) {
    return OperatorText{
        "它属于另一个帐户，而运行目录设了粘着位（sticky bit），只有那个帐户（或目录的所有者）"
        "才能替换它",
        "it belongs to another account and the run directory has the sticky bit, so only that "
        "account (or the directory's owner) may replace it"};
  }
  return std::nullopt;
}

std::optional<OperatorText> WhyNotReadable(std::string_view name) {
  // Without O_NOFOLLOW a symbolic link is followed, unlike in the write checks.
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
  // Fails when the path does not fit or the directory is gone; messages then show a dot.
  if (::getcwd(path.data(), path.size()) == nullptr) return ".";
  return path.data();
}

}  // namespace peklar
