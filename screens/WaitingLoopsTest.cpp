// The timed screens: the introduction's hold, and the flashing wait of the instructions and the
// closing screen, which ends on a key or once fifteen seconds have passed; their dashes and
// curtains, and the background each leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/Numbers.h"
#include "platform/Sound.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "screens/Closing.h"
#include "screens/Instructions.h"
#include "screens/Introduction.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::CopyProgramGlyphStore;
using testing::ScopedRunDirectory;

constexpr int kPause1Ticks = 18;  // Pause n lasts 18n + (n + 2) / 5 ticks
constexpr int kPause2Ticks = 36;
constexpr int kPause3Ticks = 55;
constexpr int kPause20Ticks = 364;

int Ticks(double seconds) {
  return static_cast<int>(std::lround(seconds / kClockTickSeconds));
}

// One Pause as the host saw it: when it began, how long it was meant to last, when it ended, the
// background colour value in force as it began, and the screen as it was then.
struct PauseRecord {
  double start;
  int ticks;
  double end = 0;
  int background;
  DisplayState display;
};

// A key pressed part of the way into one pause: the pause is the `occurrence`-th (from 1) of
// those lasting `ticks` ticks; `key` "" is a shift key.
struct Press {
  int ticks;
  int occurrence;
  double after;
  std::string key = "k";
};

// Forwards everything to a virtual host, records each Pause and presses keys into chosen ones;
// `afterDrawing` is called after every drawing operation.
class PauseProbe : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  std::vector<PauseRecord> pauses;
  std::vector<Press> presses;
  std::vector<double> pressTimes;
  std::function<void()> afterDrawing;

  // The pauses of one length, in order.
  std::vector<PauseRecord> Of(int ticks) const {
    std::vector<PauseRecord> found;
    for (const PauseRecord& p : pauses) {
      if (p.ticks == ticks) found.push_back(p);
    }
    return found;
  }

  void Spend(double seconds) override {
    inner_.Spend(seconds);
    if (afterDrawing) afterDrawing();
  }
  void WaitForInput(double until, Wait reason) override {
    if (reason != Wait::Pause) return inner_.WaitForInput(until, reason);
    const int ticks = Ticks(until - inner_.Now());
    pauses.push_back({inner_.Elapsed(), ticks, 0, CurrentDisplay().palette[0], CurrentDisplay()});
    int occurrence = 0;
    for (const PauseRecord& p : pauses) occurrence += p.ticks == ticks ? 1 : 0;
    for (const Press& press : presses) {
      if (press.ticks == ticks && press.occurrence == occurrence) {
        inner_.WaitForInput(inner_.Now() + press.after, reason);
        pressTimes.push_back(inner_.Elapsed());
        PushKey(press.key);
        pauses.back().end = inner_.Elapsed();
        return;
      }
    }
    inner_.WaitForInput(until, reason);
    pauses.back().end = inner_.Elapsed();
  }
};

int PixelOf(const DisplayState& d, int x, int y) {
  return d.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// True when every pixel of the rectangle (corners included) has the attribute.
bool AllOf(const DisplayState& d, int x1, int y1, int x2, int y2, int attribute) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (PixelOf(d, x, y) != attribute) return false;
    }
  }
  return true;
}

// The random backgrounds a seed gives: colour values rounded(Random x 9 + 6).
std::vector<int> RandomBackgrounds(double seed, int count) {
  SeedRandom(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(RoundHalfEven(Random() * 9.0 + 6));
  return values;
}

VirtualHost::Options StartingAt(int hour, int minute, int second, double maxSeconds = 3600) {
  VirtualHost::Options options;
  options.start = LocalSeconds(1996, 5, 17, hour, minute, second);
  options.maxSeconds = maxSeconds;
  return options;
}

// A screen's test in its own directory with the program's glyph store, after the top-ten list
// has been loaded (failures are skipped). Each run gets a fresh virtual host.
class TimedScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramGlyphStore(directory_);
    SetFailureMode(FailureMode::SkipFailures);
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  ScopedRunDirectory directory_;
};

// A fresh virtual host with the graphics mode open, watched by a PauseProbe while it lives.
struct ProbedRun {
  explicit ProbedRun(VirtualHost::Options options = {})
      : host(std::move(options)), probe(host.host()) {
    OpenGraphicsMode();
    SetPixelCoordinates();
  }
  ScopedVirtualHost host;
  PauseProbe probe;
};

// ---------------------------------------------------------------------------------------------
// The instructions and the closing screen share the flashing wait; they differ in the curtain.

struct FlashingScreen {
  const char* name;
  void (*show)();
  int curtainColour;
};
constexpr FlashingScreen kFlashingScreens[] = {
    {"instructions", ShowInstructions, 0},
    {"closing", ShowClosing, 3},
};

struct WaitCase {
  const char* what;
  std::optional<Press> press;
  int loopPauses;  // the three-second pauses of the waiting loop
  bool keyStaysPending;
};

