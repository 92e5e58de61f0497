#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>

#include "platform/Failure.h"
#include "platform/Keyboard.h"
#include "platform/LocalSeconds.h"
#include "platform/MediumProbe.h"
#include "platform/Sound.h"
#include "platform/TextScreenDump.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The window looks at the display at most this often while the program draws or polls keys;
// a wait that blocks shows the display at once.
constexpr auto kPresentInterval = 16ms;
// Drawing costs are slept away once they add up to this; what is left when the program waits
// is part of the wait (the program's clock, Now(), counts the costs at once).
constexpr auto kLongestDebt = 16ms;
// A changed picture is shown no earlier than this before the moment its drawing is due.
constexpr auto kEarliestShow = 4ms;
// Paced drawing that has fallen this far behind its deadline starts afresh from now, so a slow
// moment is not made up for by drawing at full speed afterwards.
constexpr auto kPacingSlack = 20ms;
// Window events are fetched at least this often while the program draws (at its sleeps).
constexpr auto kPumpInterval = 4ms;
// While text input is on, SDL is asked at least this often: an input method talks to it over a
// connection of its own, which the wait does not watch.
constexpr auto kTextInputPumpInterval = 100ms;
// Without the window system's connection to wait on, SDL's own wait, in slices of at most this,
// so that a signal is noticed.
constexpr auto kUnwatchedSlice = 100ms;
// A poll from a loop that only watches keys and the clock lasts until just after the clock's
// next change, so that the change is seen when it wakes.
constexpr double kAfterClockChange = 0.0005;

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

bool IsPictureEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      return true;
    default:
      return false;
  }
}

// Without a display SDL falls back on drivers whose windows nobody sees and which deliver no
// keys; a program waiting there for a key would wait for ever. They count only when asked for
// by name (SDL_VIDEODRIVER, as a CI run does).
bool IsUnseenDriver(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested == nullptr || std::string(requested).find(name) == std::string::npos;
}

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

double LocalWallClockSeconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  const std::chrono::duration<double> fraction =
      now - std::chrono::system_clock::from_time_t(whole);
  std::tm local{};
  localtime_r(&whole, &local);
  // The local calendar date and time of day, counted as if no time zone existed.
  return LocalSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec + fraction.count());
}

