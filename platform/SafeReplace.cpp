/*
 * Carries out the steps of swapping new content in under an existing name and raises errno values
 * as the program's failures. KeepOwnerAndMode and FlushToDisk need the number given to
 * OpenForNewTemporary still open, and the flush must precede RenameFile, or a power cut could
 * leave the final name on unwritten data. DiscardFile and RemoveLeftovers clean up after a
 * replacement that did not finish.
 */
#include "platform/SafeReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/FileTable.h"
#include "platform/NumberedFiles.h"
#include "platform/RunDirectory.h"
#include "platform/SafeOpen.h"
#include "platform/SharedFolder.h"

namespace peklar {

std::string OpenForNewTemporary(int fileNumber, std::string_view prefix) {
  // Checked before anything is created, so that a number in use leaves no stray file behind.
  CheckNumberFree(fileNumber);
  CheckFileName(prefix);
  OpenFile f;
  f.mode = FileMode::Output;
  std::string name;
  f.fd = CreateTemporary(prefix, name);
  if (f.fd < 0) RaiseFileError(errno);
  Adopt(fileNumber, std::move(f));
  return name;
}

void KeepOwnerAndMode(int fileNumber, std::string_view like) {
  const OpenFile& f = Opened(fileNumber, FileMode::Output);
  struct stat old {};
  const std::string path(like);
  if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  mode_t mode = old.st_mode & 0777;
  // Giving a file to another owner usually needs privilege, so the group alone is tried next. If
  // that fails too, 0664 becomes 0604.
  if (::fchown(f.fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(f.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  // Comes after the ownership, so the group's rights are opened only once the group is settled.
  [[maybe_unused]] const int kept = ::fchmod(f.fd, mode);
}

void CheckWritable(std::string_view name) {
  CheckFileName(name);
  if (const int error = WriteOpenError(name)) RaiseFileError(error);
  if (const int error = StickyReplaceRefusal(name)) RaiseFileError(error);
}

void FlushToDisk(int fileNumber) {
  if (SystemCalls().fsync(OpenedInAnyMode(fileNumber).fd) != 0) {
    Raise(errno == ENOSPC || errno == EDQUOT ? kDiskFull : kDeviceIoError);
  }
}

void RenameFile(std::string_view from, std::string_view to) {
  CheckFileName(from);
  CheckFileName(to);
  std::string fromPath(from), toPath(to);
  if (SystemCalls().rename(fromPath.c_str(), toPath.c_str()) != 0) RaiseFileError(errno);
}

void SyncDirectory() {
  const int fd = SystemCalls().open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) RaiseFileError(errno);
  const int synced = SystemCalls().fsync(fd);
  // Saved at once, since close may change errno.
  const int error = errno;
  ::close(fd);
  // EINVAL: a file system that does not flush directories (the rename is then as safe as it
  // can be made there).
  if (synced != 0 && error != EINVAL) {
    Raise(error == ENOSPC || error == EDQUOT ? kDiskFull : kDeviceIoError);
  }
}

void DiscardFile(int fileNumber, std::string_view name) {
  try {
    // The two steps are tried separately: a failing close must not keep the file from being
    // removed.
    Close(fileNumber);
  } catch (const RuntimeFailure&) {
  }
  try {
    DeleteFile(name);
  } catch (const RuntimeFailure&) {
  }
}

void RemoveLeftovers(std::string_view prefix) {
  // Names are gathered first and removed once the directory is closed, because entries removed
  // during a listing can upset it. An empty prefix would match every name.
  std::vector<std::string> leftovers;
  {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
    if (!directory) return;
    while (const dirent* entry = ::readdir(directory.get())) {
      const std::string_view candidate = entry->d_name;
      if (candidate.size() >= prefix.size() && candidate.substr(0, prefix.size()) == prefix) {
        leftovers.emplace_back(candidate);
      }
    }
  }
  // A directory of that name is not removed: unlink refuses it.
  for (const std::string& name : leftovers) SystemCalls().unlink(name.c_str());
}

}  // namespace peklar
