#include "administration/RunTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>

#include "administration/AdministrationTestSupport.h"
#include "administration/DrawItem.h"
#include "administration/FigureFile.h"
#include "administration/ItemPlan.h"
#include "platform/Numbers.h"
#include "platform/Sound.h"

namespace peklar {
namespace {

using namespace testing;

constexpr double kSeed = 32400;
constexpr std::array<double, 6> kRising = {500, 560, 620, 680, 740, 800};
constexpr std::array<double, 6> kFalling = {500, 440, 380, 320, 260, 200};

int OptionCount(int item) {
  return item < 25 ? 6 : 8;
}
// The option each test figure file names as correct.
int CorrectOption(int item) {
  return item % OptionCount(item) + 1;
}

// A small figure for every item: a line in the matrix and one in the correct option.
void WriteAllFigures() {
  for (int item = 1; item <= 60; ++item) {
    WriteFigure(FigureFileName(item),
                {Answer(CorrectOption(item)), Select(7), Move(20, 20), Draw(300, 200),
                 Select(CorrectOption(item)), Move(5, 5), Draw(60, 40)});
  }
}

// What RunTest will draw with the generator seeded at kSeed: the plan, then per item the
// background and DrawItem's draws, in that order.
struct Prediction {
  std::array<int, 16> item{};
  std::array<int, 16> answer{};
  std::array<int, 16> background{};
};
Prediction Predict() {
  SeedRandom(kSeed);
  MakeItemPlan();
  Prediction p;
  for (std::size_t position = 1; position <= 15; ++position) {
    p.item[position] = itemPlan[position];
    p.background[position] = RoundHalfEven(static_cast<double>(Random()) * 9 + 6);
    const SlotMap slots = ShuffleSlots(SlotCount(p.item[position]));
    PickFigureColour();
    p.answer[position] = slots[static_cast<std::size_t>(CorrectOption(p.item[position]))];
  }
  itemPlan = {};
  SeedRandom(kSeed);
  return p;
}

// One position of the script: answer right or wrong, optionally after Esc and a key that is
// not Y at the quit question.
struct Turn {
  bool right;
  std::string afterEsc;  // "" for no Esc
};

// A counter as PrintUsing "##" shows it: right-aligned in two columns.
std::string TwoColumns(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? std::string(2 - text.size(), ' ') + text : text;
}

int InkCount(const DisplayState& d, int row, int column, int colour) {
  int n = 0;
  const int x0 = 8 * column - 8;
  const int y0 = 14 * row - 16;
  for (int y = y0; y < y0 + 16; ++y) {
    for (int x = x0; x < x0 + 16; ++x)
      n += d.pixels[static_cast<std::size_t>(y * 640 + x)] == colour;
  }
  return n;
}

// The ink of number glyph i in its first `rows` rows.
int GlyphInk(int i, int rows = 16) {
  const GlyphBitmap glyph = PatternGlyph(static_cast<std::uint8_t>(i));
  int n = 0;
  for (int k = 0; k < 2 * rows; ++k) n += std::popcount(glyph[static_cast<std::size_t>(k)]);
  return n;
}

std::vector<int> BoxPixels(const DisplayState& d, const Box& b) {
  std::vector<int> pixels;
  for (int y = b.y1; y <= b.y2; ++y) {
    for (int x = b.x1; x <= b.x2; ++x)
      pixels.push_back(d.pixels[static_cast<std::size_t>(y * 640 + x)]);
  }
  return pixels;
}

class TestLoopTest : public TestAdministrationTest {
 protected:
  void SetUp() override {
    TestAdministrationTest::SetUp();
    // As in a real run: the test comes after the top-ten list is loaded.
    SetFailureMode(FailureMode::SkipFailures);
  }

  // Schedules the keys for the turns; returns the choice typed at each position.
  std::array<int, 16> Script(const Prediction& p, const std::vector<Turn>& turns) {
    std::array<int, 16> choice{};
    for (std::size_t i = 0; i < turns.size(); ++i) {
      const std::size_t position = i + 1;
      const int options = OptionCount(p.item[position]);
      const int answer = p.answer[position];
      choice[position] = turns[i].right ? answer : answer % options + 1;
      host().ScheduleWait(3);
      if (!turns[i].afterEsc.empty()) {
        Keys({kEsc});
        host().ScheduleWait(0.5);
        Keys({turns[i].afterEsc});
        host().ScheduleWait(0.5);
      }
      Keys({std::to_string(choice[position]), kEnterKey});
    }
    return choice;
  }

