#include "platform/virtual/VirtualHost.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Cp437Font.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/virtual/ScratchDirectory.h"

namespace peklar {
namespace {

using Wait = Host::Wait;
namespace fs = std::filesystem;

VirtualHost::Options WithMaxSeconds(double seconds) {
  VirtualHost::Options options;
  options.maxSeconds = seconds;
  return options;
}

TEST(VirtualHostClock, StartsAtTheDefaultTimeAndAdvancesOnlyWhenSpent) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  EXPECT_EQ(host.Now(), LocalSeconds(1996, 5, 17, 9, 0, 0));
  EXPECT_EQ(host.Now(), host.Now());
  host.Spend(0.25);
  EXPECT_DOUBLE_EQ(host.Elapsed(), 0.25);
  EXPECT_DOUBLE_EQ(host.Now() - LocalSeconds(1996, 5, 17, 9, 0, 0), 0.25);
}

TEST(VirtualHostClock, PassingMaxSecondsEndsTheRunWithStatusThree) {
  ScopedVirtualHost scoped(WithMaxSeconds(10));
  VirtualHost& host = scoped.host();
  host.Spend(10);  // reaching the limit is allowed, passing it is not
  EXPECT_DOUBLE_EQ(host.Elapsed(), 10);
  try {
    host.Spend(0.001);
    FAIL() << "no end of run";
  } catch (const EndOfRun& end) {
    EXPECT_EQ(end.exitStatus, 3);
  }
}

TEST(VirtualHostKeys, BlockTakesTheNextKeyAtOnce) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.ScheduleKey("a");
  host.ScheduleKey(std::string("\0H", 2));
  host.WaitForInput(host.Now() + 10, Wait::Block);
  EXPECT_EQ(host.Elapsed(), 0);
  EXPECT_EQ(KeyPressCount(), 1);  // one key per wait, not the whole script
  EXPECT_EQ(ReadKeyNoWait(), "a");
  host.WaitForInput(host.Now() + 10, Wait::Block);
  EXPECT_EQ(ReadKeyNoWait(), std::string("\0H", 2));
  EXPECT_TRUE(host.ScriptDone());
}

// A wait of `waitSeconds`, then a key, met by a row of waits for input of each kind: Block lets
// the wait pass however long it is, Pause only up to its own limit.
TEST(VirtualHostKeys, AWaitBeforeAKeyPassesAsEachKindOfWaitAllows) {
  struct Call {
    Wait reason;
    double limit;  // seconds from now
    double elapsed;
    int presses;
  };
  struct Case {
    const char* what;
    double waitSeconds;
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"Block past its own limit", 5, {{Wait::Block, 0.05, 5, 1}}},
      {"Pause ended by the key at the wait's deadline", 2, {{Wait::Pause, 5, 2, 1}}},
      {"Pause to its limit, the next one to the wait's end",
       7,
       {{Wait::Pause, 5, 5, 0}, {Wait::Pause, 5, 7, 1}}},
  };
  for (const Case& c : cases) {
    ScopedVirtualHost scoped;
    VirtualHost& host = scoped.host();
    host.ScheduleWait(c.waitSeconds);
    host.ScheduleKey("x");
    for (const Call& call : c.calls) {
      host.WaitForInput(host.Now() + call.limit, call.reason);
      // Limits given as clock times (start + elapsed) carry about 1e-7 s of rounding.
      EXPECT_NEAR(host.Elapsed(), call.elapsed, 1e-6) << c.what;
      EXPECT_EQ(KeyPressCount(), call.presses) << c.what;
    }
    EXPECT_TRUE(host.ScriptDone()) << c.what;
  }
}

TEST(VirtualHostKeys, AWaitCountsFromTheMomentTheEventBeforeItWasTaken) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.ScheduleKey("a");
  host.ScheduleWait(2);
  host.ScheduleWait(1.5);  // consecutive waits add up
  host.ScheduleKey("b");
  host.Spend(3);
  host.WaitForInput(host.Now() + 1, Wait::Block);  // "a" taken at 3 s
  host.WaitForInput(host.Now() + 100, Wait::Pause);
  EXPECT_DOUBLE_EQ(host.Elapsed(), 6.5);
  EXPECT_EQ(KeyPressCount(), 2);
}

