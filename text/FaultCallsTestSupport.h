#pragma once

// Shared by the fault tests: a table of system calls that counts every call the file layer
// makes and lets chosen calls fail the way a full, broken or write-protected disk would.
#include <fcntl.h>
#include <sys/types.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileSystemCalls.h"

namespace peklar::testing {

// The calls by what they do; an open counts as writing when it asks for write access.
enum class Call {
  OpenForReading,
  OpenForWriting,
  Read,
  Pread,
  Write,
  Pwrite,
  Fsync,
  Rename,
  Unlink,
  Lock
};
constexpr std::size_t kCallKinds = 10;

constexpr const char* CallName(Call call) {
  constexpr std::array<const char*, kCallKinds> kNames{
      "open for reading", "open for writing", "read", "pread", "write", "pwrite", "fsync",
      "rename",           "unlink",           "lock"};
  return kNames[static_cast<std::size_t>(call)];
}

// One fault: the call of kind `call` numbered `occurrence` (from 0) fails with `error`. With
// `partial` of 0 or more a failing write first takes that many bytes and reports them, and
// the write that continues it fails. `lasting`: every later call of that kind fails too, as
// on a disk that stays full.
struct Fault {
  Call call;
  int occurrence = 0;
  int error = EIO;
  long partial = -1;
  bool lasting = false;
};

namespace fault_detail {

struct State {
  std::vector<Fault> faults;
  std::array<int, kCallKinds> made{};
  std::array<bool, kCallKinds> failing{};  // a lasting fault or a partial write has begun
  int triggered = 0;
  // The calls of each kind made before the first rename began (all of them while there was
  // none), so that a test can tell the calls of a save before its rename from those after it.
  std::array<int, kCallKinds> beforeRename{};
  bool renamed = false;
};
inline State state;

// The error to give for this call of `call`, or 0 to let it through. `partial` receives the
// bytes a short write may still take (-1: none).
inline int Decide(Call call, long* partial = nullptr) {
  const auto kind = static_cast<std::size_t>(call);
  const int number = state.made[kind]++;
  if (partial != nullptr) *partial = -1;
  for (const Fault& f : state.faults) {
    if (f.call != call) continue;
    if (state.failing[kind] && (f.lasting || number == f.occurrence + 1)) {
      ++state.triggered;
      return f.error;
    }
    if (number != f.occurrence) continue;
    ++state.triggered;
    if (f.partial >= 0 && partial != nullptr) {
      *partial = f.partial;
      state.failing[kind] = true;
      return f.error;
    }
    if (f.lasting) state.failing[kind] = true;
    return f.error;
  }
  return 0;
}

inline int Open(const char* path, int flags, mode_t mode) {
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (const int error = Decide(writing ? Call::OpenForWriting : Call::OpenForReading)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().open(path, flags, mode);
}
inline ssize_t Read(int fd, void* buffer, size_t count) {
  if (const int error = Decide(Call::Read)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().read(fd, buffer, count);
}
inline ssize_t Pread(int fd, void* buffer, size_t count, off_t offset) {
  if (const int error = Decide(Call::Pread)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().pread(fd, buffer, count, offset);
}
// A short write takes its bytes and reports them; the disk fails on the next call.
inline ssize_t Write(int fd, const void* buffer, size_t count) {
  long partial = -1;
  if (const int error = Decide(Call::Write, &partial)) {
    if (partial >= 0 && static_cast<size_t>(partial) < count) {
      return partial == 0 ? 0 : RealSystemCalls().write(fd, buffer, static_cast<size_t>(partial));
    }
    errno = error;
    return -1;
  }
  return RealSystemCalls().write(fd, buffer, count);
}
inline ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  long partial = -1;
  if (const int error = Decide(Call::Pwrite, &partial)) {
    if (partial >= 0 && static_cast<size_t>(partial) < count) {
      return partial == 0
                 ? 0
                 : RealSystemCalls().pwrite(fd, buffer, static_cast<size_t>(partial), offset);
    }
    errno = error;
    return -1;
  }
  return RealSystemCalls().pwrite(fd, buffer, count, offset);
}
inline int Fsync(int fd) {
  if (const int error = Decide(Call::Fsync)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().fsync(fd);
}
inline int Rename(const char* from, const char* to) {
  if (!state.renamed) {
    state.beforeRename = state.made;
    state.renamed = true;
  }
  if (const int error = Decide(Call::Rename)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().rename(from, to);
}
inline int Unlink(const char* path) {
  if (const int error = Decide(Call::Unlink)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().unlink(path);
}

inline int Lock(int fd, struct flock* request) {
  if (const int error = Decide(Call::Lock)) {
    errno = error;
    return -1;
  }
  return RealSystemCalls().lock(fd, request);
}

constexpr FileSystemCalls kCountingCalls{Open,  Read,   Pread,  Write, Pwrite,
                                         Fsync, Rename, Unlink, Lock};

}  // namespace fault_detail

// While it lives, every file operation goes through the counting table with `faults` applied.
// Only one may live at a time.
class FaultyCalls {
 public:
  explicit FaultyCalls(std::vector<Fault> faults = {}) : scoped_(Install(std::move(faults))) {}
  ~FaultyCalls() { fault_detail::state = {}; }
  FaultyCalls(const FaultyCalls&) = delete;
  FaultyCalls& operator=(const FaultyCalls&) = delete;

  int Made(Call call) const { return fault_detail::state.made[static_cast<std::size_t>(call)]; }
  // The calls of this kind made before the first rename (all of them when there was none).
  int MadeBeforeRename(Call call) const {
    const auto kind = static_cast<std::size_t>(call);
    return fault_detail::state.renamed ? fault_detail::state.beforeRename[kind] : Made(call);
  }
  // How many calls were made to fail; 0 means the fault never came into play.
  int Triggered() const { return fault_detail::state.triggered; }

 private:
  static const FileSystemCalls& Install(std::vector<Fault> faults) {
    fault_detail::state = {};
    fault_detail::state.faults = std::move(faults);
    return fault_detail::kCountingCalls;
  }
  ScopedSystemCalls scoped_;
};

inline std::string Describe(const Fault& f) {
  std::string text = std::string(CallName(f.call)) + " #" + std::to_string(f.occurrence) +
                     " errno " + std::to_string(f.error);
  if (f.partial >= 0) text += " after " + std::to_string(f.partial) + " bytes";
  if (f.lasting) text += ", lasting";
  return text;
}

}  // namespace peklar::testing
