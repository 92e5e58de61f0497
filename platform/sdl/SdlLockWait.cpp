// The SDL host while the program waits for the run directory's lock, which another program
// holds: the window's title says so (the participant's picture stays as it is), standard error
// says each step, and the wait sleeps on the window system's events so that the window is
// redrawn and a close is noted (the run then ends at the host call after the wait).
#include <SDL.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/RunDirectoryLock.h"
#include "platform/sdl/SdlHostState.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

// In the title bar, where the operator looks and the participant's screen is left alone.
constexpr const char* kWaitingTitle =
    "PEKLAR - 正在等待另一程序放开文件夹锁 peklar.lck / waiting for another program to let go "
    "of the folder's lock peklar.lck";

}  // namespace

void SdlHost::TellLockWait(LockWait state, double seconds) {
  State& s = *state_;
  std::cerr << "peklar: " << LockWaitText(state, seconds) << std::endl;
  if (!s.video) return;
  if (SDL_Window* window = SDL_GetWindowFromID(s.video->WindowId())) {
    SDL_SetWindowTitle(window, state == LockWait::Waiting ? kWaitingTitle : SdlVideo::kTitle);
  }
}

void SdlHost::WaitOutside(double seconds) {
  State& s = *state_;
  const State::Clock::time_point until = State::Clock::now() + State::Seconds(seconds);
  s.ShowUnshown(false);
  while (State::Clock::now() < until) {
    // Once a stop has been asked for, its descriptor stays readable and would wake every wait.
    if (StopRequested()) {
      std::this_thread::sleep_until(until);
      break;
    }
    s.WaitForEvents(until);
  }
  s.AfterWait();
}

}  // namespace peklar
