#include "core/KeyCommand.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(ReadKeyNoWait(), "4");
}

TEST_F(ReadKeyCommandTest, WithoutARefreshWaitsWithoutDrawing) {
  host().ScheduleWait(3);
  host().ScheduleKey("x");
  host().ScheduleKey(kDown);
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

}  // namespace
}  // namespace peklar
