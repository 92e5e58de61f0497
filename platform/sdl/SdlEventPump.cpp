// The SDL host's events: what each event of the window system does, and the sleep that waits
// for them.
#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Keyboard.h"
#include "platform/sdl/SdlHostState.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Window events are fetched at least this often while the program draws (at its sleeps).
constexpr auto kPumpInterval = 4ms;
// While text input is on, SDL is asked at least this often: an input method talks to it over a
// connection of its own, which the wait does not watch.
constexpr auto kTextInputPumpInterval = 100ms;
// Without the window system's connection to wait on, SDL's own wait, in slices of at most this,
// so that a signal is noticed.
constexpr auto kUnwatchedSlice = 100ms;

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

}  // namespace

void SdlHost::State::Handle(const SDL_Event& e) {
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

void SdlHost::State::HandleQueued() {
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
}

void SdlHost::State::PumpAll() {
  SDL_PumpEvents();
  HandleQueued();
  lastPump = Clock::now();
  presentedSincePump = false;
}

void SdlHost::State::PumpIfDue() {
  if (Clock::now() - lastPump >= kPumpInterval) PumpAll();
}

std::optional<Clock::time_point> SdlHost::State::CloseIdleAudio() {
  std::optional<Clock::time_point> due = audio->CloseDue();
  if (!due || *due > Clock::now()) return due;
  audio->CloseIfIdle();
  // Still open (the callback has not yet found the queue empty): when to look again.
  return audio->CloseDue();
}

void SdlHost::State::WaitForEvents(Clock::time_point until, int descriptor) {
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
  pollfd fds[3] = {{connection, POLLIN, 0}, {StopDescriptor(), POLLIN, 0}, {descriptor, POLLIN, 0}};
  const auto left = std::max<Clock::duration>(until - Clock::now(), Clock::duration::zero());
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(left);
  timespec timeout{};
  timeout.tv_sec = whole.count();
  timeout.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(left - whole).count();
  const int ready = ::ppoll(fds, descriptor >= 0 ? 3 : 2, &timeout, nullptr);
  if ((ready > 0 && (fds[0].revents & POLLIN) != 0) ||
      (textInput && Clock::now() - lastPump >= kTextInputPumpInterval)) {
    PumpAll();
  } else {
    // Events another thread put in SDL's queue (a removed audio device).
    HandleQueued();
  }
}

}  // namespace peklar
