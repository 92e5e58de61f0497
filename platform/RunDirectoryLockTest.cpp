// The run directory's lock when another program holds it (a stopped station, a debugger, a
// stalled network file system): waited for a few seconds on the host's clock, told to the
// operator, then given up; and what is never taken as the lock file.
#include "platform/RunDirectoryLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/FailureTestSupport.h"
#include "platform/OperatorText.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/LockHolderTestSupport.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/ScratchDirectory.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

using testing::AnotherProcessGetsTheLock;
using testing::FailureOf;
using testing::LockHolder;

// Watches the lock's wait through the host: the virtual time of every note to the operator and
// of every pause; at the pause numbered `letGoAt` (from 1) it makes the holder let go.
class WaitWatcher : public testing::ForwardingHost {
 public:
  WaitWatcher(VirtualHost& inner, LockHolder* holder, int letGoAt)
      : ForwardingHost(inner), holder_(holder), letGoAt_(letGoAt) {}

  struct Note {
    LockWait state;
    double at;  // virtual seconds since the run began
    double seconds;
  };
  std::vector<Note> notes;
  int pauses = 0;

  void TellLockWait(LockWait state, double seconds) override {
    notes.push_back({state, inner_.Elapsed(), seconds});
    inner_.TellLockWait(state, seconds);
  }
  void WaitOutside(double seconds) override {
    ++pauses;
    if (pauses == letGoAt_ && holder_ != nullptr) holder_->LetGo();
    inner_.WaitOutside(seconds);
  }

 private:
  LockHolder* holder_;
  int letGoAt_;
};

class RunDirectoryLockTest : public ::testing::Test {
 protected:
  testing::ScopedRunDirectory directory_;
};

