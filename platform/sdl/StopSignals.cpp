#include "platform/sdl/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace peklar {

namespace {

// Only lock-free atomics and write() may be touched from a signal handler.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> wakeWrite{-1};
int wakeRead = -1;

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

void Wake() {
  const int fd = wakeWrite.load();
  if (fd < 0) return;
  const char byte = 1;
  // A full pipe is already readable: nothing is lost when this write cannot go in.
  [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

extern "C" void OnStopSignal(int) {
  stopRequested.store(true);
  Wake();
}

}  // namespace

void InstallStopSignals() {
  if (wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = ends[0];
      wakeWrite.store(ends[1]);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume; a sleeping host is woken through the descriptor.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &action, &previous[i]);
}

void RestoreStopSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &previous[i], nullptr);
}

bool StopRequested() {
  return stopRequested.load();
}

void RequestStop() {
  stopRequested.store(true);
  Wake();
}

int StopDescriptor() {
  return wakeRead;
}

}  // namespace peklar
