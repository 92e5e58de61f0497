// peklar: the whole program on the real host, an SDL2 window with keyboard and sound.
#include <iostream>

#include "app/MainSequence.h"
#include "app/RunDirectoryCheck.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/sdl/SdlHost.h"

int main() {
  using namespace peklar;

  // The run directory's slowest check, a file made and synced, runs while the window opens.
  StartNewFileProbe();
  SdlHost::Options options;
#ifdef PEKLAR_HOLD_FIRST_FRAME_SECONDS
  // The real-window test's build: the first finished picture stays for a screenshot.
  options.holdFirstFrameSeconds = PEKLAR_HOLD_FIRST_FRAME_SECONDS;
#endif
#ifdef PEKLAR_VIDEO_PATH
  // The builds for measuring and testing the two ways to the window side by side.
  options.videoPath = SdlVideo::Path::PEKLAR_VIDEO_PATH;
#endif
  SdlHost host(options);
  InstallHost(&host);

  int status = 0;
  try {
    status = RunProgram();
  } catch (const EndOfRun& end) {
    // An end that got past the main sequence (a second one while it was saving): the run is
    // over all the same.
    status = end.interrupted ? 0 : end.exitStatus;
    host.Finish(CurrentDisplay());
  } catch (const RuntimeFailure& failure) {
    // The failure rule handles every failure inside the run; one that gets here is a fault.
    std::cerr << "peklar: run-time failure " << failure.number << " left the program\n";
    status = 1;
  }
  InstallHost(nullptr);
  return status;
}