TEST_F(RunDirectoryLockTest, ALockHeldByAnotherProgramIsWaitedForFiveSecondsThenGivenUp) {
  const ScopedVirtualHost host;
  LockHolder holder;
  ASSERT_TRUE(holder.holding());
  WaitWatcher watcher(host.host(), nullptr, 0);
  ::testing::internal::CaptureStderr();
  int fd = 0;
  const int error = LockRunDirectory(fd);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(error, EAGAIN);
  EXPECT_EQ(fd, -1);
  // Asked again every 0.05 s of the host's clock, until five seconds had passed (the clock
  // counts seconds since 1970, so its sums are exact only to about a microsecond).
  constexpr double kClockError = 1e-6;
  const double waited = host.host().Elapsed();
  EXPECT_GE(waited, kLockPatienceSeconds - kClockError);
  EXPECT_LE(waited, kLockPatienceSeconds + kLockRetrySeconds + kClockError);
  EXPECT_NEAR(watcher.pauses * kLockRetrySeconds, waited, kClockError);
  // Told once the wait had lasted a second, and when it was given up; nothing in between.
  ASSERT_EQ(watcher.notes.size(), 2u);
  EXPECT_EQ(watcher.notes[0].state, Host::LockWait::Waiting);
  EXPECT_GE(watcher.notes[0].at, kLockNoteAfterSeconds - kClockError);
  EXPECT_LE(watcher.notes[0].at, kLockNoteAfterSeconds + kLockRetrySeconds + kClockError);
  EXPECT_EQ(watcher.notes[0].seconds, kLockPatienceSeconds);
  EXPECT_EQ(watcher.notes[1].state, Host::LockWait::GaveUp);
  EXPECT_EQ(watcher.notes[1].at, waited);
  // The headless runner's standard error: one line for each.
  const std::string directory = CurrentDirectoryPath();
  EXPECT_EQ(stderrText,
            "peklar-headless: another program holds the lock peklar.lck of the run directory " +
                directory +
                "; waiting up to 5 seconds for it\n"
                "peklar-headless: gave up waiting for the lock peklar.lck of the run directory " +
                directory +
                " after 5 seconds: another program still holds it, so what needed it is not "
                "written\n");
  EXPECT_EQ(host.host().OperatorLines().size(), 2u);

  // The lock as a step of the program: failure 70, as a locked file was refused; the start-up
  // check's reason.
  EXPECT_EQ(FailureOf([] { const RunDirectoryLock lock; }), kPermissionDenied);
  EXPECT_EQ(WhyNoLock(), (OperatorText{"另一个程序占着它，5 秒内没有放开",
                                       "another program holds it and did not let it go within 5 "
                                       "seconds"}));
  ::testing::internal::CaptureStderr();
  holder.LetGo();
  EXPECT_EQ(WhyNoLock(), std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // no wait, nothing told
}

TEST_F(RunDirectoryLockTest, ALockLetGoDuringTheWaitIsTaken) {
  struct Case {
    const char* what;
    int letGoAt;  // the pause at which the holder lets go
    std::vector<Host::LockWait> told;
  };
  const Case cases[] = {
      {"after a tenth of a second: nothing to tell", 2, {}},
      {"after three seconds: the wait and its end are told",
       60,
       {Host::LockWait::Waiting, Host::LockWait::Taken}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedVirtualHost host;
    LockHolder holder;
    ASSERT_TRUE(holder.holding());
    WaitWatcher watcher(host.host(), &holder, c.letGoAt);
    ::testing::internal::CaptureStderr();
    int fd = -1;
    EXPECT_EQ(LockRunDirectory(fd), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_GE(fd, 0);
    EXPECT_EQ(watcher.pauses, c.letGoAt);  // taken at the first try after the holder let go
    std::vector<Host::LockWait> told;
    for (const WaitWatcher::Note& note : watcher.notes) told.push_back(note.state);
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(AnotherProcessGetsTheLock());
    ::close(fd);
    EXPECT_TRUE(AnotherProcessGetsTheLock());
  }
}

// The operator's tools take the lock through the same functions without a host: the wait is
// then on the process's own clock.
TEST_F(RunDirectoryLockTest, WithoutAHostTheWaitRunsOnTheProcesssOwnClock) {
  LockHolder holder(0.2);  // lets go by itself
  ASSERT_TRUE(holder.holding());
  ASSERT_FALSE(HostInstalled());
  ::testing::internal::CaptureStderr();
  int fd = -1;
  EXPECT_EQ(LockRunDirectory(fd), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // under a second: nothing told
  EXPECT_FALSE(AnotherProcessGetsTheLock());
  ::close(fd);
}

// Only a regular file of this directory with one name is the lock file: a lock through a link
// would be the lock of another file, which other programs may wait on.
TEST_F(RunDirectoryLockTest, TheLockIsNeverTakenThroughALinkOrOnAFileThatIsNotRegular) {
  const ScratchDirectory elsewhere(std::filesystem::temp_directory_path(), "peklar-elsewhere-");
  const std::filesystem::path outside = elsewhere.path() / "outside";
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& outside);
    int error;
    int failure;
    OperatorText reason;
  };
  const Case cases[] = {
      {"a hard link to a file elsewhere",
       [](const std::filesystem::path& to) {
         std::filesystem::create_hard_link(to, kLockFileName);
       },
       EMLINK,
       kPermissionDenied,
       {"它有不止一个硬链接", "it has more than one hard link"}},
      {"a symbolic link to a file elsewhere",
       [](const std::filesystem::path& to) { std::filesystem::create_symlink(to, kLockFileName); },
       ELOOP,
       kPermissionDenied,
       {"它是符号链接", "it is a symbolic link"}},
      {"a dangling symbolic link",
       [](const std::filesystem::path& to) {
         std::filesystem::create_symlink(to.string() + ".nowhere", kLockFileName);
       },
       ELOOP,
       kPermissionDenied,
       {"它是符号链接", "it is a symbolic link"}},
      {"a directory",
       [](const std::filesystem::path&) { std::filesystem::create_directory(kLockFileName); },
       EISDIR,
       kPathFileAccessError,
       {"它是目录", "it is a directory"}},
      {"a FIFO",
       [](const std::filesystem::path&) { ::mkfifo(kLockFileName, 0600); },
       EINVAL,
       kPathFileAccessError,
       {"它不是普通文件", "it is not a regular file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(outside, std::ios::binary) << "kept"; }
    c.make(outside);
    int fd = 0;
    EXPECT_EQ(LockRunDirectory(fd), c.error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(WhyNoLock(), c.reason);
    EXPECT_EQ(FailureOf([] { const RunDirectoryLock lock; }), c.failure);
    // Nothing elsewhere was made, changed or locked.
    EXPECT_EQ(std::filesystem::file_size(outside), 4u);
    EXPECT_FALSE(std::filesystem::exists(outside.string() + ".nowhere"));
    std::filesystem::remove(kLockFileName);
    std::filesystem::remove(outside);
    std::filesystem::remove(outside.string() + ".nowhere");
  }
  // Where nothing stands in the way, a lock file of its own is made.
  int fd = -1;
  EXPECT_EQ(LockRunDirectory(fd), 0);
  ::close(fd);
  struct stat status {};
  ASSERT_EQ(::lstat(kLockFileName, &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_nlink, 1u);
}

}  // namespace
}  // namespace peklar
