#include "platform/FileSystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace peklar {

namespace {

// open(2) is variadic; the table holds a plain function with the mode always given.
int RealOpen(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

int RealLock(int fd, struct flock* request) {
  return ::fcntl(fd, F_SETLK, request);
}

constexpr FileSystemCalls kRealCalls{RealOpen, ::read,   ::pread,  ::write, ::pwrite,
                                     ::fsync,  ::rename, ::unlink, RealLock};

FileSystemCalls calls = kRealCalls;

}  // namespace

FileSystemCalls& SystemCalls() {
  return calls;
}

const FileSystemCalls& RealSystemCalls() {
  return kRealCalls;
}

ScopedSystemCalls::ScopedSystemCalls(const FileSystemCalls& replacement) : previous_(calls) {
  calls = replacement;
}

ScopedSystemCalls::~ScopedSystemCalls() {
  calls = previous_;
}

}  // namespace peklar
