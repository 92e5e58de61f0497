#include "platform/sdl/StopSignals.h"

#include <atomic>
#include <csignal>

namespace peklar {

namespace {

// Only a lock-free atomic may be touched from a signal handler.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

extern "C" void OnStopSignal(int) {
  stopRequested.store(true);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume; the flag is looked at between the host's short waits.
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
}

}  // namespace peklar