struct SdlHost::State {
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
  // catch up with it in steps of kLongestDebt and before it shows a changed picture.
  Clock::time_point paceDeadline = Clock::now();
  // The program's display when it has changed since the window last looked at it; the window
  // looks at most every kPresentInterval, and at once when the program blocks in a wait.
  const DisplayState* unshown = nullptr;
  const DisplayState* shown = nullptr;  // the display the window shows
  Clock::time_point lastLook{};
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

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        RequestStop();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          RequestStop();
        } else if (video && IsPictureEvent(e.window)) {
          video->Redraw();
          presentedSincePump = true;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        if (video) video->Redraw();
        break;
      case SDL_RENDER_DEVICE_RESET:
        if (video) video->TexturesLost();
        break;
      case SDL_KEYDOWN:
        if (IsFullScreenToggle(e.key.keysym)) {
          if (video && e.key.repeat == 0) {
            video->ToggleFullScreen();
            presentedSincePump = true;
          }
        } else if (auto key = KeyTextFromKeyDown(e.key.keysym, e.key.repeat != 0, textInput)) {
          PushKey(*key);
        }
        break;
      case SDL_TEXTINPUT:
        // Only while a line is read; the key-down events leave these characters alone then.
        if (textInput) {
          for (const std::string& key : KeyTextsFromTextInput(e.text.text)) PushKey(key);
        }
        break;
      case SDL_TEXTEDITING:
        // The input method's composition, shown at the entry until it is typed or dropped.
        if (textInput && video) video->SetPreedit(e.edit.text);
        break;
      case SDL_AUDIODEVICEREMOVED:
        if (audio && e.adevice.iscapture == 0) audio->DeviceRemoved(e.adevice.which);
        break;
      default:
        break;
    }
  }

  // Takes the events SDL has already queued, without asking the window system for more.
  void HandleQueued() {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
  }

  // Fetches the window system's events and takes them all.
  void PumpAll() {
    SDL_PumpEvents();
    HandleQueued();
    lastPump = Clock::now();
    presentedSincePump = false;
  }

  void PumpIfDue() {
    if (Clock::now() - lastPump >= kPumpInterval) PumpAll();
  }

  // Closes the audio device once it has been idle long enough; when that is still to come,
  // the moment.
  std::optional<Clock::time_point> CloseIdleAudio() {
    std::optional<Clock::time_point> due = audio->CloseDue();
    if (!due || *due > Clock::now()) return due;
    audio->CloseIfIdle();
    return std::nullopt;
  }

  // Sleeps until `until` or until something wakes the host: an event from the window system, a
  // stop, or `descriptor` (if any) becoming readable; takes the window events that came. Where
  // the connection to the X server is known, the process sleeps on it (and on the stop's
  // descriptor) alone, which costs nothing while nothing happens; elsewhere SDL's own wait.
  void WaitForEvents(Clock::time_point until, int descriptor = -1) {
    // An audio device left idle is closed on the way.
    if (std::optional<Clock::time_point> due = CloseIdleAudio()) until = std::min(until, *due);
    const int connection = video ? video->Connection() : -1;
    if (connection < 0) {
      const auto slice = std::min<Clock::duration>(until - Clock::now(), kUnwatchedSlice);
      const int ms = static_cast<int>(
          std::max<long>(1, std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, descriptor >= 0 ? std::min(ms, 5) : ms) != 0) {
        Handle(e);
        HandleQueued();
      }
      lastPump = Clock::now();
      presentedSincePump = false;
      return;
    }
    if (presentedSincePump) {
      // Events may be waiting in Xlib's queue already.
      PumpAll();
      return;
    }
    if (textInput) until = std::min(until, lastPump + kTextInputPumpInterval);
    pollfd fds[3] = {
        {connection, POLLIN, 0}, {StopDescriptor(), POLLIN, 0}, {descriptor, POLLIN, 0}};
    const auto left = std::max<Clock::duration>(until - Clock::now(), Clock::duration::zero());
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(whole.count()),
                           static_cast<long>(std::chrono::nanoseconds(left - whole).count())};
    const int ready = ::ppoll(fds, descriptor >= 0 ? 3 : 2, &timeout, nullptr);
    if ((ready > 0 && (fds[0].revents & POLLIN) != 0) ||
        (textInput && Clock::now() - lastPump >= kTextInputPumpInterval)) {
      PumpAll();
    } else {
      // Events another thread put in SDL's queue (a removed audio device).
      HandleQueued();
    }
  }

  // Sleeps until the paced drawing is due, so that what it drew is not shown early.
  void CatchUpForShow() {
    if (paceDeadline - Clock::now() > kEarliestShow) std::this_thread::sleep_until(paceDeadline);
  }

  // Brings the window up to date with the display the program last presented; `waiting`: the
  // program is about to wait for a key or the end of a Pause.
  void ShowUnshown(bool waiting) {
    if (!video) return;
    if (unshown) {
      lastLook = Clock::now();
      if (video->WouldChange(*unshown)) {
        CatchUpForShow();
        if (video->Show(*unshown)) presentedSincePump = true;
      }
      shown = unshown;
      unshown = nullptr;
    } else if (shown && video->WouldChange(*shown)) {
      // The pre-edit text changed over the same page.
      if (video->Show(*shown)) presentedSincePump = true;
    }
    // The first finished picture: the first one on the screen while the program waits.
    if (waiting && !held && options.holdFirstFrameSeconds > 0 && shown &&
        shown->mode == DisplayMode::Graphics) {
      Hold(*shown);
    }
  }

  // Shows the picture and keeps it there for the hold time, answering only window events, so
  // that keys pressed meanwhile stay queued for the program.
  void Hold(const DisplayState& display) {
    held = true;
    if (!video || options.holdFirstFrameSeconds <= 0) return;
    video->Show(display);
    // The real-window test waits for this line before it takes its screenshot.
    std::cerr << "peklar: holding the picture for " << options.holdFirstFrameSeconds << " s"
              << std::endl;
    const auto until = Clock::now() + Seconds(options.holdFirstFrameSeconds);
    while (Clock::now() < until && !StopRequested()) {
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_SYSWMEVENT) > 0) Handle(e);
      std::this_thread::sleep_for(10ms);
    }
  }

  // The program waited: the drawing that follows is paced from now, and never from before the
  // clock the program has already read.
  void AfterWait() { paceDeadline = std::max(paceDeadline, Clock::now()); }
};

SdlHost::SdlHost() : SdlHost(Options{}) {}

