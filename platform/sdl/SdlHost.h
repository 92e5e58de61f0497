#pragma once

#include <memory>

#include "platform/Host.h"
#include "platform/sdl/SdlVideo.h"

// The real host: an SDL2 window for the display, the SDL keyboard and text input, an SDL audio
// device for the note queue, and the wall clock. Closing the window, SIGINT or SIGTERM make the
// next host call end the run (EndOfRun, interrupted).
namespace peklar {

class SdlHost : public Host {
 public:
  struct Options {
    // For the real-window test: the first finished picture in graphics mode (the first one
    // shown while the program waits), or else the last one, stays on the screen this long
    // while nothing else happens, so that a screenshot can be taken.
    double holdFirstFrameSeconds = 0;
    // How the page reaches the window (SdlVideo.h): the window surface where it has 32-bit
    // pixels, else SDL's renderer; or one of the two, for measuring them side by side.
    SdlVideo::Path videoPath = SdlVideo::Path::Automatic;
  };

  SdlHost();
  explicit SdlHost(Options options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool HasGraphics() override;
  double Now() override;
  void Spend(double seconds) override;
  void Present(const DisplayState& display, bool force) override;
  void WaitForInput(double until, Wait reason) override;
  void WaitWhileIdle(double until, double quietUntil) override;
  void SetTextInput(bool on) override;
  void TextEntryAt(int row, int column, int columns) override;
  void QueueNote(const Note& note) override;
  int PendingNotes() override;
  void WaitForSound() override;
  MediumState ProbeMedium() override;
  // A message box (RunDirectoryQuestion.cpp); where none can be shown, the notice's lines on
  // standard error, and the run goes on.
  bool GoOnAtStart(const StartNotice& notice) override;
  // The window's title while the wait lasts, and a line on standard error for each state
  // (SdlLockWait.cpp).
  void TellLockWait(LockWait state, double seconds) override;
  void WaitOutside(double seconds) override;
  void Finish(const DisplayState& display) override;

  // Pictures sent to the window so far (each present that changed what it shows), for tests
  // and measurements.
  long PicturesShown() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Local wall-clock time now, as seconds since 1970-01-01 00:00 local time.
double LocalWallClockSeconds();

}  // namespace peklar
