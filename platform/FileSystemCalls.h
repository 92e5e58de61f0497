#pragma once

#include <fcntl.h>
#include <sys/types.h>

// The system calls that the file operations make, gathered in one table of function pointers.
// The program always uses the real calls; tests replace single entries to make a call fail the
// way a full or broken disk would (ENOSPC, EIO, a short write) and restore them afterwards.
namespace peklar {

struct FileSystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  // fcntl(fd, F_SETLK, request): takes the lock when no other program holds it (fails with
  // EAGAIN or EACCES when one does); the run directory's lock waits between its tries.
  int (*lock)(int fd, struct flock* request);
};

// The table in use.
FileSystemCalls& SystemCalls();
// The real calls.
const FileSystemCalls& RealSystemCalls();

// For tests: the table is the one given while this object lives, then the previous one again.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(const FileSystemCalls& calls);
  ~ScopedSystemCalls();
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  FileSystemCalls previous_;
};

}  // namespace peklar