// The loop's pauses begin about 3.02 s apart, so five of them take it past fifteen seconds.
const WaitCase kWaitCases[] = {
    {"no key: five pauses, then more than fifteen seconds have passed", std::nullopt, 5, false},
    {"a key during the pause before the dash is read at the first key check",
     Press{kPause2Ticks, 1, 1.0}, 0, false},
    {"a key during the second pause ends it; the loop ends at the next key check",
     Press{kPause3Ticks, 2, 1.0}, 2, false},
    {"a key early in the fifth pause still ends the loop at its key check",
     Press{kPause3Ticks, 5, 1.0}, 5, false},
    {"a key once fifteen seconds have passed: the loop ends at once, the key stays pending",
     Press{kPause3Ticks, 5, 3.0}, 5, true},
    {"a shift key cuts a pause short but leaves nothing to read: the loop goes on",
     Press{kPause3Ticks, 2, 1.0, ""}, 6, false},
};

class FlashingWaitTest : public TimedScreenTest {};

TEST_F(FlashingWaitTest, EndsOnAKeyAtTheNextKeyCheckOrAfterFifteenSeconds) {
  for (const FlashingScreen& screen : kFlashingScreens) {
    for (const WaitCase& c : kWaitCases) {
      SCOPED_TRACE(std::string(screen.name) + ": " + c.what);
      ProbedRun run;
      if (c.press) run.probe.presses.push_back(*c.press);
      const std::vector<int> expected = RandomBackgrounds(17, c.loopPauses);
      SeedRandom(17);

      screen.show();

      const std::vector<PauseRecord>& pauses = run.probe.pauses;
      ASSERT_EQ(run.probe.Of(kPause3Ticks).size(), static_cast<std::size_t>(c.loopPauses));
      // The waits in order: Pause 2, the loop's pauses, Pause 1 after the curtain.
      ASSERT_EQ(pauses.size(), static_cast<std::size_t>(c.loopPauses) + 2);
      EXPECT_EQ(pauses.front().ticks, kPause2Ticks);
      EXPECT_EQ(pauses.back().ticks, kPause1Ticks);
      // One new background after each pause of the loop, seen as the next wait begins.
      std::vector<int> seen;
      for (std::size_t i = 2; i < pauses.size(); ++i) seen.push_back(pauses[i].background);
      EXPECT_EQ(seen, expected);
      if (c.loopPauses == 0) {
        EXPECT_EQ(pauses.back().background, 11);
      }

      EXPECT_EQ(ReadKeyNoWait(), c.keyStaysPending ? "k" : "");
      EXPECT_EQ(CurrentDisplay().palette[0], 0);
      EXPECT_TRUE(AllOf(CurrentDisplay(), 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0));
    }
  }
}

TEST_F(FlashingWaitTest, WithoutAKeyTheLoopEndsOnlyOnceMoreThanFifteenSecondsHavePassed) {
  for (const FlashingScreen& screen : kFlashingScreens) {
    SCOPED_TRACE(screen.name);
    ProbedRun run;
    screen.show();
    const std::vector<PauseRecord> loop = run.probe.Of(kPause3Ticks);
    ASSERT_EQ(loop.size(), 5u);
    // Four pauses fall short of fifteen seconds, the fifth goes past them.
    const double loopStart = loop.front().start;
    EXPECT_LT(loop[3].end - loopStart, 15.0);
    EXPECT_GT(loop[4].end - loopStart, 15.0);
    for (const PauseRecord& p : loop) EXPECT_EQ(Ticks(p.end - p.start), kPause3Ticks);
  }
}

TEST_F(FlashingWaitTest, CurtainColourInsideTheFrameAndTheDashStripLeftBlack) {
  for (const FlashingScreen& screen : kFlashingScreens) {
    SCOPED_TRACE(screen.name);
    ProbedRun run;
    run.probe.presses.push_back({kPause3Ticks, 1, 0.5});
    screen.show();

    // After the dash (as the loop's first pause begins): the strip is black inside the frame,
    // the borders on both sides stay white.
    const std::vector<PauseRecord> loop = run.probe.Of(kPause3Ticks);
    ASSERT_FALSE(loop.empty());
    const DisplayState& dashed = loop.front().display;
    EXPECT_TRUE(AllOf(dashed, 8, 300, 631, 305, 0));
    EXPECT_TRUE(AllOf(dashed, 0, 300, 7, 305, 15));
    EXPECT_TRUE(AllOf(dashed, 632, 300, 639, 305, 15));

    // As the last pause begins the curtain is complete: x 7 to 631, y 8 to 341 in its colour;
    // the rest of the white frame stays.
    const DisplayState& curtained = run.probe.pauses.back().display;
    EXPECT_TRUE(AllOf(curtained, 7, 8, 631, 341, screen.curtainColour));
    EXPECT_TRUE(AllOf(curtained, 0, 0, 639, 7, 15));
    EXPECT_TRUE(AllOf(curtained, 0, 342, 639, 349, 15));
    EXPECT_TRUE(AllOf(curtained, 0, 0, 6, 349, 15));
    EXPECT_TRUE(AllOf(curtained, 632, 0, 639, 349, 15));
  }
}