TEST(VirtualHostKeys, PollDeliversAKeyOnlyAfterOneTickOfEmptyPolls) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.ScheduleKey("k");
  constexpr double kPollSeconds = 0.002;
  int polls = 0;
  while (KeyPressCount() == 0 && polls < 1000) {
    host.WaitForInput(host.Now() + kPollSeconds, Wait::Poll);
    ++polls;
  }
  ASSERT_EQ(KeyPressCount(), 1);
  EXPECT_GE(host.Elapsed(), kClockTickSeconds);
  EXPECT_LT(host.Elapsed(), kClockTickSeconds + 2 * kPollSeconds);
  EXPECT_EQ(ReadKeyNoWait(), "k");
}

TEST(VirtualHostKeys, DrawingBetweenPollsKeepsTheRowOfEmptyPolls) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  DisplayState display;
  host.ScheduleKey("k");
  // Polls with drawing between them, as the key command reader redraws its clock line.
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);
  host.Spend(0.03);
  host.Present(display, false);
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);
  EXPECT_EQ(KeyPressCount(), 0);  // the row is 0.034 s old, less than a tick
  host.Spend(0.03);
  host.Present(display, false);
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);
  EXPECT_EQ(KeyPressCount(), 1);
}

TEST(VirtualHostKeys, APauseBetweenPollsStartsANewRow) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.ScheduleWait(0.1);
  host.ScheduleKey("k");
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);  // the row would start at 0
  host.WaitForInput(host.Now() + 0.05, Wait::Pause);  // to 0.052, the wait still running
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);  // a new row from 0.052
  host.Spend(0.05);
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);  // the wait is over, the row 0.054 s old
  EXPECT_EQ(KeyPressCount(), 0);
  host.WaitForInput(host.Now() + 0.002, Wait::Poll);
  EXPECT_EQ(KeyPressCount(), 1);
}

TEST(VirtualHostKeys, PollTimeRunsToItsLimitAndLetsWaitsExpire) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.ScheduleWait(0.01);
  host.ScheduleKey("k");
  for (int i = 0; i < 4; ++i) host.WaitForInput(host.Now() + 0.002, Wait::Poll);
  // Limits given as clock times (start + elapsed) carry about 1e-7 s of rounding.
  EXPECT_NEAR(host.Elapsed(), 0.008, 1e-6);
  EXPECT_EQ(KeyPressCount(), 0);
  // The wait expires on the way; the key still needs its tick of polling.
  while (KeyPressCount() == 0 && host.Elapsed() < 1) {
    host.WaitForInput(host.Now() + 0.002, Wait::Poll);
  }
  EXPECT_EQ(KeyPressCount(), 1);
  EXPECT_GE(host.Elapsed(), kClockTickSeconds);
}

TEST(VirtualHostKeys, AGb2312PairArrivesInOneDelivery) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  // Two characters, then an ASCII key: the pairs are (CD F5) and (B2 E2).
  for (const char* b : {"\xCD", "\xF5", "\xB2", "\xE2", "a"}) host.ScheduleKey(b);
  host.WaitForInput(host.Now() + 1, Wait::Block);
  EXPECT_EQ(KeyPressCount(), 2);
  host.WaitForInput(host.Now() + 1, Wait::Block);
  EXPECT_EQ(KeyPressCount(), 4);
  host.WaitForInput(host.Now() + 1, Wait::Block);
  EXPECT_EQ(KeyPressCount(), 5);
  std::string typed;
  for (std::string k = ReadKeyNoWait(); !k.empty(); k = ReadKeyNoWait()) typed += k;
  EXPECT_EQ(typed,
            "\xCD\xF5\xB2\xE2"
            "a");
}

