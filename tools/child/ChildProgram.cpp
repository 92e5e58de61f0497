#include "tools/child/ChildProgram.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/Host.h"
#include "platform/virtual/VirtualHost.h"
#include "topten/TopTenTable.h"

namespace peklar::child {

namespace {

long slowMicroseconds = 0;  // how long each slowed call waits first

void Wait() {
  const timespec pause{slowMicroseconds / 1000000, (slowMicroseconds % 1000000) * 1000};
  ::nanosleep(&pause, nullptr);
}
ssize_t SlowWrite(int fd, const void* data, size_t size) {
  Wait();
  return RealSystemCalls().write(fd, data, size);
}
int SlowFsync(int fd) {
  Wait();
  return RealSystemCalls().fsync(fd);
}
int SlowRename(const char* from, const char* to) {
  Wait();
  return RealSystemCalls().rename(from, to);
}

// The stations are real programs sharing a directory in real time: a wait for the lock that
// another one holds lasts its seconds on the wall clock as well as on the virtual one.
class RealLockWaits : public VirtualHost {
 public:
  void WaitOutside(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    VirtualHost::WaitOutside(seconds);
  }
};

}  // namespace

int RunChild(int argc, char** argv, std::string_view program,
             const std::function<int(const ChildCommand&)>& work) {
  const std::optional<ChildCommand> command = ReadChildCommand(argc, argv);
  if (!command) {
    std::cerr << "usage: " << program << " [" << kSlowWritesOption << " MICROSECONDS] NAME COUNT\n";
    return 2;
  }
  RealLockWaits host;
  InstallHost(&host);
  LoadTopTen();
  return work(*command);
}

FileSystemCalls SlowedCalls(long microseconds) {
  FileSystemCalls calls = RealSystemCalls();
  if (microseconds > 0) {
    slowMicroseconds = microseconds;
    calls.write = SlowWrite;
    calls.fsync = SlowFsync;
    calls.rename = SlowRename;
  }
  return calls;
}

void Say(std::string_view text) {
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace peklar::child
