// The continue prompt: which keys answer its two questions, the answer it gives the main
// sequence, what it prints and the colours of its boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "administration/AdministrationTestSupport.h"
#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/virtual/VirtualHost.h"
#include "screens/Closing.h"
#include "screens/ContinuePrompt.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::CellText;
using testing::CopyProgramGlyphStore;
using testing::kDown;
using testing::kEnterKey;
using testing::kEsc;
using testing::kLeft;
using testing::kRight;
using testing::kUp;
using testing::ScopedRunDirectory;

// The attributes that the ink of `length` text cells from (row, column) shows.
std::set<int> InkColours(int row, int column, int length) {
  std::set<int> colours;
  for (int y = kCellHeight * (row - 1); y < kCellHeight * row; ++y) {
    for (int x = kCellWidth * (column - 1); x < kCellWidth * (column + length - 1); ++x) {
      if (PixelAttribute(x, y) != 0) colours.insert(PixelAttribute(x, y));
    }
  }
  return colours;
}

// The outline of a box in one attribute, every pixel of it.
bool Outline(int x1, int y1, int x2, int y2, int attribute) {
  for (int x = x1; x <= x2; ++x) {
    if (PixelAttribute(x, y1) != attribute || PixelAttribute(x, y2) != attribute) return false;
  }
  for (int y = y1; y <= y2; ++y) {
    if (PixelAttribute(x1, y) != attribute || PixelAttribute(x2, y) != attribute) return false;
  }
  return true;
}

bool Blank(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (PixelAttribute(x, y) != 0) return false;
    }
  }
  return true;
}

struct AnswerCase {
  const char* what;
  std::vector<std::string> keys;
  ContinueAnswer answer;
  const char* first;   // printed at (16, 52)
  const char* second;  // printed at (20, 54); nullptr: the second question is not asked
};

// Keys that answer neither question: digits, cursor keys, other letters, Enter, Space, Esc.
const std::vector<std::string> kIgnored = {"1", "2", "0", "9", kUp,       kDown, kLeft, kRight,
                                           "a", "x", "M", "Z", kEnterKey, " ",   kEsc};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr ContinueAnswer kLeave = ContinueAnswer::Leave;
constexpr ContinueAnswer kSame = ContinueAnswer::SameParticipant;
constexpr ContinueAnswer kNew = ContinueAnswer::NewParticipant;

const AnswerCase kAnswerCases[] = {
    {"Y then N: another test for the same participant", {"Y", "N"}, kSame, "Yes", "No "},
    {"Y then Y: a new registration", {"Y", "Y"}, kNew, "Yes", "Yes"},
    {"N: leave, with only the first question asked", {"N"}, kLeave, "No ", nullptr},
    {"lower case y then n", {"y", "n"}, kSame, "Yes", "No "},
    {"lower case y then y", {"y", "y"}, kNew, "Yes", "Yes"},
    {"lower case n", {"n"}, kLeave, "No ", nullptr},
    {"other keys before each answer are ignored",
     Join(Join(kIgnored, {"Y"}), Join(kIgnored, {"N"})), kSame, "Yes", "No "},
    {"other keys before N are ignored", Join(kIgnored, {"n"}), kLeave, "No ", nullptr},
};

// The prompt in a fresh directory with the program's glyph store, after the top-ten list has
// been loaded (failures are skipped).
class ContinuePromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramGlyphStore(directory_);
    SetFailureMode(FailureMode::SkipFailures);
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  ScopedRunDirectory directory_;
};

TEST_F(ContinuePromptTest, AnswersAndWhatIsPrinted) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.what);
    ScopedVirtualHost host;
    OpenGraphicsMode();
    SetPixelCoordinates();
    SetForeground(15);
    for (const std::string& key : c.keys) host.host().ScheduleKey(key);
    // One more key: the prompt must leave it unread.
    host.host().ScheduleKey("Q");
    continueAnswer = static_cast<ContinueAnswer>(-1);

    AskContinue();

    EXPECT_EQ(continueAnswer, c.answer);
    EXPECT_EQ(CellText(16, 52, 3), c.first);
    EXPECT_EQ(InkColours(16, 52, 3), std::set<int>{14});
    if (c.second != nullptr) {
      EXPECT_EQ(CellText(20, 54, 3), c.second);
      EXPECT_EQ(InkColours(20, 54, 3), std::set<int>{14});
      EXPECT_TRUE(Outline(165, 252, 465, 292, 14));
      EXPECT_FALSE(Blank(184, 262, 399, 281));  // the second question is painted in its box
    } else {
      EXPECT_TRUE(Blank(0, 240, kScreenWidth - 1, kScreenHeight - 1));
    }
    EXPECT_EQ(CurrentDisplay().palette[0], 1);
    // Nothing beyond the answers was read.
    EXPECT_EQ(WaitKey(), "Q");
  }
}

TEST_F(ContinuePromptTest, FirstBoxTakesTheForegroundColourTheSecondIsYellow) {
  // White after a completed test (the closing screen ends in colour 15), green after a quit one
  // (the quit question is painted in colour 2).
  for (const int foreground : {15, 2}) {
    SCOPED_TRACE(foreground);
    ScopedVirtualHost host;
    OpenGraphicsMode();
    SetPixelCoordinates();
    SetForeground(foreground);
    host.host().ScheduleKey("Y");
    host.host().ScheduleKey("N");
    AskContinue();
    EXPECT_TRUE(Outline(165, 195, 465, 235, foreground));
    EXPECT_TRUE(Outline(165, 252, 465, 292, 14));
    // The question is painted white inside the first box.
    EXPECT_EQ(InkColours(16, 26, 26), std::set<int>{15});
  }
}

// The whole road after a completed test: the closing screen, then the prompt.
TEST_F(ContinuePromptTest, AfterTheClosingScreenTheFirstBoxIsWhite) {
  ScopedVirtualHost host;
  OpenGraphicsMode();
  SetPixelCoordinates();
  SetForeground(2);
  host.host().ScheduleWait(30);  // past the closing screen's fifteen seconds
  host.host().ScheduleKey("n");
  ShowClosing();
  AskContinue();
  EXPECT_EQ(continueAnswer, ContinueAnswer::Leave);
  EXPECT_TRUE(Outline(165, 195, 465, 235, 15));
}

}  // namespace
}  // namespace peklar
