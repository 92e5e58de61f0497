#include "core/KeyCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

const std::string kEsc = "\x1b";
const std::string kEnterKey = "\r";
// The length is given because the text starts with a zero byte, which would otherwise end it at
// once and leave an empty string.
const std::string kUp("\0H", 2);
const std::string kDown("\0P", 2);
const std::string kLeft("\0K", 2);
const std::string kRight("\0M", 2);

TEST(KeyCommandOfTest, TheTableAndNothingElse) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"1", 1},
      {"2", 2},
      {"5", 5},
      {"8", 8},
      {kEsc, 0},
      {" ", 15},
      {kEnterKey, 16},
      {kUp, 11},
      {kLeft, 12},
      {kDown, 13},
      {kRight, 14},
      {"9", {}},
      {"0", {}},
      {"a", {}},
      {"", {}},
      {"\n", {}},
      {std::string("\0;", 2), {}},  // F1
      {std::string("\0G", 2), {}},  // Home
      {"H", {}},
      {std::string(1, '\0'), {}},
  };
  for (const auto& [key, command] : cases) {
    EXPECT_EQ(KeyCommandOf(key), command) << (key.empty() ? -1 : key.back());
  }
}

// Kept at namespace scope because the callback is a plain function pointer and cannot carry a
// capture.
int refreshes = 0;
void CountRefresh() {
  ++refreshes;
}

class ReadKeyCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenGraphicsMode();
    refreshes = 0;
  }
  VirtualHost& host() { return host_.host(); }
  ScopedVirtualHost host_;
};

TEST_F(ReadKeyCommandTest, SwallowsKeysOutsideTheTable) {
  for (const std::string& k : {std::string("a"), std::string("9"), std::string("\0;", 2),
                               std::string("3"), std::string("4")}) {
    PushKey(k);
  }
  EXPECT_EQ(ReadKeyCommand(), 3);
  // The read stops at its first usable key, so the 4 behind it must still be in the buffer.
  EXPECT_EQ(ReadKeyNoWait(), "4");
}

TEST_F(ReadKeyCommandTest, WithoutARefreshWaitsWithoutDrawing) {
  host().ScheduleWait(3);
  host().ScheduleKey("x");
  host().ScheduleKey(kDown);
  // A copy, not a reference: CurrentDisplay returns the live state, which would compare equal to
  // itself whatever was drawn.
  const DisplayState before = CurrentDisplay();
  EXPECT_EQ(ReadKeyCommand(), kCommandDown);
  EXPECT_GE(host().Elapsed(), 3);
  EXPECT_EQ(CurrentDisplay().pixels, before.pixels);
}

TEST_F(ReadKeyCommandTest, RunsTheRefreshAfterEveryPollThatBringsNoUsableKey) {
  PushKey("a");
  PushKey("9");
  PushKey(" ");
  EXPECT_EQ(ReadKeyCommand(CountRefresh), kCommandSpace);
  EXPECT_EQ(refreshes, 2);  // once after each swallowed key, never after the usable one

  host().ScheduleWait(1);
  host().ScheduleKey(kEnterKey);
  refreshes = 0;
  EXPECT_EQ(ReadKeyCommand(CountRefresh), kCommandEnter);
  EXPECT_GT(refreshes, 2);  // the empty polls of the second's wait
}

// A virtual host that notes how long each idle poll was told nothing would change.
class QuietRecordingHost : public VirtualHost {
 public:
  void WaitWhileIdle(double until, double quietUntil) override {
    quiet.push_back(quietUntil - Now());
    VirtualHost::WaitWhileIdle(until, quietUntil);
  }
  std::vector<double> quiet;
};

double ThreeQuarters() {
  return 0.75;
}

// The reader tells the host how long its polls may last: until a key when it draws nothing,
// as long as `quietFor` says when it keeps a clock line, and no longer than a plain poll when
// it draws without knowing when that changes. The key still ends the wait as before.
TEST(ReadKeyCommandQuietTest, TellsTheHostHowLongWhatItShowsStaysTheSame) {
  struct Case {
    const char* what;
    void (*whileWaiting)();
    double (*quietFor)();
    double quiet;
  };
  const std::vector<Case> cases = {
      {"drawing nothing", nullptr, nullptr, std::numeric_limits<double>::infinity()},
      {"drawing, quiet for 0.75 s", CountRefresh, ThreeQuarters, 0.75},
      {"drawing, not knowing how long", CountRefresh, nullptr, 0},
  };
  for (const Case& c : cases) {
    ScopedVirtualHost scoped;
    QuietRecordingHost recording;
    InstallHost(&recording);
    OpenGraphicsMode();
    recording.ScheduleKey("7");
    EXPECT_EQ(ReadKeyCommand(c.whileWaiting, c.quietFor), 7) << c.what;
    ASSERT_FALSE(recording.quiet.empty()) << c.what;
    for (double q : recording.quiet) {
      if (std::isinf(c.quiet)) {
        EXPECT_EQ(q, c.quiet) << c.what;
      } else {
        EXPECT_NEAR(q, c.quiet, 1e-6) << c.what;  // readings of the clock since 1970
      }
    }
  }
}

}  // namespace
}  // namespace peklar
