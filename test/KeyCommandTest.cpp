/*
 * Checks the key table directly, then the blocking read against queued keys and scheduled waits,
 * with clockRefresh at 0 and at 1.
 */
#include "test/KeyCommand.h"

#include <gtest/gtest.h>

#include "platform/Keyboard.h"
#include "test/ClockLine.h"
#include "test/TestSupport.h"

namespace peklar {
namespace {

using namespace testing;

TEST(KeyCommandOfTest, TheTableAndNothingElse) {
  // Texts holding a zero byte are built with an explicit length, since a plain literal would end
  // at that byte.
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
    // The message gives the last byte, which tells two-byte keys apart, or -1 for the empty text.
    EXPECT_EQ(KeyCommandOf(key), command) << static_cast<int>(key.empty() ? -1 : key.back());
  }
}

class ReadKeyCommandTest : public TestAdministrationTest {};

TEST_F(ReadKeyCommandTest, SwallowsKeysOutsideTheTable) {
  for (const std::string& k : {std::string("a"), std::string("9"), std::string("\0;", 2),
                               std::string("3"), std::string("4")}) {
    PushKey(k);
  }
  // The three keys before "3" are read and dropped; "3" returns at once, so "4" is still pending.
  EXPECT_EQ(ReadKeyCommand(), 3);
  EXPECT_EQ(ReadKeyNoWait(), "4");
}

TEST_F(ReadKeyCommandTest, WithClockRefreshZeroWaitsWithoutDrawing) {
  clockRefresh = 0;
  host().ScheduleWait(3);
  Keys({"x", kDown});
  const std::vector<int> before = WholeScreen();
  EXPECT_EQ(ReadKeyCommand(), kCommandDown);
  EXPECT_GE(host().Elapsed(), 3);
  // An unchanged screen shows that no clock line was drawn during the three seconds.
  EXPECT_EQ(WholeScreen(), before);
}

TEST_F(ReadKeyCommandTest, WithClockRefreshOneKeepsTheClockLineCurrent) {
  clockRefresh = 1;
  testStartClock = 32400;  // 09:00:00, when the run began
  // 7.2 falls between two whole seconds, so the last redraw before the key gives 7.
  host().ScheduleWait(7.2);
  Keys({kEnterKey});
  EXPECT_EQ(ReadKeyCommand(), kCommandEnter);
  // Redrawn while it waited: the last drawing shows the time just before the key came.
  EXPECT_EQ(CellText(24, 71, 8), " 0:00:07");
  EXPECT_EQ(elapsedSeconds, 7);
}

}  // namespace
}  // namespace peklar