// A press scheduled 0.5 s in goes into the key buffer at that moment, whatever the program is
// doing then, at the first boundary at or after it (a drawing operation, the end of a poll); a
// wait for input that it falls into ends there, as a key press ends it.
TEST(VirtualHostKeys, APressComesAtItsMomentWhateverTheProgramDoes) {
  struct Case {
    const char* what;
    std::function<void(VirtualHost&)> activity;
    double elapsed;  // when the activity is over
    double within;
  };
  const Case cases[] = {
      {"drawing",
       [](VirtualHost& host) {
         for (int i = 0; i < 10; ++i) {
           host.Spend(0.1);
           host.Present(CurrentDisplay(), false);
           // Into the buffer at the first boundary at or after its moment, not before.
           EXPECT_EQ(KeyPending(), host.Elapsed() >= 0.5 - 1e-9) << host.Elapsed();
         }
       },
       1.0, 1e-6},
      {"pausing", [](VirtualHost& host) { host.WaitForInput(host.Now() + 3, Wait::Pause); }, 0.5,
       1e-6},
      {"blocked", [](VirtualHost& host) { host.WaitForInput(host.Now() + 3, Wait::Block); }, 0.5,
       1e-6},
      {"polling",
       [](VirtualHost& host) {
         // No tick of empty polls is needed, unlike a key.
         while (!KeyPending() && host.Elapsed() < 1) {
           host.WaitForInput(host.Now() + 0.002, Wait::Poll);
         }
       },
       0.501, 0.001},
      {"waiting for the sound",
       [](VirtualHost& host) {
         host.QueueNote({440, 2});
         host.WaitForSound();
         EXPECT_EQ(KeyPressCount(), 1);
       },
       2.0, 1e-6},
  };
  for (const Case& c : cases) {
    ScopedVirtualHost scoped;
    VirtualHost& host = scoped.host();
    host.ScheduleWait(0.5);
    host.SchedulePress("p");
    c.activity(host);
    EXPECT_NEAR(host.Elapsed(), c.elapsed, c.within) << c.what;
    EXPECT_EQ(KeyPressCount(), 1) << c.what;
    EXPECT_TRUE(host.ScriptDone()) << c.what;
  }
}

// The case a key cannot show: a key pressed while the program draws is pending when the Pause
// begins, so the Pause lasts its whole time; the key is read after it.
TEST(VirtualHostKeys, APressPendingWhenAPauseBeginsDoesNotEndIt) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.ScheduleWait(0.2);
  host.SchedulePress("p");
  host.ScheduleWait(2);
  host.SchedulePress("q");
  host.Spend(0.3);
  host.Present(CurrentDisplay(), false);  // "p" taken here, at 0.3 s
  ASSERT_TRUE(KeyPending());
  OpenGraphicsMode();
  Pause(3);
  EXPECT_NEAR(host.Elapsed(), 2.3, 1e-6);  // ended by the second press, not the first
  EXPECT_EQ(ReadKeyNoWait(), "p");
  EXPECT_EQ(ReadKeyNoWait(), "q");
  host.ScheduleWait(0.1);
  host.SchedulePress("r");
  host.Spend(0.2);
  host.Present(CurrentDisplay(), false);
  const double begun = host.Elapsed();
  Pause(1);  // 18 ticks
  EXPECT_NEAR(host.Elapsed() - begun, 18 * kClockTickSeconds, 1e-6);
  EXPECT_EQ(ReadKeyNoWait(), "r");
}

TEST(VirtualHostKeys, ExhaustedScriptEndsABlockedWaitAtMaxSeconds) {
  ScopedVirtualHost scoped(WithMaxSeconds(120));
  VirtualHost& host = scoped.host();
  // A Pause with nothing left simply lasts.
  host.WaitForInput(host.Now() + 3, Wait::Pause);
  EXPECT_NEAR(host.Elapsed(), 3, 1e-6);
  try {
    host.WaitForInput(host.Now() + 1, Wait::Block);
    FAIL() << "no end of run";
  } catch (const EndOfRun& end) {
    EXPECT_EQ(end.exitStatus, 3);
    EXPECT_FALSE(end.interrupted);
  }
  EXPECT_DOUBLE_EQ(host.Elapsed(), 120);
}

// The script's close: the run ends at the first host call at or after its moment that takes the
// script's events, as an interrupted one; after it every wait ends the run again, while drawing
// and the clock go on (the end of the run saves what it must).
TEST(VirtualHostClose, AClosedWindowEndsTheRunAtItsMomentAndEveryWaitAfterIt) {
  const auto endsTheRun = [](auto&& call) {
    try {
      call();
    } catch (const EndOfRun& end) {
      return end.exitStatus == 0 && end.interrupted;
    }
    return false;
  };
  {
    ScopedVirtualHost scoped;
    VirtualHost& host = scoped.host();
    host.ScheduleWait(2);
    host.ScheduleClose();
    host.Spend(1);
    EXPECT_FALSE(endsTheRun([&] { host.Present(CurrentDisplay(), false); }));
    host.Spend(1.5);
    EXPECT_TRUE(endsTheRun([&] { host.Present(CurrentDisplay(), false); }));
    EXPECT_TRUE(host.ScriptDone());
    EXPECT_FALSE(endsTheRun([&] { host.Present(CurrentDisplay(), false); }));
    EXPECT_FALSE(endsTheRun([&] { host.Spend(1); }));
    EXPECT_TRUE(endsTheRun([&] { host.WaitForInput(host.Now() + 1, Wait::Poll); }));
    EXPECT_TRUE(endsTheRun([&] { host.WaitForSound(); }));
  }
  {
    // While the program pauses: at the close's own moment.
    ScopedVirtualHost scoped;
    VirtualHost& host = scoped.host();
    host.ScheduleWait(2);
    host.ScheduleClose();
    EXPECT_TRUE(endsTheRun([&] { host.WaitForInput(host.Now() + 10, Wait::Pause); }));
    EXPECT_DOUBLE_EQ(host.Elapsed(), 2);
  }
}

