#pragma once

// For tests: another program that holds the run directory's lock (a station stopped while it
// saves, a debugger, a stalled network file system).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/RunDirectoryLock.h"

namespace peklar::testing {

// Another program: a child process that takes the lock on peklar.lck in the current directory
// and holds it until it is told to let go (or, with `ownSeconds`, lets go by itself after that
// many seconds of real time).
class LockHolder {
 public:
  explicit LockHolder(double ownSeconds = -1) : lettingGoItself_(ownSeconds >= 0) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      const int fd = ::open(kLockFileName, O_RDWR | O_CREAT, 0600);
      struct flock request {};
      request.l_type = F_WRLCK;
      request.l_whence = SEEK_SET;
      const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &request) == 0 ? 'h' : 'x';
      if (::write(fromChild[1], &held, 1) != 1) ::_exit(1);
      if (ownSeconds >= 0) {
        ::usleep(static_cast<useconds_t>(ownSeconds * 1e6));
      } else {
        char go = 0;
        [[maybe_unused]] const ssize_t got = ::read(toChild[0], &go, 1);
      }
      ::_exit(0);  // the lock goes with the process
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    tell_ = toChild[1];
    char held = 0;
    holding_ = ::read(fromChild[0], &held, 1) == 1 && held == 'h';
    ::close(fromChild[0]);
  }
  ~LockHolder() { LetGo(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }

  // Lets go of the lock and is gone when this returns.
  void LetGo() {
    if (pid_ <= 0) return;
    if (!lettingGoItself_) {
      const char go = 'g';
      [[maybe_unused]] const ssize_t sent = ::write(tell_, &go, 1);
    }
    ::close(tell_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  bool lettingGoItself_;
  pid_t pid_ = -1;
  int tell_ = -1;
  bool holding_ = false;
};

// Whether another process could take the lock now (it takes it and lets go at once).
inline bool AnotherProcessGetsTheLock() {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(kLockFileName, O_RDWR);
    struct flock request {};
    request.l_type = F_WRLCK;
    request.l_whence = SEEK_SET;
    ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &request) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace peklar::testing
