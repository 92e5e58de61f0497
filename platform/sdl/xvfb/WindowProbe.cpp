// sdl-window-probe: the platform on the SDL host, for the real-window test. Draws a picture the
// test knows, reads the keys the test presses, and tells on standard output what it got.
//   sdl-window-probe [--video=surface|renderer] [--echo-only]
// --video holds the window to one of its two paths; --echo-only runs the picture and the echo
// line alone (for the input method's test, where typed letters compose Chinese text).
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/PairGlyphs.h"
#include "platform/TextOutput.h"
#include "platform/sdl/SdlHost.h"

namespace {

using namespace peklar;

void Say(const std::string& line) {
  std::cout << line << std::endl;
}

std::string Hex(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%s%02X", text.empty() ? "" : " ", c);
    text += buffer;
  }
  return text;
}

// Polls as a screen does, until a key arrives.
std::string PollForKey() {
  for (;;) {
    std::string key = ReadKeyNoWait();
    if (!key.empty()) return key;
  }
}

// Every pair's glyph, for the test to find in the window: the left half solid, the right half
// empty.
bool HalfGlyph(std::uint8_t, std::uint8_t, PairGlyph& glyph) {
  for (std::size_t row = 0; row < 16; ++row) {
    glyph[2 * row] = 0xFF;
    glyph[2 * row + 1] = 0x00;
  }
  return true;
}

void Picture() {
  OpenGraphicsMode();
  SetPixelCoordinates();
  // Four quadrants: blue, red, yellow, and attribute 0 showing the background colour value 11.
  FillBox(0, 0, 319, 174, 1);
  FillBox(320, 0, 639, 174, 4);
  FillBox(0, 175, 319, 349, 14);
  SetBackground(11);
  Say("graphics");
}

// A line whose typed Chinese character shows as its glyph (the prompt at row 22, column 10; the
// echo from column 12).
void EchoLine() {
  Locate(22, 10);
  Say("echo");
  Say("echo " + Hex(ReadLine()));
}

void Run(bool echoOnly) {
  Picture();
  if (echoOnly) {
    EchoLine();
    WaitKey();
    return;
  }
  Say("key " + Hex(PollForKey()));
  Say("key " + Hex(PollForKey()));
  Locate(20, 1);
  Say("line");
  Say("line " + Hex(ReadLine()));
  // A burst typed across two switches of text input: a key read by polling (text input off),
  // at once a line (on), at once a key by polling again (off); every key arrives, in order.
  Say("burst");
  Say("burst key " + Hex(PollForKey()));
  Say("burst line " + Hex(ReadLine()));
  Say("burst key " + Hex(PollForKey()));
  EchoLine();
  Say("pause");
  const int presses = KeyPressCount();
  Pause(20);
  Say(std::string("pause ended by a key: ") + (KeyPressCount() > presses ? "yes" : "no"));
  Say("left to read: " + Hex(ReadKeyNoWait()));
  OpenTextMode();
  ClearScreen();
  PrintText("TEXT MODE PROBE", LineEnd::Yes);
  Say("text");
  WaitKey();
  Say("not interrupted");
}

}  // namespace

int main(int argc, char** argv) {
  SdlHost::Options options;
  bool echoOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--video=surface") {
      options.videoPath = SdlVideo::Path::Surface;
    } else if (arg == "--video=renderer") {
      options.videoPath = SdlVideo::Path::Renderer;
    } else if (arg == "--echo-only") {
      echoOnly = true;
    } else {
      std::cerr << "sdl-window-probe: unknown argument " << arg << "\n";
      return 2;
    }
  }
  SdlHost host(options);
  InstallHost(&host);
  SetPairGlyphSource(&HalfGlyph);
  int status = 0;
  try {
    Run(echoOnly);
  } catch (const EndOfRun& end) {
    Say(end.interrupted ? "interrupted" : "ended");
    status = end.exitStatus;
  } catch (const RuntimeFailure& failure) {
    Say("failure " + std::to_string(failure.number));
    status = 1;
  }
  host.Finish(CurrentDisplay());
  SetPairGlyphSource(nullptr);
  InstallHost(nullptr);
  return status;
}
