/*
 * Checks the choice of an option, first as pure movement and then as a whole dialogue. MoveMarker
 * is run on a table of single steps. The SelectAnswer tests prepare a screen in one of the two
 * layouts, schedule keys on the virtual host, and judge the call by its return value, the sound
 * log and the pixels it leaves. The marker is painted by XOR, so a missed or doubled painting
 * leaves ink behind, which ExpectNoMarker looks for.
 */
#include "administration/SelectAnswer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "administration/AdministrationTestSupport.h"
#include "core/KeyCommand.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Sound.h"
#include "text/PaintText.h"

namespace peklar {
namespace {

using namespace testing;

constexpr OptionLayout kSix = OptionLayout::Six;
constexpr OptionLayout kEight = OptionLayout::Eight;

TEST(MoveMarkerTest, StepsJumpsAndWraps) {
  struct Case {
    int rows;
    OptionPosition from;
    int command;
    OptionPosition to;
  };
  // The numbers in the row comments are positions 2r + c + 1. Right from 6 steps to column 2,
  // which wraps to column 0 of row 3, and row 3 is past the last row, so it becomes row 0:
  // position 1. This relies on MoveMarker wrapping columns before rows.
  const std::vector<Case> cases = {
      // Six options.
      {3, {1, 2}, kCommandRight, {0, 0}},  // 6 -> 1
      {3, {0, 0}, kCommandLeft, {1, 2}},   // 1 -> 6
      {3, {0, 0}, kCommandUp, {0, 2}},     // 1 -> 5
      {3, {0, 2}, kCommandDown, {0, 0}},   // 5 -> 1
      {3, {1, 0}, kCommandRight, {0, 1}},  // 2 -> 3
      {3, {0, 1}, kCommandLeft, {1, 0}},   // 3 -> 2
      {3, {1, 0}, kCommandUp, {1, 2}},     // 2 -> 6
      {3, {1, 1}, kCommandDown, {1, 2}},   // 4 -> 6
      {3, {0, 0}, 4, {1, 1}},
      {3, {0, 0}, 6, {1, 2}},
      {3, {1, 1}, 7, {1, 1}},  // no 7th option
      {3, {1, 1}, 8, {1, 1}},
      {3, {1, 1}, kCommandEnter, {1, 1}},
      // Eight options.
      {4, {0, 0}, kCommandLeft, {1, 3}},   // 1 -> 8
      {4, {0, 0}, kCommandUp, {0, 3}},     // 1 -> 7
      {4, {1, 3}, kCommandRight, {0, 0}},  // 8 -> 1
      {4, {0, 3}, kCommandDown, {0, 0}},   // 7 -> 1
      {4, {1, 2}, kCommandDown, {1, 3}},
      {4, {0, 0}, 7, {0, 3}},
      {4, {0, 0}, 8, {1, 3}},
      {4, {1, 3}, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveMarker(c.from, c.command, c.rows), c.to)
        << c.rows << " rows, from " << c.from.c << "," << c.from.r << " command " << c.command;
  }
}

class SelectAnswerTest : public TestAdministrationTest {
 protected:
  // Wipes the panel before drawing the eight frames, as the test loop does when it switches
  // layouts, but leaves out the option numbers.
  void PrepareLayout(OptionLayout layout) {
    DrawTestScreen();
    optionLayout = layout;
    if (layout == OptionLayout::Eight) {
      FillBox(334, 56, 634, 306, 0);
      DrawOptionFrames();
    }
  }
  // The log keeps growing through a test, so callers compare the counts before and after a call.
  // The duration is a floating-point number and is matched with a small tolerance.
  int MoveTones() const {
    const auto& log = host_.host().SoundLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const SoundLogEntry& e) {
      return e.frequency == 1500 && std::abs(e.seconds - kClockTickSeconds) < 1e-9;
    }));
  }
  int SoundCount() const { return static_cast<int>(host_.host().SoundLog().size()); }

  // No marker ink in any clearing box: every marker painted was painted again.
  void ExpectNoMarker() {
    // Goes by the current layout, so optionLayout must still be the one the marker was moved in.
    const LayoutGeometry& g = CurrentLayout();
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < g.rows; ++r) {
        const std::vector<int> box = Pixels(ClearingBox(g, c, r));
        EXPECT_TRUE(std::all_of(box.begin(), box.end(), [](int p) { return p == 0; }))
            << c << ", " << r;
      }
    }
  }
};