// A wait outside the program (another program's lock) passes on the virtual clock and counts
// towards the time limit.
TEST(VirtualHostClock, AWaitOutsideTheProgramPassesOnTheVirtualClock) {
  ScopedVirtualHost scoped(WithMaxSeconds(3));
  VirtualHost& host = scoped.host();
  host.WaitOutside(2);
  EXPECT_DOUBLE_EQ(host.Elapsed(), 2);
  try {
    host.WaitOutside(2);
    FAIL() << "no end of run";
  } catch (const EndOfRun& end) {
    EXPECT_EQ(end.exitStatus, 3);
  }
}

TEST(VirtualHostShots, AShotIsTakenAtTheFirstBoundaryAfterTheEventsBeforeIt) {
  const ScratchDirectory dir;
  VirtualHost::Options options;
  options.shotDirectory = dir.path().string();
  ScopedVirtualHost scoped(options);
  VirtualHost& host = scoped.host();
  host.ScheduleShot("first");
  host.ScheduleWait(1);
  host.ScheduleShot("second");
  host.ScheduleKey("k");
  DisplayState display;

  host.Present(display, false);
  EXPECT_TRUE(fs::exists(dir.path().string() + "/first.png"));
  host.Spend(0.5);
  host.Present(display, false);
  EXPECT_FALSE(fs::exists(dir.path().string() + "/second.png"));
  host.Spend(0.6);
  host.Present(display, false);
  EXPECT_TRUE(fs::exists(dir.path().string() + "/second.png"));
  // A boundary is not a wait for input: the key stays in the script.
  EXPECT_EQ(KeyPressCount(), 0);
  EXPECT_FALSE(host.ScriptDone());
}

// While the program waits for room in the note queue, the shots come at their own virtual
// times: the picture as it is then, and the waits after them count from there.
TEST(VirtualHostShots, AShotDuringAWaitForTheSoundIsTakenAtItsTime) {
  const ScratchDirectory dir;
  VirtualHost::Options options;
  options.shotDirectory = dir.path().string();
  ScopedVirtualHost scoped(options);
  VirtualHost& host = scoped.host();
  host.ScheduleWait(1);
  host.ScheduleShot("one");
  host.ScheduleWait(0.5);
  host.ScheduleShot("two");
  host.ScheduleWait(1);
  host.SchedulePress("k");  // 2.5 s
  OpenGraphicsMode();
  host.QueueNote({440, 3});
  host.WaitForSound();
  EXPECT_DOUBLE_EQ(host.Elapsed(), 3);
  // Both taken before any drawing after the wait, and the press at 2.5 s counted from them.
  EXPECT_TRUE(fs::exists(dir.path() / "one.png"));
  EXPECT_TRUE(fs::exists(dir.path() / "two.png"));
  EXPECT_EQ(KeyPressCount(), 1);
  EXPECT_TRUE(host.ScriptDone());
}

