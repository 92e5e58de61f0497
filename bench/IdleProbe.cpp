// peklar-idle-probe: what the SDL host costs while the program waits. Shows a picture, waits
// in Pause(10), then polls ReadKeyNoWait for 10 s as a screen waiting for a key does, and says
// on standard output when each phase begins, so bench/measure-cpu.sh can read the processor
// time of the process at the boundaries.
#include <iostream>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/sdl/SdlHost.h"

int main() {
  using namespace peklar;
  constexpr int kPhaseSeconds = 10;
  SdlHost host;
  InstallHost(&host);
  try {
    OpenGraphicsMode();
    SetPixelCoordinates();
    FillBox(100, 100, 539, 249, 4);
    std::cout << "pause" << std::endl;
    Pause(kPhaseSeconds);
    std::cout << "poll" << std::endl;
    const double end = host.Now() + kPhaseSeconds;
    long polls = 0;
    while (host.Now() < end) {
      ReadKeyNoWait();
      ++polls;
    }
    std::cout << "done " << polls << std::endl;
    // The script reads the processor time at "done": the process is still there for it.
    Pause(1);
  } catch (const EndOfRun&) {
    std::cout << "interrupted" << std::endl;
  }
  host.Finish(CurrentDisplay());
  InstallHost(nullptr);
  return 0;
}