TEST_F(SelectAnswerTest, KeysMoveTheMarkerAndSpaceOrEnterConfirm) {
  struct Case {
    OptionLayout layout;
    std::vector<std::string> keys;
    int result;
    int tones;
  };
  // The tones count real moves, not keys: "5" goes to {0, 2} and Down wraps to {0, 0}, which makes
  // two tones and result 1. A key that leaves the marker where it is makes no sound.
  const std::vector<Case> cases = {
      {kSix, {kEnterKey}, 1, 0},
      {kSix, {" "}, 1, 0},
      {kSix, {kLeft, kEnterKey}, 6, 1},
      {kSix, {kUp, " "}, 5, 1},
      {kSix, {"5", kDown, kEnterKey}, 1, 2},
      {kSix, {"6", kRight, kEnterKey}, 1, 2},
      {kSix, {kRight, kRight, kRight, " "}, 4, 3},
      {kSix, {"7", "8", kEnterKey}, 1, 0},       // no 7th or 8th option: no move, no tone
      {kSix, {"1", "3", "3", kEnterKey}, 3, 1},  // the current option again: no tone
      {kSix, {"a", "9", "4", "\t", kEnterKey}, 4, 1},
      {kEight, {kLeft, kEnterKey}, 8, 1},
      {kEight, {kUp, " "}, 7, 1},
      {kEight, {"7", "8", kEnterKey}, 8, 2},
      {kEight, {"2", kRight, kEnterKey}, 3, 2},
      {kEight, {"8", kRight, kEnterKey}, 1, 2},
  };
  for (const Case& c : cases) {
    PrepareLayout(c.layout);
    for (const std::string& k : c.keys) host().ScheduleKey(k);
    const int tonesBefore = MoveTones();
    const int soundsBefore = SoundCount();
    EXPECT_EQ(SelectAnswer(), c.result) << "layout " << c.layout << ", case " << &c - &cases[0];
    EXPECT_EQ(MoveTones() - tonesBefore, c.tones) << "case " << &c - &cases[0];
    // Counting every sound as well shows that SelectAnswer made none besides the move tones.
    EXPECT_EQ(SoundCount() - soundsBefore, c.tones) << "case " << &c - &cases[0];
    ExpectNoMarker();
    EXPECT_EQ(textAttr, 1511);
    EXPECT_EQ(CurrentDisplay().foreground, 15);
  }
}

TEST_F(SelectAnswerTest, TheMarkerMovesFromCellToCell) {
  PrepareLayout(kSix);
  NoteSnapshotHost spy(host());
  Keys({kRight, kDown, kEnterKey});
  EXPECT_EQ(SelectAnswer(), 4);
  // Two moves give two snapshots, each taken at the move tone. SelectAnswer sounds the tone before
  // it repaints, so a snapshot still shows the marker in the cell it is about to leave.
  ASSERT_EQ(spy.snapshots.size(), 2u);
  // The glyph's ink (rows 1-14, columns 1-14 of the 16 x 16 cell) XOR colour 15 on colour 0.
  auto markerAt = [](const DisplayState& screen, OptionPosition p) {
    const Cell cell = MarkerCell(Layout(kSix), p.c, p.r);
    const int x0 = 8 * cell.column - 8;
    const int y0 = 14 * cell.row - 16;
    for (int y = y0 + 1; y <= y0 + 14; ++y) {
      for (int x = x0 + 1; x <= x0 + 14; ++x) {
        if (screen.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != 15) return false;
      }
    }
    // The corner lies outside the ink and must stay 0, so a cell filled solid with colour 15 does
    // not pass for a marker.
    return screen.pixels[static_cast<std::size_t>(y0 * kScreenWidth + x0)] == 0;
  };
  EXPECT_TRUE(markerAt(spy.snapshots[0], {0, 0}));
  EXPECT_FALSE(markerAt(spy.snapshots[0], {1, 0}));
  EXPECT_TRUE(markerAt(spy.snapshots[1], {1, 0}));
  EXPECT_FALSE(markerAt(spy.snapshots[1], {0, 0}));
  // Enter removes the marker from the confirmed option too, before its box is copied.
  EXPECT_FALSE(markerAt(CurrentDisplay(), {1, 1}));
}

