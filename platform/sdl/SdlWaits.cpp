// The SDL host's waits: for a key or the end of a Pause, and for the sounding note to end. Each
// shows the page first, then sleeps on the window system's events until what it waits for comes.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/sdl/SdlHostState.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

using Clock = std::chrono::steady_clock;

// A poll from a loop that only watches keys and the clock lasts until just after the clock's
// next change, so that the change is seen when it wakes.
constexpr double kAfterClockChange = 0.0005;

// The first moment after `now` (local seconds) at which the program's clock can read
// differently: the next tick of Timer or the next whole second of TimeText (both counted from
// midnight; the date offset is whole days).
double NextClockChange(double now) {
  const double day = std::floor(now / 86400) * 86400;
  const double ofDay = now - day;
  const double tick = (std::floor(ofDay / kClockTickSeconds) + 1) * kClockTickSeconds;
  const double second = std::floor(ofDay) + 1;
  return day + std::min(tick, second);
}

}  // namespace

void SdlHost::WaitForInput(double until, Wait reason) {
  State& s = *state_;
  s.CheckStopForWait();
  const bool polling = reason == Wait::Poll;
  // A program that blocks sees its picture at once; a polling one within kPresentInterval,
  // so that a screen polling in a tight loop does not compare the page at every poll.
  if (!polling || Clock::now() - s.lastLook >= State::kPresentInterval) s.ShowUnshown(true);
  // Nothing the idle loop watches can change before the clock does.
  if (reason == Wait::Idle) until = std::max(until, NextClockChange(s.Now()) + kAfterClockChange);
  const Clock::time_point deadline = s.ClockPoint(until);
  const int presses = KeyPressCount();
  bool fetched = false;
  for (;;) {
    if (KeyPressCount() != presses || StopRequested()) break;
    if (Clock::now() >= deadline) {
      if (!fetched) s.PumpAll();
      break;
    }
    s.WaitForEvents(deadline);
    fetched = true;
    // The input method's pre-edit text changed while the program waits for the line.
    if (!polling) s.ShowUnshown(false);
  }
  s.AfterWait();
  s.CheckStop();
}

void SdlHost::WaitForSound() {
  State& s = *state_;
  s.CheckStopForWait();
  s.ShowUnshown(false);
  s.audio->WaitForSound([&s](int descriptor, Clock::duration timeout) {
    s.WaitForEvents(Clock::now() + timeout, descriptor);
    return !StopRequested();
  });
  s.AfterWait();
  s.CheckStop();
}

}  // namespace peklar
