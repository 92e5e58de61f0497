#pragma once

#include <string>

#include "platform/Host.h"

// The run directory's lock: while one of these lives, this process holds an exclusive fcntl
// lock on the file "peklar.lck" in the current directory (created, empty, when missing, and
// never written; for its owner only, or for the folder's group in a folder shared by several
// accounts, SharedFolder.h). The programs that share a directory change their files only under
// it.
//
// Another program holding it is waited for, never for ever: the lock is asked for again every
// kLockRetrySeconds on the host's clock (Host::WaitOutside), the operator is told once the wait
// has lasted kLockNoteAfterSeconds (Host::TellLockWait), and after kLockPatienceSeconds the
// lock is given up with EAGAIN (failure 70, as a locked file was refused). A stopped station, a
// debugger or a stalled network file system then costs a save, not the session.
//
// A lock that cannot be taken otherwise (the lock file is a symbolic link, has a second hard
// link, is not a regular file or cannot be made; the file system has no locks) fails as its
// open or lock fails. Not to be nested: the inner one's end would release the outer one.
namespace peklar {

constexpr const char* kLockFileName = "peklar.lck";

constexpr double kLockPatienceSeconds = 5;
constexpr double kLockNoteAfterSeconds = 1;
constexpr double kLockRetrySeconds = 0.05;

class RunDirectoryLock {
 public:
  RunDirectoryLock();
  ~RunDirectoryLock();
  RunDirectoryLock(const RunDirectoryLock&) = delete;
  RunDirectoryLock& operator=(const RunDirectoryLock&) = delete;

 private:
  int fd_;
};

// Takes the lock into `fd` (closing it releases the lock); 0, or the errno value of what failed
// (EAGAIN: another program held it for the whole wait).
int LockRunDirectory(int& fd);

// What the operator is told of a wait for the lock (Host::TellLockWait), in words, naming the
// run directory: for the hosts' messages and for a program that has no host.
std::string LockWaitText(Host::LockWait state, double seconds);

}  // namespace peklar
