#pragma once

// The run directory's lock: while one of these lives, this process holds an exclusive fcntl
// lock on the file "peklar.lck" in the current directory (created, empty, for its owner only,
// when missing, and never written); another program that asks for the lock waits until it is
// released. The programs that share a directory change their files only under it. A lock that
// cannot be taken (the lock file cannot be made, the file system has no locks) fails as its
// open or lock fails. Not to be nested: the inner one's end would release the outer one.
namespace peklar {

constexpr const char* kLockFileName = "peklar.lck";

class RunDirectoryLock {
 public:
  RunDirectoryLock();
  ~RunDirectoryLock();
  RunDirectoryLock(const RunDirectoryLock&) = delete;
  RunDirectoryLock& operator=(const RunDirectoryLock&) = delete;

 private:
  int fd_;
};

// Takes the lock into `fd` (closing it releases the lock); 0, or the errno value of what failed.
int LockRunDirectory(int& fd);

}  // namespace peklar
