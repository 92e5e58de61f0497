#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/DisplayState.h"
#include "platform/Failure.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/StopSignals.h"

// What the SDL host keeps between its calls, shared by its files: SdlHost.cpp (start, clock,
// sound, text input), SdlEventPump.cpp (the window system's events), SdlWaits.cpp (the waits)
// and SdlPresent.cpp (showing the page).
namespace peklar {

struct SdlHost::State {
  using Clock = std::chrono::steady_clock;

  // The window looks at the display at most once a refresh of the display it is on
  // (presentInterval), and never more often than this, while the program draws or polls keys;
  // a wait that blocks shows the display at once. Drawing costs are slept away once they add up
  // to the same time, and the window looks at the page as soon as the sleep is over, so that
  // the process wakes once for both and shows each picture once its drawing is due; what is
  // left when the program waits is part of the wait (the program's clock, Now(), counts the
  // costs at once).
  static constexpr Clock::duration kShortestPresentInterval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));

  static Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  }

  Options options;
  std::unique_ptr<SdlVideo> video;
  std::unique_ptr<SdlAudio> audio;
  std::string whyNoGraphics;
  bool reportedNoGraphics = false;
  bool textInput = false;

  // The wall clock is read once; from then on it advances with the monotonic clock, so a change
  // of the system clock does not make the program jump.
  double startSeconds = 0;
  Clock::time_point start = Clock::now();

  // Where the paced drawing has got to: the drawing costs charged so far, counted from when the
  // program last waited. The program's clock is never behind it, and the process sleeps to
  // catch up with it in steps of presentInterval and before it shows a changed picture.
  Clock::time_point paceDeadline = Clock::now();
  // The program's display when it has changed since the window last looked at it; the window
  // looks at most every presentInterval, and at once when the program blocks in a wait.
  const DisplayState* unshown = nullptr;
  const DisplayState* shown = nullptr;  // the display the window shows
  Clock::time_point lastLook{};
  Clock::duration presentInterval = kShortestPresentInterval;
  // The process has just slept the paced drawing away: the next present shows the page.
  bool showAfterSleep = false;
  // Pictures sent to the window, for tests and measurements.
  long picturesShown = 0;
  Clock::time_point lastPump{};
  // A present may have read window events into Xlib's queue, where the connection does not
  // show them: the next wait asks SDL first.
  bool presentedSincePump = true;
  bool held = false;
  // The end of the run has been announced by one EndOfRun; a wait after it cannot be
  // satisfied and ends the run again.
  bool stopThrown = false;

  // The program's clock: the wall clock, or the paced drawing where it is ahead.
  Clock::time_point ProgramTime() const { return std::max(Clock::now(), paceDeadline); }
  double Now() const {
    return startSeconds + std::chrono::duration<double>(ProgramTime() - start).count();
  }
  // The steady clock's moment for a reading of the program's clock; a wait without an end
  // (infinity) never comes.
  Clock::time_point ClockPoint(double seconds) const {
    const double after = seconds - startSeconds;
    if (!(after < 1e9)) return Clock::time_point::max();
    return start + Seconds(after);
  }

  // A closed window or a signal ends the run at the next host call.
  void CheckStop() {
    if (StopRequested() && !stopThrown) {
      stopThrown = true;
      throw EndOfRun{0, true};
    }
  }

  // A wait cannot be satisfied once the run is ending.
  void CheckStopForWait() {
    CheckStop();
    if (stopThrown) throw EndOfRun{0, true};
  }

  // The window system's events (SdlEventPump.cpp).
  void Handle(const SDL_Event& e);
  // Takes the events SDL has already queued, without asking the window system for more.
  void HandleQueued();
  // Fetches the window system's events and takes them all.
  void PumpAll();
  void PumpIfDue();
  // Closes the audio device once it has been idle long enough; when that is still to come,
  // the moment.
  std::optional<Clock::time_point> CloseIdleAudio();
  // Sleeps until `until` or until something wakes the host: an event from the window system, a
  // stop, or `descriptor` (if any) becoming readable; takes the window events that came. Where
  // the connection to the X server is known, the process sleeps on it (and on the stop's
  // descriptor) alone, which costs nothing while nothing happens; elsewhere SDL's own wait.
  void WaitForEvents(Clock::time_point until, int descriptor = -1);

  // Sleeps until `deadline` or a key press, taking the window's events; `showing`: shows what
  // changed after each wake (the pre-edit text of a line being read) (SdlWaits.cpp).
  void WaitForKey(Clock::time_point deadline, bool showing);

  // Showing the page (SdlPresent.cpp).
  // Sleeps until the paced drawing is due, so that what it drew is not shown early.
  void CatchUpForShow();
  // The paced drawing has caught up with the clock.
  bool DrawingDue() const { return paceDeadline <= Clock::now(); }
  // A present interval has passed since the window last looked at the page.
  bool LookDue() const { return Clock::now() - lastLook >= presentInterval; }
  // Brings the window up to date with the display the program last presented; `waiting`: the
  // program is about to wait for a key or the end of a Pause.
  void ShowUnshown(bool waiting);
  // Shows the picture and keeps it there for the hold time, answering only window events, so
  // that keys pressed meanwhile stay queued for the program.
  void Hold(const DisplayState& display);

  // The program waited: the drawing that follows is paced from now, and never from before the
  // clock the program has already read.
  void AfterWait() { paceDeadline = std::max(paceDeadline, Clock::now()); }
};

}  // namespace peklar
