#include "platform/SharedFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace peklar {

namespace {

// The owner's permissions given to the group as well: 0600 -> 0660, 0644 -> 0664.
mode_t WithGroupAsOwner(mode_t mode) {
  return mode | ((mode & S_IRWXU) >> 3);
}

}  // namespace

FolderSharing CurrentFolderSharing() {
  struct stat folder {};
  if (::stat(".", &folder) != 0) return FolderSharing::NotShared;
  if ((folder.st_mode & S_ISGID) != 0 && (folder.st_mode & S_IWGRP) != 0) {
    return FolderSharing::GroupFolder;
  }
  if ((folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0) {
    return FolderSharing::StickyFolder;
  }
  return FolderSharing::NotShared;
}

void ShareNewFile(int fd, mode_t mode) {
  const FolderSharing sharing = CurrentFolderSharing();
  if (sharing == FolderSharing::NotShared) return;
  struct stat folder {};
  struct stat file {};
  if (::stat(".", &folder) != 0 || ::fstat(fd, &file) != 0) return;
  // A set-group-id directory gives its group to what is made in it; elsewhere the file has its
  // maker's group, and is given the directory's only where its maker belongs to that group.
  if (file.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
    return;
  }
  // fchmod, unlike the creating open, is not cut by the umask.
  [[maybe_unused]] const int shared = ::fchmod(fd, WithGroupAsOwner(mode));
}

int StickyReplaceRefusal(std::string_view name) {
  struct stat folder {};
  struct stat file {};
  const std::string path(name);
  if (::stat(".", &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return 0;
  if (::lstat(path.c_str(), &file) != 0) return 0;
  const uid_t me = ::geteuid();
  if (me == 0 || file.st_uid == me || folder.st_uid == me) return 0;
  return EPERM;
}

}  // namespace peklar
