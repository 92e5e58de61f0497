// peklar-idle-probe: what the SDL host costs while the program waits and while it animates.
// Shows a picture, waits in Pause(10), polls ReadKeyNoWait for 10 s as a screen waiting for a
// key does, then runs dashes for 10 s (the introduction's: a 20-pixel stroke of 6-pixel lines
// running across the page, 1.5 s each, one after another), and says on standard output when
// each phase begins, so bench/measure-cpu.sh can read the processor time and the wake-ups of the
// process at the boundaries.
//
//   peklar-idle-probe [--dash-only SECONDS]
//
// --dash-only runs nothing but dashes for that long, for a profiler to look at.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/sdl/SdlHost.h"

namespace {

using namespace peklar;

constexpr int kPhaseSeconds = 10;

// Dashes, one after another, for `seconds` of the program's clock; says how many, and how many
// pictures the window was sent a second while they ran.
void Dashes(SdlHost& host, double seconds) {
  const long shownBefore = host.PicturesShown();
  const double start = host.Now();
  const double end = start + seconds;
  int dashes = 0;
  while (host.Now() < end) {
    for (int x = 28; x <= 651; ++x) {
      DrawLine(x, 82, x, 87, 14);
      DrawLine(x - 20, 82, x - 20, 87, 0);
    }
    ++dashes;
  }
  const double pictures = static_cast<double>(host.PicturesShown() - shownBefore);
  std::cout << "done " << dashes << " dashes, " << pictures / (host.Now() - start)
            << " pictures a second" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  double dashOnly = 0;
  if (argc == 3 && std::strcmp(argv[1], "--dash-only") == 0) {
    dashOnly = std::atof(argv[2]);
  } else if (argc != 1) {
    std::cerr << "usage: peklar-idle-probe [--dash-only SECONDS]\n";
    return 2;
  }
  SdlHost host;
  InstallHost(&host);
  try {
    OpenGraphicsMode();
    SetPixelCoordinates();
    FillBox(100, 100, 539, 249, 4);
    if (dashOnly > 0) {
      std::cout << "dash" << std::endl;
      Dashes(host, dashOnly);
    } else {
      std::cout << "pause" << std::endl;
      Pause(kPhaseSeconds);
      std::cout << "poll" << std::endl;
      const double end = host.Now() + kPhaseSeconds;
      long polls = 0;
      while (host.Now() < end) {
        ReadKeyNoWait();
        ++polls;
      }
      std::cout << "polled " << polls << std::endl;
      std::cout << "dash" << std::endl;
      Dashes(host, kPhaseSeconds);
    }
    // The script reads the processor time at "done": the process is still there for it.
    Pause(1);
  } catch (const EndOfRun&) {
    std::cout << "interrupted" << std::endl;
  }
  host.Finish(CurrentDisplay());
  InstallHost(nullptr);
  return 0;
}