SdlHost::SdlHost(Options options) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.options = options;
  // The program's own handlers raise the stop flag; SDL's would turn signals into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Video, audio and events only: an initialised joystick subsystem would wake the event wait.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    s.whyNoGraphics = std::string("cannot take events: ") + SDL_GetError();
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    s.whyNoGraphics = std::string("no display: ") + SDL_GetError();
  } else if (IsUnseenDriver(SDL_GetCurrentVideoDriver())) {
    s.whyNoGraphics = std::string("no display (SDL found only its ") + SDL_GetCurrentVideoDriver() +
                      " video driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    s.video = SdlVideo::Open(options.videoPath, s.whyNoGraphics);
    // SDL starts with text input on; the program wants it only while a line is read.
    if (s.video) SDL_StopTextInput();
  }
  // No audio subsystem or no device: the queue runs silent, timed from the clock.
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  s.audio = std::make_unique<SdlAudio>();

  s.startSeconds = LocalWallClockSeconds();
  s.start = Clock::now();
  s.paceDeadline = s.start;
  InstallStopSignals();
}

SdlHost::~SdlHost() {
  RestoreStopSignals();
  state_->audio.reset();
  state_->video.reset();
  SDL_Quit();
}

bool SdlHost::HasGraphics() {
  State& s = *state_;
  s.CheckStop();
  if (!s.video && !s.reportedNoGraphics) {
    std::cerr << "peklar: no graphics mode: " << s.whyNoGraphics << "\n";
    s.reportedNoGraphics = true;
  }
  return s.video != nullptr;
}

double SdlHost::Now() {
  state_->CheckStop();
  return state_->Now();
}

void SdlHost::Spend(double seconds) {
  State& s = *state_;
  s.CheckStop();
  if (!(seconds > 0)) return;
  const auto now = Clock::now();
  if (now - s.paceDeadline > kPacingSlack) s.paceDeadline = now;
  // An absolute deadline: the costs add up exactly and the time the drawing itself took is
  // part of them. The process sleeps only once they add up to kLongestDebt.
  s.paceDeadline += Seconds(seconds);
  if (s.paceDeadline - now >= kLongestDebt) {
    s.PumpIfDue();
    s.CloseIdleAudio();
    std::this_thread::sleep_until(s.paceDeadline);
  }
}

void SdlHost::Present(const DisplayState& display, bool force) {
  State& s = *state_;
  s.CheckStop();
  if (!s.video) return;
  s.unshown = &display;
  // Forced or not, the window looks at most every kPresentInterval; a forced present comes
  // just before a wait, and the wait shows what is still unshown (WaitForInput).
  if (!force && Clock::now() - s.lastLook >= kPresentInterval) s.ShowUnshown(false);
  if (!force) s.PumpIfDue();
}

void SdlHost::WaitForInput(double until, Wait reason) {
  State& s = *state_;
  s.CheckStopForWait();
  const bool polling = reason == Wait::Poll;
  // A program that blocks sees its picture at once; a polling one within kPresentInterval,
  // so that a screen polling in a tight loop does not compare the page at every poll.
  if (!polling || Clock::now() - s.lastLook >= kPresentInterval) s.ShowUnshown(true);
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

void SdlHost::SetTextInput(bool on) {
  // Never throws: the keyboard switches text input off while leaving a line entry, also when
  // the run is ending.
  State& s = *state_;
  if (s.textInput == on) return;
  if (!s.video) {
    s.textInput = on;
    return;
  }
  // Every key that has reached the program so far is taken under the rule in force before the
  // switch: as key-down events with text input off, as text with it on. SDL would otherwise
  // drop typed text still in its queue when text input stops.
  s.PumpAll();
  s.textInput = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
    s.video->SetTextEntry(std::nullopt);
  }
}

void SdlHost::TextEntryAt(int row, int column, int columns) {
  State& s = *state_;
  if (s.video && s.textInput) s.video->SetTextEntry(TextEntryCell{row, column, columns});
}

void SdlHost::QueueNote(const Note& note) {
  state_->CheckStop();
  state_->audio->Queue(note);
}

int SdlHost::PendingNotes() {
  State& s = *state_;
  s.CheckStop();
  // Once the run is ending nothing waits for the sound any more.
  if (s.stopThrown) return 0;
  return s.audio->Pending();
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

MediumState SdlHost::ProbeMedium() {
  return ProbeDirectoryMedium(".");
}

void SdlHost::Finish(const DisplayState& display) {
  // Never throws: the run is over.
  State& s = *state_;
  if (s.video) {
    s.unshown = &display;
    s.ShowUnshown(false);
    // A run that never waited in graphics mode holds its last picture.
    if (!s.held && s.options.holdFirstFrameSeconds > 0) s.Hold(display);
  }
  if (display.mode == DisplayMode::Text) {
    std::cout << TextScreenDump(display);
    std::cout.flush();
  }
}

}  // namespace peklar