// The closing screen's texts end in colour 15, which the continue prompt's first box takes.
TEST_F(FlashingWaitTest, ClosingLeavesTheForegroundWhite) {
  ProbedRun run;
  SetForeground(2);
  ShowClosing();
  EXPECT_EQ(CurrentDisplay().foreground, 15);
}

// Across midnight the clock reading starts again from 0, so fifteen seconds never seem to
// pass: only a key ends the wait. Started a minute earlier, the wait is over before midnight.
TEST_F(FlashingWaitTest, AcrossMidnightOnlyAKeyEndsTheWait) {
  for (const FlashingScreen& screen : kFlashingScreens) {
    SCOPED_TRACE(screen.name);
    {
      ProbedRun run(StartingAt(23, 59, 50));
      const double before = Timer();
      run.probe.presses.push_back({kPause3Ticks, 12, 1.0});
      screen.show();
      EXPECT_EQ(run.probe.Of(kPause3Ticks).size(), 12u);
      EXPECT_LT(Timer(), before);  // midnight has passed
      EXPECT_EQ(ReadKeyNoWait(), "");
    }
    {
      ProbedRun run(StartingAt(23, 59, 0));
      screen.show();
      EXPECT_EQ(run.probe.Of(kPause3Ticks).size(), 5u);
    }
  }
}

TEST_F(FlashingWaitTest, AcrossMidnightWithoutAKeyTheWaitNeverEnds) {
  for (const FlashingScreen& screen : kFlashingScreens) {
    SCOPED_TRACE(screen.name);
    ProbedRun run(StartingAt(23, 59, 50, 200));
    try {
      screen.show();
      ADD_FAILURE() << "the screen ended without a key across midnight";
    } catch (const EndOfRun& end) {
      EXPECT_EQ(end.exitStatus, 3);  // the virtual host's time limit stopped it
    }
    EXPECT_GT(run.probe.Of(kPause3Ticks).size(), 50u);
  }
}

// ---------------------------------------------------------------------------------------------
// The introduction.

class IntroductionTest : public TimedScreenTest {};

TEST_F(IntroductionTest, LeavesAClearedScreenWithBackgroundEleven) {
  ProbedRun run;
  ShowIntroduction();
  EXPECT_EQ(CurrentDisplay().palette[0], 11);
  EXPECT_TRUE(AllOf(CurrentDisplay(), 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0));
  // Its waits: four seconds before the dash, twenty after it.
  const std::vector<PauseRecord>& pauses = run.probe.pauses;
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0].ticks, 18 * 4 + 1);
  EXPECT_EQ(pauses[1].ticks, kPause20Ticks);
  EXPECT_EQ(Ticks(pauses[1].end - pauses[1].start), kPause20Ticks);
}

TEST_F(IntroductionTest, TheDashLeavesItsStripBlackAndTheBordersUnbroken) {
  ProbedRun run;
  ShowIntroduction();
  const std::vector<PauseRecord> holds = run.probe.Of(kPause20Ticks);
  ASSERT_EQ(holds.size(), 1u);
  const DisplayState& dashed = holds.front().display;
  EXPECT_TRUE(AllOf(dashed, 8, 82, 631, 87, 0));
  EXPECT_TRUE(AllOf(dashed, 632, 0, 639, 349, 14));
  EXPECT_TRUE(AllOf(dashed, 0, 0, 7, 349, 14));
}

TEST_F(IntroductionTest, AKeyDuringTheHoldEndsItTheCurtainStillRunsAndTheKeyStaysPending) {
  ProbedRun run;
  PauseProbe& probe = run.probe;
  probe.presses.push_back({kPause20Ticks, 1, 5.0});
  std::optional<DisplayState> beforeClear;
  DisplayState last;
  int drawnAfterKey = 0;
  probe.afterDrawing = [&] {
    if (probe.pressTimes.empty()) return;
    ++drawnAfterKey;
    beforeClear = last;
    last = CurrentDisplay();
  };
  ShowIntroduction();

  const PauseRecord hold = probe.Of(kPause20Ticks).front();
  EXPECT_NEAR(hold.end - hold.start, 5.0, 1e-6);
  // The curtain, 313 pairs of lines, then the clearing of the screen.
  EXPECT_EQ(drawnAfterKey, 2 * 313 + 1);
  ASSERT_TRUE(beforeClear.has_value());
  EXPECT_TRUE(AllOf(*beforeClear, 7, 8, 631, 341, 0));
  EXPECT_TRUE(AllOf(*beforeClear, 0, 0, 6, 349, 14));
  EXPECT_TRUE(AllOf(*beforeClear, 632, 0, 639, 349, 14));
  EXPECT_EQ(ReadKeyNoWait(), "k");
}

}  // namespace
}  // namespace peklar
