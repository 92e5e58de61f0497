// The SDL host shows the program's page: at most once a display refresh while the program draws,
// at once when it waits, never before the paced drawing is due; and, for the real-window test,
// holds the first finished picture.
#include <SDL.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/DisplayState.h"
#include "platform/TextScreenDump.h"
#include "platform/sdl/SdlHostState.h"
#include "platform/sdl/StopSignals.h"

namespace peklar {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A changed picture is shown no earlier than this before the moment its drawing is due.
constexpr auto kEarliestShow = 4ms;

}  // namespace

void SdlHost::State::CatchUpForShow() {
  if (paceDeadline - Clock::now() > kEarliestShow) std::this_thread::sleep_until(paceDeadline);
}

void SdlHost::State::ShowUnshown(bool waiting) {
  showAfterSleep = false;
  if (!video) return;
  if (unshown) {
    lastLook = Clock::now();
    if (video->WouldChange(*unshown)) {
      CatchUpForShow();
      if (video->Show(*unshown)) {
        presentedSincePump = true;
        ++picturesShown;
      }
    }
    // Until the window has shown something other than black, every present looks: the first
    // picture comes as soon as it is drawn.
    if (video->Blank()) lastLook = {};
    shown = unshown;
    unshown = nullptr;
  } else if (shown && video->WouldChange(*shown)) {
    // The pre-edit text changed over the same page.
    if (video->Show(*shown)) {
      presentedSincePump = true;
      ++picturesShown;
    }
  }
  // The first finished picture: the first one on the screen while the program waits.
  if (waiting && !held && options.holdFirstFrameSeconds > 0 && shown &&
      shown->mode == DisplayMode::Graphics) {
    Hold(*shown);
  }
}

void SdlHost::State::Hold(const DisplayState& display) {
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

void SdlHost::Present(const DisplayState& display, bool force) {
  State& s = *state_;
  s.CheckStop();
  if (!s.video) return;
  s.unshown = &display;
  // A forced present comes just before a wait, and the wait shows what is still unshown
  // (SdlWaits.cpp). Otherwise the page is shown when the process has just slept the paced
  // drawing away (SdlHost::Spend), or when a present interval has passed since the window last
  // looked and the drawing is not ahead of the clock (a change after a wait, drawing slower than
  // its pace); drawing that is ahead is shown at its sleep, or at the wait that follows it.
  // Until the window has shown something other than black every present looks, so that the
  // first picture comes as soon as it is drawn.
  if (force) return;
  if (s.showAfterSleep || (s.video && s.video->Blank()) || (s.LookDue() && s.DrawingDue())) {
    s.ShowUnshown(false);
  }
  s.PumpIfDue();
}

long SdlHost::PicturesShown() const {
  return state_->picturesShown;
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
