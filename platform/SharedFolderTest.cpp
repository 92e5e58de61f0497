// Files the program makes in a run directory shared by several accounts get the directory's
// group as well; anywhere else they stay as they were made.
#include "platform/SharedFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/NumberedFiles.h"
#include "platform/RandomFiles.h"
#include "platform/RunDirectoryLock.h"
#include "platform/SafeOpen.h"
#include "platform/virtual/RunDirectoryTestSupport.h"

namespace peklar {
namespace {

struct Made {
  mode_t mode;
  gid_t group;
};

Made StatusOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return {status.st_mode & 07777, status.st_gid};
}

// The three ways the program makes a file: the lock file, a temporary file that becomes the
// list or a new record, and a data file (the glyph store made anew).
struct Files {
  Made lock, temporary, data;
};

Files MakeTheFiles() {
  int lock = -1;
  EXPECT_EQ(LockRunDirectory(lock), 0);
  ::close(lock);
  std::string temporary;
  const int fd = CreateTemporary("list.new.", temporary);
  EXPECT_GE(fd, 0);
  ::close(fd);
  OpenRandom(1, "HZIDX.LIB", 2);
  Close(1);
  return {StatusOf(kLockFileName), StatusOf(temporary), StatusOf("HZIDX.LIB")};
}

TEST(SharedFolder, NewFilesGetTheFoldersGroupOnlyWhereTheFolderIsShared) {
  // A group other than the process's own where the superuser may give one, so that the group
  // seen is the folder's and not the maker's.
  const gid_t folderGroup = ::geteuid() == 0 ? 65534 : ::getegid();
  // The umask cuts the group's bits from what open makes; a shared folder's files keep them.
  const mode_t umask = 027;
  struct Case {
    mode_t folderMode;
    FolderSharing sharing;
    mode_t lock, temporary, data;  // the modes expected
    bool folderGroupExpected;
  };
  const Case cases[] = {
      {0700, FolderSharing::NotShared, 0600, 0600, 0640, false},
      {0770, FolderSharing::NotShared, 0600, 0600, 0640, false},   // no set-group-id bit
      {02750, FolderSharing::NotShared, 0600, 0600, 0640, true},   // not writable by the group
      {01770, FolderSharing::NotShared, 0600, 0600, 0640, false},  // sticky, not for all
      {0777, FolderSharing::NotShared, 0600, 0600, 0640, false},   // not sticky
      {02770, FolderSharing::GroupFolder, 0660, 0660, 0664, true},
      {03770, FolderSharing::GroupFolder, 0660, 0660, 0664, true},
      {01777, FolderSharing::StickyFolder, 0660, 0660, 0664, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "folder mode " << std::oct << c.folderMode);
    const testing::ScopedRunDirectory directory;
    ASSERT_EQ(::chown(".", static_cast<uid_t>(-1), folderGroup), 0);
    ASSERT_EQ(::chmod(".", c.folderMode), 0);
    EXPECT_EQ(CurrentFolderSharing(), c.sharing);
    const mode_t previous = ::umask(umask);
    const Files made = MakeTheFiles();
    ::umask(previous);
    EXPECT_EQ(made.lock.mode, c.lock);
    EXPECT_EQ(made.temporary.mode, c.temporary);
    EXPECT_EQ(made.data.mode, c.data);
    if (c.folderGroupExpected) {
      for (const Made& m : {made.lock, made.temporary, made.data}) EXPECT_EQ(m.group, folderGroup);
    }
    ASSERT_EQ(::chmod(".", 0700), 0);
  }
}

// A file that exists is never given to the group: only what the program makes now.
TEST(SharedFolder, AFileThatExistsKeepsItsMode) {
  const testing::ScopedRunDirectory directory;
  {
    const int fd = ::open(kLockFileName, O_RDWR | O_CREAT | O_EXCL, 0600);
    ::close(fd);
  }
  ASSERT_EQ(::chmod(kLockFileName, 0600), 0);
  ASSERT_EQ(::chmod(".", 02770), 0);
  int lock = -1;
  EXPECT_EQ(LockRunDirectory(lock), 0);
  ::close(lock);
  EXPECT_EQ(StatusOf(kLockFileName).mode, 0600u);
  ASSERT_EQ(::chmod(".", 0700), 0);
}

}  // namespace
}  // namespace peklar