TEST(VirtualHostSound, NotesPlayBackToBackAndAreLoggedAsTheyStart) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  host.QueueNote({440, 0.1});
  host.QueueNote({261.63, 0.2});
  host.QueueNote({0, 0.05});
  EXPECT_EQ(host.PendingNotes(), 3);
  host.WaitForSound();  // to the end of the sounding note only
  EXPECT_DOUBLE_EQ(host.Elapsed(), 0.1);
  EXPECT_EQ(host.PendingNotes(), 2);
  host.WaitForSound();
  EXPECT_DOUBLE_EQ(host.Elapsed(), 0.3);
  EXPECT_EQ(host.PendingNotes(), 1);
  host.Spend(1);
  EXPECT_EQ(host.PendingNotes(), 0);
  host.WaitForSound();  // nothing sounding: no time passes
  EXPECT_DOUBLE_EQ(host.Elapsed(), 1.3);
  host.QueueNote({1500, 1.0 * kClockTickSeconds, true});  // an empty queue starts at once
  host.QueueNote({27.5, 0.5});                            // still queued when the log is written

  const std::vector<SoundLogEntry>& log = host.SoundLog();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_DOUBLE_EQ(log[1].start, 0.1);
  EXPECT_DOUBLE_EQ(log[2].start, 0.3);
  EXPECT_DOUBLE_EQ(log[3].start, 1.3);
  std::ostringstream out;
  host.WriteSoundLog(out);
  EXPECT_EQ(out.str(),
            "0.000 440 0.1000\n"
            "0.100 261.63 0.2000\n"
            "0.300 0 0.0500\n"
            "1.300 1500 0.0549 bell\n");
}

TEST(VirtualHostMedium, ProbeAnswersWhatTheOptionsSay) {
  VirtualHost::Options options;
  options.medium = {false, 7};
  VirtualHost host(options);
  EXPECT_FALSE(host.ProbeMedium().writable);
  EXPECT_EQ(host.ProbeMedium().freeUnits, 7u);
}

// Reads a PNG back as 8-bit RGB.
std::vector<std::uint8_t> ReadRgb(const std::string& path, unsigned& width, unsigned& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  width = image.width;
  height = image.height;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST(Screenshot, GraphicsShowsEachAttributeThroughThePalette) {
  const ScratchDirectory dir;
  DisplayState display;
  display.mode = DisplayMode::Graphics;
  display.palette = kDefaultPalette;
  display.palette[0] = 11;  // a flashed background: attribute 0 now shows colour value 11
  display.pixels[1] = 11;
  display.pixels[kScreenWidth * kScreenHeight - 1] = 6;
  std::string path = dir.path().string() + "/g.png";
  ASSERT_TRUE(WriteScreenshot(display, path));

  unsigned width = 0, height = 0;
  std::vector<std::uint8_t> rgb = ReadRgb(path, width, height);
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 350u);
  auto at = [&](unsigned x, unsigned y) {
    std::size_t i = (std::size_t{y} * width + x) * 3;
    return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{0x00, 0xAA, 0xFF}));      // value 11
  EXPECT_EQ(at(1, 0), (std::vector<int>{0x55, 0xFF, 0xFF}));      // light cyan, value 59
  EXPECT_EQ(at(639, 349), (std::vector<int>{0xAA, 0x55, 0x00}));  // brown, value 20
  EXPECT_EQ(at(320, 200), at(0, 0));
}

TEST(Screenshot, TextModeDrawsTheCharacterShapesInLightGreyCells) {
  const ScratchDirectory dir;
  DisplayState display;                             // text mode
  display.text.characters[kTextColumns + 2] = 'A';  // row 2, column 3
  std::string path = dir.path().string() + "/t.png";
  ASSERT_TRUE(WriteScreenshot(display, path));
  unsigned width = 0, height = 0;
  std::vector<std::uint8_t> rgb = ReadRgb(path, width, height);
  ASSERT_EQ(rgb.size(), 640u * 350u * 3u);
  int lit = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
      bool inCell = x >= 16 && x < 24 && y >= 14 && y < 28;
      bool expected = inCell && (Cp437Row('A', y - 14) & (0x80 >> (x - 16))) != 0;
      // Every pixel is either light grey (the shape) or black.
      int colour = rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
      ASSERT_EQ(colour, expected ? 0xAAAAAA : 0) << x << "," << y;
      lit += expected;
    }
  }
  EXPECT_GT(lit, 10);  // the shape is really there
}

TEST(Screenshot, UnwritablePathIsReported) {
  DisplayState display;
  EXPECT_FALSE(WriteScreenshot(display, "/nonexistent-directory/x.png"));
}

TEST(TextScreenDump, FinishWritesItOnlyInTextModeAndOnlyOnce) {
  DisplayState display;
  display.text.characters[0] = 'A';
  display.text.writtenTo[0] = 1;
  testing::internal::CaptureStdout();
  VirtualHost graphicsHost;
  DisplayState graphics = display;
  graphics.mode = DisplayMode::Graphics;
  graphicsHost.Finish(graphics);
  VirtualHost textHost;
  textHost.Finish(display);
  textHost.Finish(display);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "A\n");
}

}  // namespace
}  // namespace peklar
