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
// Drawing costs are slept away once they add up to this.
constexpr auto kSmallestSleep = 1ms;
// Paced drawing that has fallen this far behind its deadline starts afresh from now, so a slow
// moment is not made up for by drawing at full speed afterwards.
constexpr auto kPacingSlack = 20ms;
// Longest single sleep in a wait, so a closed window or a signal is noticed promptly.
constexpr double kWaitSliceSeconds = 0.010;
// Window events are fetched at least this often while the program draws.
constexpr auto kPumpInterval = 4ms;
// While the program waits on the window system's connection alone, SDL is still asked this
// often, for events that reached it some other way.
constexpr auto kFullPumpInterval = 50ms;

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

  Clock::time_point paceDeadline = Clock::now();
  // The program's display when it has changed since the window last looked at it; the window
  // looks at most every kPresentInterval, and at once when the program blocks in a wait.
  const DisplayState* unshown = nullptr;
  const DisplayState* shown = nullptr;  // the display the window shows
  Clock::time_point lastLook{};
  Clock::time_point lastPump{};
  // A present may have read window events into Xlib's queue, where the connection does not
  // show them: the next wait asks SDL.
  bool presentedSincePump = true;
  bool held = false;
  // The end of the run has been announced by one EndOfRun; a wait after it cannot be
  // satisfied and ends the run again.
  bool stopThrown = false;

  double Now() const {
    return startSeconds + std::chrono::duration<double>(Clock::now() - start).count();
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

  // Waits up to `ms` milliseconds for events and takes them. Asking SDL costs a dozen system
  // calls each time; where the connection to the X server is known and nothing can be hiding
  // in Xlib's queue, a wait on the connection alone tells whether there is anything to fetch,
  // which keeps a polling screen cheap.
  void WaitForEvents(int ms) {
    const int connection = video ? video->Connection() : -1;
    if (connection >= 0 && !presentedSincePump && Clock::now() - lastPump < kFullPumpInterval) {
      pollfd server{connection, POLLIN, 0};
      if (::poll(&server, 1, ms) > 0) {
        PumpAll();
      } else {
        HandleQueued();
      }
      return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms) != 0) {
      Handle(e);
      HandleQueued();
    }
    lastPump = Clock::now();
    presentedSincePump = false;
  }

  void PumpIfDue() {
    if (Clock::now() - lastPump >= kPumpInterval) PumpAll();
  }

  // Brings the window up to date with the display the program last presented; `waiting`: the
  // program is about to wait for a key or the end of a Pause.
  void ShowUnshown(bool waiting) {
    if (!video) return;
    if (unshown) {
      lastLook = Clock::now();
      if (video->Show(*unshown)) presentedSincePump = true;
      shown = unshown;
      unshown = nullptr;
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
    s.video = SdlVideo::Open(s.whyNoGraphics);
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
  // part of them, so the process sleeps instead of spinning.
  s.paceDeadline += Seconds(seconds);
  if (s.paceDeadline - now >= kSmallestSleep) {
    s.PumpIfDue();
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
  if (Clock::now() - s.lastLook >= kPresentInterval) s.ShowUnshown(false);
  if (!force) s.PumpIfDue();
}

void SdlHost::WaitForInput(double until, Wait reason) {
  State& s = *state_;
  s.CheckStopForWait();
  // A program that blocks sees its picture at once; a polling one within kPresentInterval,
  // so that a screen polling in a tight loop does not compare the page at every poll.
  if (reason != Wait::Poll || Clock::now() - s.lastLook >= kPresentInterval) {
    s.ShowUnshown(true);
  }
  const int presses = KeyPressCount();
  bool fetched = false;
  for (;;) {
    if (KeyPressCount() != presses || StopRequested()) break;
    const double left = until - s.Now();
    if (!(left > 0)) {
      if (!fetched) s.PumpAll();
      break;
    }
    // SDL waits in whole milliseconds: a poll's 2 ms is two, a Pause's seconds are slices.
    const int ms = static_cast<int>(std::ceil(std::min(left, kWaitSliceSeconds) * 1000));
    s.WaitForEvents(std::max(ms, 1));
    fetched = true;
  }
  // The time spent waiting is not owed to the drawing that follows.
  s.paceDeadline = Clock::now();
  s.CheckStop();
}

void SdlHost::SetTextInput(bool on) {
  // Never throws: the keyboard switches text input off while leaving a line entry, also when
  // the run is ending.
  State& s = *state_;
  if (s.textInput == on) return;
  s.textInput = on;
  if (!s.video) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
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
  s.audio->WaitForSound([&s] {
    s.PumpAll();
    return !StopRequested();
  });
  s.paceDeadline = Clock::now();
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
