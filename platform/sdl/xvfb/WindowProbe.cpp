// sdl-window-probe: the platform on the SDL host, for the real-window test. Draws a picture the
// test knows, reads the keys the test presses, and tells on standard output what it got.
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/sdl/SdlHost.h"

namespace {

using namespace peklar;

void Say(const std::string& line) {
  std::cout << line << std::endl;
}

std::string Hex(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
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

void Run() {
  OpenGraphicsMode();
  SetPixelCoordinates();
  // Four quadrants: blue, red, yellow, and attribute 0 showing the background colour value 11.
  FillBox(0, 0, 319, 174, 1);
  FillBox(320, 0, 639, 174, 4);
  FillBox(0, 175, 319, 349, 14);
  SetBackground(11);
  Say("graphics");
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

int main() {
  SdlHost host;
  InstallHost(&host);
  int status = 0;
  try {
    Run();
  } catch (const EndOfRun& end) {
    Say(end.interrupted ? "interrupted" : "ended");
    status = end.exitStatus;
  } catch (const RuntimeFailure& failure) {
    Say("failure " + std::to_string(failure.number));
    status = 1;
  }
  host.Finish(CurrentDisplay());
  InstallHost(nullptr);
  return status;
}