  std::vector<SoundLogEntry> Sweeps() const {
    std::vector<SoundLogEntry> sweeps;
    for (const SoundLogEntry& e : host_.host().SoundLog()) {
      if (e.frequency != 1500) sweeps.push_back(e);
    }
    return sweeps;
  }
};

TEST_F(TestLoopTest, FifteenItemsCountedWithSweepsCountersAndTheLayoutSwitch) {
  WriteAllFigures();
  const Prediction p = Predict();
  const std::vector<Turn> turns = {
      {true, ""},  {true, ""}, {false, ""}, {true, "n"},  {true, ""},
      {false, ""}, {true, ""}, {false, ""}, {true, "\r"}, {true, ""},
      {false, ""}, {true, ""}, {false, ""}, {false, ""},  {true, ""},
  };
  const std::array<int, 16> choice = Script(p, turns);
  NoteSnapshotHost spy(host(), 500);  // the first tone of either sweep
  // The panel is wiped once: a pixel of the first eight-option box, white after the frames are
  // drawn, goes black only then (until the screens after the last answer clear everything).
  int wipes = 0;
  int last = -1;
  spy.afterDrawing = [&] {
    const int now = PixelAttribute(400, 80);
    if (spy.snapshots.size() < 15) wipes += last == 15 && now == 0;
    last = now;
  };
  RunTest();
  spy.afterDrawing = nullptr;
  EXPECT_EQ(wipes, 1);

  int right = 0;
  for (const Turn& t : turns) right += t.right;
  EXPECT_EQ(correctCount, right);
  EXPECT_EQ(optionLayout, OptionLayout::Eight);

  // The plan, and for every position what was drawn, chosen and how long it took.
  for (std::size_t position = 1; position <= 15; ++position) {
    EXPECT_EQ(itemPlan[position], p.item[position]);
    const ItemRecord& r = itemRecords[position];
    EXPECT_EQ(r.item, p.item[position]) << position;
    EXPECT_EQ(r.answerPosition, p.answer[position]) << position;
    EXPECT_EQ(r.choice, choice[position]) << position;
    EXPECT_GT(r.seconds, 0.5) << position;
    EXPECT_LT(r.seconds, 3) << position;
  }
  // The quit question costs the item the second it waited.
  EXPECT_NEAR(itemRecords[4].seconds - itemRecords[3].seconds, 1.0, 0.2);

  // Six tones of one tick per answer, rising for a right one and falling for a wrong one.
  const std::vector<SoundLogEntry> sweeps = Sweeps();
  ASSERT_GE(sweeps.size(), 90u);
  for (std::size_t position = 1; position <= 15; ++position) {
    const auto& expected = turns[position - 1].right ? kRising : kFalling;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const SoundLogEntry& e = sweeps[6 * (position - 1) + k];
      EXPECT_EQ(e.frequency, expected[k]) << position << " " << k;
      EXPECT_NEAR(e.seconds, kClockTickSeconds, 1e-9);
      if (k > 0) {
        EXPECT_NEAR(e.start, sweeps[6 * (position - 1) + k - 1].start + kClockTickSeconds, 1e-6);
      }
    }
  }

