/*
 * Checks the shuffle, the colour choice and the sub-picture lookup with direct calls, and DrawItem
 * through the pixels it leaves on a virtual screen. A typical drawing test writes a small figure
 * file, prepares the screen, asks Predict for the slots and the colour, then runs DrawItem and
 * compares. The random generator and the current layout are shared state, so the order matters:
 * PrepareScreen sets the layout, Predict leaves the generator reseeded, and DrawItem must be the
 * next to draw from it.
 */
#include "administration/DrawItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "administration/AdministrationTestSupport.h"
#include "administration/FigureFile.h"
#include "administration/TestScreen.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/NumberedFiles.h"
#include "platform/Numbers.h"

namespace peklar {
namespace {

using namespace testing;

constexpr double kSeed = 4711;

// What DrawItem will draw with the generator seeded at kSeed: the same draws in the same order.
struct Prediction {
  SlotMap slots;
  int colour;
};
// Repeats DrawItem's draws, the shuffle first and then the colour, and seeds again so that the
// DrawItem call after it gets the same numbers. If DrawItem's order of draws changes, this has to
// change with it.
Prediction Predict(int item) {
  SeedRandom(kSeed);
  Prediction p;
  p.slots = ShuffleSlots(SlotCount(item));
  p.colour = PickFigureColour();
  SeedRandom(kSeed);
  return p;
}

// Walks the length of `a`, so `b` must be at least as long; the callers pass two whole screens.
int CountDifferences(const std::vector<int>& a, const std::vector<int>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class DrawItemTest : public TestAdministrationTest {
 protected:
  // The test screen with the frames of the item's layout, as the test loop leaves it.
  void PrepareScreen(int item) {
    // DrawItem takes its slot origins from the item number but its clearing boxes and starting pen
    // from the current layout, so the two must agree here.
    optionLayout = item < 25 ? OptionLayout::Six : OptionLayout::Eight;
    DrawTestScreen();
    DrawOptionFrames();
    // Clearing now means that DrawItem's own clearing changes no pixel, so a screen saved after
    // this differs later only by the figure.
    ClearMarkers();
  }
};

TEST(ShuffleSlotsTest, EndsStayAndTheRestIsAPermutationReachingEverySlot) {
  SeedRandom(99);
  for (int n : {7, 9}) {
    const auto last = static_cast<std::size_t>(n);
    // Indexed by slot-map entry; element 0 stays unused because entry 0 never moves.
    std::vector<std::set<int>> seenAt(last);
    for (int i = 0; i < 3000; ++i) {
      const SlotMap slots = ShuffleSlots(n);
      ASSERT_EQ(slots[0], 0);
      ASSERT_EQ(slots[last], n);
      std::vector<int> middle(slots.begin() + 1, slots.begin() + n);
      for (std::size_t k = 1; k < last; ++k) seenAt[k].insert(slots[k]);
      std::sort(middle.begin(), middle.end());
      for (int k = 1; k < n; ++k) ASSERT_EQ(middle[static_cast<std::size_t>(k - 1)], k);
    }
    // Entries 1 to n - 1 must each have held all n - 1 values: 6 of them for n = 7, 8 for n = 9.
    for (std::size_t k = 1; k < last; ++k) EXPECT_EQ(seenAt[k].size(), last - 1);
  }
}

TEST(ShuffleSlotsTest, MakesExactlyTwoHundredDraws) {
  SeedRandom(7);
  ShuffleSlots(9);
  // This is draw 201 if the shuffle took two draws for each of its 100 swaps. Another count would
  // shift the colour picked after the shuffle.
  const float after = Random();
  SeedRandom(7);
  for (int i = 0; i < 200; ++i) Random();
  EXPECT_EQ(Random(), after);
}

TEST(PickFigureColourTest, OnlyTheEightFigureColoursAllOfThem) {
  SeedRandom(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(PickFigureColour());
  EXPECT_EQ(seen, (std::set<int>{1, 4, 5, 6, 8, 9, 12, 13}));
}

TEST(SlotForSubPictureTest, RenumbersForItemsFromTwentyFive) {
  // With these maps, item 30 turns sub-picture 7 into 9 (slot 9) and 9 into 7 (slot 5), while 8
  // and 10 both end at entry 8 (slot 6). Item 10 looks its number up unchanged.
  const SlotMap eight = {0, 3, 1, 2, 8, 4, 7, 5, 6, 9};
  const SlotMap six = {0, 4, 6, 3, 1, 2, 5, 7};
  struct Case {
    int item, k;
    std::optional<int> slot;
  };
  const std::vector<Case> cases = {
      {30, 7, 9},  {30, 9, 5},   {30, 10, 6},    {30, 8, 6},   {30, 1, 3},
      {30, 0, {}}, {30, 11, {}}, {30, 2559, {}}, {10, 7, 7},   {10, 3, 3},
      {10, 1, 4},  {10, 8, {}},  {10, 9, {}},    {10, 10, {}}, {10, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotForSubPicture(c.item, c.k, c.item < 25 ? six : eight), c.slot)
        << c.item << " " << c.k;
  }
}

TEST_F(DrawItemTest, MissingOrEmptyFileDrawsNothingAndAnswersZero) {
  for (bool empty : {false, true}) {
    std::filesystem::remove("A5.FIG");
    if (empty) WriteBytes("A5.FIG", {});
    PrepareScreen(5);
    const std::vector<int> before = WholeScreen();
    EXPECT_EQ(DrawItem(5), 0);
    EXPECT_EQ(WholeScreen(), before);
    EXPECT_EQ(std::filesystem::exists("A5.FIG"), empty) << "a missing file stays missing";
  }
}

TEST_F(DrawItemTest, ClearsTheMarkerBoxesFirst) {
  for (int item : {5, 30}) {
    PrepareScreen(item);
    // A screen full of 15 makes the clearing visible. No figure file exists here, so DrawItem
    // returns after clearing and nothing is drawn over the boxes.
    FillBox(0, 0, 639, 349, 15);
    DrawItem(item);
    const LayoutGeometry& g = CurrentLayout();
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < g.rows; ++r) {
        const std::vector<int> box = Pixels(ClearingBox(g, c, r));
        EXPECT_TRUE(std::all_of(box.begin(), box.end(), [](int p) { return p == 0; }));
      }
    }
    // The pixel just left of the first box keeps its 15, so the clearing does not spill over that
    // edge.
    EXPECT_EQ(PixelAttribute(ClearingBox(g, 0, 0).x1 - 1, ClearingBox(g, 0, 0).y1), 15);
  }
}

TEST_F(DrawItemTest, OneRecordDrawsNothingAndAnswersTheSlotOfItsOption) {
  for (int item : {5, 30}) {
    const int n = SlotCount(item);
    for (int k = 1; k < n; ++k) {
      WriteFigure(FigureFileName(item), {Answer(k)});
      PrepareScreen(item);
      const std::vector<int> before = WholeScreen();
      const Prediction p = Predict(item);
      const int answer = DrawItem(item);
      EXPECT_EQ(answer, p.slots[static_cast<std::size_t>(k)]) << item << " " << k;
      EXPECT_GE(answer, 1);
      EXPECT_LE(answer, n - 1);
      EXPECT_EQ(WholeScreen(), before);
    }
  }
}

// An answer number past the slot table (8 or more for six options, 10 or more for eight) gives
// 0, as does 0 itself; the number that names the matrix (7, or 9) gives the matrix's slot, which
// never moves.
TEST_F(DrawItemTest, AnswerNumberOutsideTheOptionsGivesZeroOrTheMatrix) {
  struct Case {
    int item, k, answer;
  };
  // 2559 is the largest coordinate whose high part is a single digit: 9 * 256 + 255.
  for (const Case& c : {Case{5, 0, 0}, Case{5, 8, 0}, Case{5, 2559, 0}, Case{5, 7, 7},
                        Case{30, 0, 0}, Case{30, 10, 0}, Case{30, 255, 0}, Case{30, 9, 9}}) {
    WriteFigure(FigureFileName(c.item), {Answer(c.k), Select(1), Move(10, 10)});
    PrepareScreen(c.item);
    EXPECT_EQ(DrawItem(c.item), c.answer) << c.item << " " << c.k;
  }
}

TEST_F(DrawItemTest, MatrixPointsLandOnTheirPixelsInTheFigureColour) {
  WriteFigure("A10.FIG", {Answer(1), Select(7), Move(0, 0), Move(100, 100)});
  PrepareScreen(10);
  const std::vector<int> before = WholeScreen();
  const Prediction p = Predict(10);
  DrawItem(10);
  EXPECT_EQ(PixelAttribute(12, 220), p.colour);
  EXPECT_EQ(PixelAttribute(68, 174), p.colour);
  // A move draws a line from the point to itself, one pixel, so two moves change exactly two
  // pixels.
  EXPECT_EQ(CountDifferences(before, WholeScreen()), 2);
}

TEST_F(DrawItemTest, PointsBeforeTheFirstSelectUseOriginZero) {
  WriteFigure("A10.FIG", {Answer(1), Move(100, 100), Select(7), Move(0, 0)});
  PrepareScreen(10);
  const Prediction p = Predict(10);
  DrawItem(10);
  EXPECT_EQ(PixelAttribute(56, 280), p.colour);  // (56.18, 326 - 45.67)
  EXPECT_EQ(PixelAttribute(12, 220), p.colour);
}

TEST_F(DrawItemTest, SubPictureNamingNoSlotLeavesTheOrigin) {
  for (int item : {10, 30}) {
    // Select(7) names the matrix for both items, as slot 7 for item 10 and, renumbered, slot 9 for
    // item 30. The three selects after it name no slot, so the move must still land at the matrix
    // origin.
    WriteFigure(FigureFileName(item),
                {Answer(1), Select(7), Select(0), Select(11), Select(2559), Move(0, 0)});
    PrepareScreen(item);
    const std::vector<int> before = WholeScreen();
    const Prediction p = Predict(item);
    DrawItem(item);
    EXPECT_EQ(PixelAttribute(12, 220), p.colour) << item;
    EXPECT_EQ(CountDifferences(before, WholeScreen()), 1) << item;
  }
}

TEST_F(DrawItemTest, SubPicturesGoToTheirShuffledSlots) {
  struct Case {
    int item, k;
    int slotOfK;  // 0: the slot is SlotMap(slotIndex) of the prediction
    std::size_t slotIndex;
  };
  // A zero in the third place takes the slot from the prediction, at the renumbered entry: for
  // item 30, number 9 reads entry 7, and 8 and 10 both read entry 8.
  const std::vector<Case> cases = {
      {30, 7, 9, 0}, {30, 9, 0, 7}, {30, 10, 0, 8}, {30, 8, 0, 8},
      {30, 2, 0, 2}, {10, 7, 7, 0}, {10, 1, 0, 1},  {10, 6, 0, 6},
  };
  for (const Case& c : cases) {
    WriteFigure(FigureFileName(c.item), {Answer(1), Select(c.k), Move(0, 0)});
    PrepareScreen(c.item);
    const Prediction p = Predict(c.item);
    const int slot = c.slotOfK != 0 ? c.slotOfK : p.slots[c.slotIndex];
    const auto index = static_cast<std::size_t>(slot);
    const SlotOrigin o = c.item < 25 ? kSixOptionSlots[index] : kEightOptionSlots[index];
    DrawItem(c.item);
    const Point at = ScreenPoint(0, 0, o);
    EXPECT_EQ(PixelAttribute(at.x, at.y), p.colour) << c.item << " " << c.k;
  }
}

TEST_F(DrawItemTest, DrawBeforeAnyMoveStartsWhereTheLastClearingBoxEnded) {
  struct Case {
    int item;
    Point pen;
  };
  // These pens are the lower right corners of the last clearing box in each layout. With no select
  // the origin is still zero, so Draw(0, 0) ends at (0, 326).
  for (const Case& c : {Case{5, {503, 279}}, Case{30, {511, 281}}}) {
    WriteFigure(FigureFileName(c.item), {Answer(1), Draw(0, 0)});
    PrepareScreen(c.item);
    const Prediction p = Predict(c.item);
    DrawItem(c.item);
    EXPECT_EQ(PixelAttribute(c.pen.x, c.pen.y), p.colour) << c.item;
    EXPECT_EQ(PixelAttribute(0, 326), p.colour) << c.item;
  }
}

TEST_F(DrawItemTest, DrawGoesOnFromThePenAndLeavesItAtTheNewPoint) {
  // (0, 0) -> (100, 0) -> (100, 100) in the matrix: a horizontal then a vertical line.
  WriteFigure("A10.FIG", {Answer(1), Select(7), Move(0, 0), Draw(100, 0), Draw(100, 100)});
  PrepareScreen(10);
  const Prediction p = Predict(10);
  DrawItem(10);
  for (int x = 12; x <= 68; ++x) EXPECT_EQ(PixelAttribute(x, 220), p.colour) << x;
  // Had the first draw left the pen at (12, 220), the second would run diagonally and miss most of
  // this column.
  for (int y = 174; y <= 220; ++y) EXPECT_EQ(PixelAttribute(68, y), p.colour) << y;
}

TEST_F(DrawItemTest, ShortFinalRecordIsCompletedWithZerosAndExecuted) {
  // The last two bytes 0, 10 read as 0, 10, 0: a move to X 10, Y 0.
  std::vector<std::uint8_t> bytes = {1, 0, 0, 200, 0, 7, 0, 10};
  // Eight bytes make two full records, the second being Select(7), and two bytes over. Dropping
  // the incomplete record would leave the pixel checked below unset.
  WriteBytes("A10.FIG", bytes);
  PrepareScreen(10);
  const Prediction p = Predict(10);
  DrawItem(10);
  EXPECT_EQ(PixelAttribute(18, 220), p.colour);  // 12 + 5.618
}

TEST_F(DrawItemTest, CoordinatesFarOffTheScreenAreClipped) {
  // X 2559 lies about 1438 pixels right of the matrix origin at 12, far past column 639. The last
  // draw runs along row 220, so its clipped part must still reach the screen's right edge.
  WriteFigure("E12.FIG", {Answer(3), Select(7), Move(2559, 2559), Draw(0, 0), Draw(2559, 0)});
  PrepareScreen(60);
  const Prediction p = Predict(60);
  EXPECT_EQ(DrawItem(60), p.slots[3]);
  EXPECT_EQ(PixelAttribute(12, 220), p.colour);
  EXPECT_EQ(PixelAttribute(639, 220), p.colour);
}

TEST_F(DrawItemTest, LeavesNoFileOpen) {
  WriteFigure("A1.FIG", {Answer(2), Select(7), Move(1, 1)});
  PrepareScreen(1);
  DrawItem(1);
  EXPECT_EQ(FreeFile(), 1);
}

}  // namespace
}  // namespace peklar
