// The SDL host's waits: for a key or the end of a Pause, for what an idle loop shows to change,
// and for the sounding note to end. Each shows the page first, then sleeps on the window
// system's events until what it waits for comes.
#include <algorithm>
#include <chrono>

#include "platform/Keyboard.h"
#include "platform/sdl/SdlHostState.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

using Clock = std::chrono::steady_clock;

// An idle loop's poll lasts until just after what it shows next changes, so that the change is
// there to be drawn when it wakes.
constexpr double kAfterQuiet = 0.0005;

}  // namespace

void SdlHost::WaitForInput(double until, Wait reason) {
  State& s = *state_;
  s.CheckStopForWait();
  const bool polling = reason == Wait::Poll;
  // A program that blocks sees its picture at once; a polling one within the present interval,
  // so that a screen polling in a tight loop does not compare the page at every poll.
  if (!polling || s.LookDue()) s.ShowUnshown(true);
  // The input method's pre-edit text may change while the program waits for the line.
  s.WaitForKey(s.ClockPoint(until), !polling);
  s.AfterWait();
  s.CheckStop();
}

void SdlHost::WaitWhileIdle(double until, double quietUntil) {
  State& s = *state_;
  s.CheckStopForWait();
  // What the loop shows stays as it is until `quietUntil`: shown at once, and the process sleeps
  // until then, or until a key.
  s.ShowUnshown(true);
  s.WaitForKey(s.ClockPoint(std::max(until, quietUntil + kAfterQuiet)), false);
  s.AfterWait();
  s.CheckStop();
}

void SdlHost::State::WaitForKey(Clock::time_point deadline, bool showing) {
  const int presses = KeyPressCount();
  bool fetched = false;
  for (;;) {
    if (KeyPressCount() != presses || StopRequested()) break;
    if (Clock::now() >= deadline) {
      if (!fetched) PumpAll();
      break;
    }
    WaitForEvents(deadline);
    fetched = true;
    if (showing) ShowUnshown(false);
  }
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