TEST_F(SelectAnswerTest, EscReturnsMinusOneAndLeavesTheBoxesAlone) {
  for (OptionLayout layout : {kSix, kEight}) {
    PrepareLayout(layout);
    FillBox(400, 80, 420, 100, 9);  // something in an option box
    const LayoutGeometry& g = CurrentLayout();
    const std::vector<int> answerCell = Pixels(g.answerCell);
    const std::vector<int> panel = Pixels(334, 56, 634, 306);
    // The marker is moved first, so Esc has to remove it from the second option, not from the one
    // it started on.
    Keys({kRight, kEsc});
    EXPECT_EQ(SelectAnswer(), -1);
    EXPECT_EQ(Pixels(g.answerCell), answerCell);
    EXPECT_EQ(Pixels(334, 56, 634, 306), panel);
    ExpectNoMarker();
  }
}

TEST_F(SelectAnswerTest, KeysTypedBeforeItStartsAreDiscarded) {
  PrepareLayout(kSix);
  // These two keys are already waiting when SelectAnswer starts and would confirm option 4 if they
  // were not flushed. The scheduled keys come only after the flush and give 2.
  PushKey("4");
  PushKey(kEnterKey);
  Keys({"2", kEnterKey});
  EXPECT_EQ(SelectAnswer(), 2);
  EXPECT_EQ(ReadKeyNoWait(), "");
}

TEST_F(SelectAnswerTest, KeepsTheClockLineCurrentWhileItWaits) {
  PrepareLayout(kSix);
  testStartClock = 32400;  // 09:00:00, when the run began
  // Enter leaves the loop without another ClockLine call, and the call at the top of the loop ran
  // before the wait. The time checked below can therefore only come from the redraw that
  // SelectAnswer hands to ReadKeyCommand.
  host().ScheduleWait(7.2);
  Keys({kEnterKey});
  EXPECT_EQ(SelectAnswer(), 1);
  // Redrawn while it waited: the last drawing shows the time just before the key came.
  EXPECT_EQ(CellText(24, 71, 8), " 0:00:07");
  EXPECT_EQ(elapsedSeconds, 7);
}

TEST_F(SelectAnswerTest, TheChosenBoxIsCopiedIntoTheAnswerCell) {
  struct Case {
    OptionLayout layout;
    std::string key;
    OptionPosition chosen;
  };
  for (const Case& c :
       {Case{kSix, "4", {1, 1}}, Case{kEight, "7", {0, 3}}, Case{kEight, "2", {1, 0}}}) {
    PrepareLayout(c.layout);
    const LayoutGeometry& g = CurrentLayout();
    const Box box = OptionBox(g, c.chosen.c, c.chosen.r);
    // A figure in the box: a diagonal and a coloured corner.
    DrawLine(box.x1, box.y1, box.x2, box.y2, 4);
    // A block of 10 x 6 pixels in the lower left corner only makes the figure lopsided, so a
    // shifted or mirrored copy would differ.
    FillBox(box.x1, box.y2 - 5, box.x1 + 9, box.y2, 13);
    // Taken before the call, so it serves as the expected content of both the answer cell and the
    // untouched option box.
    const std::vector<int> figure = Pixels(box);
    Keys({c.key, kEnterKey});
    SelectAnswer();
    const Box& a = g.answerCell;
    // The block is put down from the cell's upper left corner at its own size, so the option boxes
    // of both layouts must match their answer cell exactly.
    EXPECT_EQ(a.x2 - a.x1, box.x2 - box.x1);
    EXPECT_EQ(a.y2 - a.y1, box.y2 - box.y1);
    EXPECT_EQ(Pixels(a), figure) << "layout " << c.layout;
    EXPECT_EQ(Pixels(box), figure) << "the box itself stays";
    EXPECT_EQ(PixelAttribute(a.x2 + 1, a.y1), 15) << "nothing beyond the cell";
  }
}

}  // namespace
}  // namespace peklar
