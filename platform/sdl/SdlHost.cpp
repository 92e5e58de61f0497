// The SDL host: starting SDL and the window, the program's clock and the pacing of drawing,
// the note queue, text input and the disk probe. Its events, waits and presents have files of
// their own (SdlEventPump.cpp, SdlWaits.cpp, SdlPresent.cpp) over the state in SdlHostState.h.
#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/LocalSeconds.h"
#include "platform/MediumProbe.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHostState.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Paced drawing that has fallen this far behind its deadline starts afresh from now, so a slow
// moment is not made up for by drawing at full speed afterwards.
constexpr auto kPacingSlack = 20ms;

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
    if (s.video) {
      // SDL starts with text input on; the program wants it only while a line is read.
      SDL_StopTextInput();
      s.presentInterval =
          std::max(State::kShortestPresentInterval, State::Seconds(s.video->RefreshSeconds()));
    }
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
  // part of them. The process sleeps only once they add up to the present interval, and the
  // present that follows the operation shows the page (SdlPresent.cpp): one wake for the sleep
  // and the picture.
  s.paceDeadline += State::Seconds(seconds);
  if (s.paceDeadline - now >= s.presentInterval) {
    s.PumpIfDue();
    s.CloseIdleAudio();
    std::this_thread::sleep_until(s.paceDeadline);
    s.showAfterSleep = true;
  }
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

MediumState SdlHost::ProbeMedium() {
  return ProbeDirectoryMedium(".");
}

}  // namespace peklar
