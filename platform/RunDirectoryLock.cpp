#include "platform/RunDirectoryLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/SafeOpen.h"

namespace peklar {

namespace {

// Opens the lock file for the lock, making it when it is missing. Only a regular file is taken,
// never through a symbolic link, and not a file with a second hard link: its lock would be the
// lock of a file elsewhere, which other programs may be waiting on. An existing file is opened
// without O_CREAT, so that a lock file made by another account in a sticky directory is opened
// as the system allows (protected_regular refuses O_CREAT opens of such files).
int OpenLockFile() {
  for (int turn = 0; turn < 2; ++turn) {
    int fd = OpenRegular(kLockFileName, O_RDWR | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
      fd = CreateHere(kLockFileName, O_RDWR, kPrivateFileMode);
      // Made by another program meanwhile: open it as an existing one.
      if (fd < 0 && errno == EEXIST) continue;
    }
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_nlink > 1) {
      const int error = status.st_nlink > 1 ? EMLINK : errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
  return -1;
}

// The clock, the pause and the operator's messages of the wait: the host's where one is
// installed (so that the virtual host's time counts it), else the process's own, for the
// operator's tools, which write to standard error.
double WaitClock() {
  if (HostInstalled()) return CurrentHost().Now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PauseBeforeAskingAgain() {
  if (HostInstalled()) {
    CurrentHost().WaitOutside(kLockRetrySeconds);
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(kLockRetrySeconds));
  }
}

void Tell(Host::LockWait state, double seconds) {
  if (HostInstalled()) {
    CurrentHost().TellLockWait(state, seconds);
  } else {
    std::cerr << program_invocation_short_name << ": " << LockWaitText(state, seconds) << "\n";
  }
}

// Closes the lock file unless the lock was taken, also when the wait is ended by the host (the
// headless runner's time limit).
class LockFile {
 public:
  explicit LockFile(int fd) : fd_(fd) {}
  ~LockFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  int fd() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

int LockRunDirectory(int& fd) {
  fd = -1;
  LockFile file(OpenLockFile());
  if (file.fd() < 0) return errno;
  struct flock request {};
  request.l_type = F_WRLCK;
  request.l_whence = SEEK_SET;  // from the start, the whole file
  double since = -1;
  bool told = false;
  for (;;) {
    if (SystemCalls().lock(file.fd(), &request) == 0) {
      if (told) Tell(Host::LockWait::Taken, WaitClock() - since);
      fd = file.Release();
      return 0;
    }
    const int error = errno;
    if (error == EINTR) continue;
    // Both mean that another program holds the lock (POSIX allows either).
    if (error != EAGAIN && error != EACCES) return error;
    const double now = WaitClock();
    if (since < 0) since = now;
    const double waited = now - since;
    if (!told && (waited >= kLockNoteAfterSeconds || waited >= kLockPatienceSeconds)) {
      Tell(Host::LockWait::Waiting, kLockPatienceSeconds);
      told = true;
    }
    if (waited >= kLockPatienceSeconds) {
      Tell(Host::LockWait::GaveUp, waited);
      return EAGAIN;
    }
    PauseBeforeAskingAgain();
  }
}

std::string LockWaitText(Host::LockWait state, double seconds) {
  const std::string lock =
      std::string("the lock ") + kLockFileName + " of the run directory " + CurrentDirectoryPath();
  const std::string whole = std::to_string(std::lround(seconds));
  switch (state) {
    case Host::LockWait::Waiting:
      return "another program holds " + lock + "; waiting up to " + whole + " seconds for it";
    case Host::LockWait::Taken:
      return "the other program let go of " + lock + " after " + whole + " seconds; going on";
    case Host::LockWait::GaveUp:
      return "gave up waiting for " + lock + " after " + whole +
             " seconds: another program still holds it, so what needed it is not written";
  }
  return {};
}

RunDirectoryLock::RunDirectoryLock() : fd_(-1) {
  if (const int error = LockRunDirectory(fd_)) RaiseFileError(error);
}

RunDirectoryLock::~RunDirectoryLock() {
  ::close(fd_);  // releases the lock
}

}  // namespace peklar