  // The screen at the first tone of each answer.
  ASSERT_GE(spy.snapshots.size(), 15u);
  int countBefore = 0;
  for (int position = 1; position <= 15; ++position) {
    const auto at = static_cast<std::size_t>(position);
    const DisplayState& d = spy.snapshots[at - 1];
    EXPECT_EQ(CellText(d, 19, 17, 2), "15") << position;
    EXPECT_EQ(CellText(d, 19, 35, 2), TwoColumns(position)) << position;
    EXPECT_EQ(CellText(d, 21, 24, 2), TwoColumns(countBefore)) << position;
    countBefore += turns[at - 1].right;
    const int background = d.palette[0];
    EXPECT_EQ(background, p.background[at]) << position;
    EXPECT_GE(background, 6);
    EXPECT_LE(background, 15);
    EXPECT_EQ(d.pixels[305 * 640 + 71], 14) << "the prompt bar is cleared for the message";

    // The six-option panel until position 6; from 7 on the eight boxes, their numbers painted
    // once (a second painting would remove them) and the six numbers wiped. The eight-option
    // clearing boxes take the last row of the numbers above them.
    const bool eight = position >= 7;
    EXPECT_EQ(d.pixels[130 * 640 + 480], eight ? 0 : 7) << position;
    EXPECT_EQ(InkCount(d, 18, 43, 12), eight ? 0 : GlyphInk(4)) << "5 of six, " << position;
    EXPECT_EQ(InkCount(d, 19, 46, 12), eight ? GlyphInk(6, 15) : 0) << "7 of eight, " << position;
    if (eight) {
      EXPECT_EQ(InkCount(d, 7, 63, 12), GlyphInk(1, 15)) << "2 of eight, " << position;
    }

    // The chosen option fills the answer cell.
    const LayoutGeometry& g = Layout(eight ? OptionLayout::Eight : OptionLayout::Six);
    const int c = (choice[at] - 1) % 2;
    const int r = (choice[at] - 1) / 2;
    EXPECT_EQ(BoxPixels(d, g.answerCell), BoxPixels(d, OptionBox(g, c, r))) << position;
  }
}

TEST_F(TestLoopTest, EscThenYQuitsAtOnceWithoutTonesOrResults) {
  WriteAllFigures();
  const Prediction p = Predict();
  const std::array<int, 16> choice = Script(p, {{true, ""}, {false, ""}});
  host().ScheduleWait(3);
  Keys({kEsc});
  host().ScheduleWait(0.5);
  Keys({"y"});
  // Keys a test that went on would take.
  host().ScheduleWait(10);
  Keys({"1", kEnterKey});
  RunTest();

  EXPECT_FALSE(host().ScriptDone());
  EXPECT_LT(host().Elapsed(), 13) << "no results, top-ten or closing screen";
  EXPECT_EQ(correctCount, 1);
  EXPECT_EQ(itemRecords[1].choice, choice[1]);
  EXPECT_EQ(itemRecords[2].choice, choice[2]);
  EXPECT_EQ(itemRecords[3].choice, 0);
  EXPECT_EQ(itemRecords[3].item, 0);
  // The two sweeps and the moves of the first two items, nothing after.
  const auto& log = host().SoundLog();
  EXPECT_EQ(Sweeps().size(), 12u);
  const int moves = (choice[1] != 1) + (choice[2] != 1);
  EXPECT_EQ(log.size(), static_cast<std::size_t>(12 + moves));
}

TEST_F(TestLoopTest, UppercaseYQuitsToo) {
  host().ScheduleWait(3);
  Keys({kEsc});
  host().ScheduleWait(0.5);
  Keys({"Y"});
  RunTest();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(host().SoundLog().empty());
  EXPECT_EQ(correctCount, 0);
}

TEST_F(TestLoopTest, WithoutFigureFilesEveryAnswerIsWrong) {
  for (int position = 1; position <= 15; ++position) {
    host().ScheduleWait(3);
    Keys({kEnterKey});
  }
  RunTest();
  EXPECT_EQ(correctCount, 0);
  const std::vector<SoundLogEntry> sweeps = Sweeps();
  ASSERT_GE(sweeps.size(), 90u);
  for (std::size_t i = 0; i < 90; ++i) EXPECT_EQ(sweeps[i].frequency, kFalling[i % 6]) << i;
  for (std::size_t position = 1; position <= 15; ++position) {
    EXPECT_EQ(itemRecords[position].answerPosition, 0);
    EXPECT_EQ(itemRecords[position].choice, 1);
  }
  for (int item = 1; item <= 60; ++item) {
    EXPECT_FALSE(std::filesystem::exists(FigureFileName(item))) << "no figure file is created";
  }
}

// A malformed figure file whose answer record names the matrix (7 for six options, 9 for eight)
// gives the matrix's own slot as the answer position, which no choice can match; the position
// is what the test's record keeps for the results record.
TEST_F(TestLoopTest, AnAnswerNumberNamingTheMatrixIsKeptAsItsPosition) {
  for (int item = 1; item <= 60; ++item) {
    WriteFigure(FigureFileName(item), {Answer(SlotCount(item)), Select(1), Move(5, 5)});
  }
  for (int position = 1; position <= 15; ++position) {
    host().ScheduleWait(3);
    Keys({kEnterKey});
  }
  RunTest();
  EXPECT_EQ(correctCount, 0);
  for (std::size_t position = 1; position <= 15; ++position) {
    EXPECT_EQ(itemRecords[position].answerPosition, position <= 6 ? 7 : 9) << position;
    EXPECT_EQ(itemRecords[position].choice, 1) << position;
  }
}

}  // namespace
}  // namespace peklar
