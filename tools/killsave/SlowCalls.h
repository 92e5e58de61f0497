#pragma once

// For the child programs of the file tests (killsave-child, station-child): the file-system
// seam with its writes, flushes and renames slowed down, so that a save lasts long enough for a
// kill or another program's save to land in the middle of it; and their common command line,
//   CHILD [--slow-writes MICROSECONDS] NAME COUNT
#include <time.h>

#include <cstdlib>
#include <cstring>

#include "platform/FileSystemCalls.h"

namespace peklar::slow {

inline long microseconds = 0;  // how long each slowed call waits first

inline void Wait() {
  const timespec pause{microseconds / 1000000, (microseconds % 1000000) * 1000};
  ::nanosleep(&pause, nullptr);
}
inline ssize_t Write(int fd, const void* data, size_t size) {
  Wait();
  return RealSystemCalls().write(fd, data, size);
}
inline int Fsync(int fd) {
  Wait();
  return RealSystemCalls().fsync(fd);
}
inline int Rename(const char* from, const char* to) {
  Wait();
  return RealSystemCalls().rename(from, to);
}

// The real calls, with writes, flushes and renames slowed when `microseconds` is above 0.
inline FileSystemCalls Calls() {
  FileSystemCalls calls = RealSystemCalls();
  if (microseconds > 0) {
    calls.write = Write;
    calls.fsync = Fsync;
    calls.rename = Rename;
  }
  return calls;
}

// Reads [--slow-writes MICROSECONDS] into `microseconds`; the index of NAME in argv, or 0 for a
// command line that is not NAME COUNT after it.
inline int ReadCommandLine(int argc, char** argv) {
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--slow-writes") == 0) {
    microseconds = std::atol(argv[2]);
    first = 3;
  }
  return argc - first == 2 && microseconds >= 0 ? first : 0;
}

}  // namespace peklar::slow
