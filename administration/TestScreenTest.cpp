/*
 * Checks the test screen by drawing on the test display and reading pixels back, with positions
 * given as literal coordinates or taken from the geometry functions the drawing itself uses. Tests
 * of a particular layout set optionLayout directly before they draw. Colours are compared inside a
 * shape and often just outside it, so that one painted too large is noticed too. The geometry test
 * at the end needs no drawing.
 */
#include "administration/TestScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "administration/AdministrationTestSupport.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "text/PaintText.h"

namespace peklar {
namespace {

using namespace testing;

struct PixelCase {
  int x, y, colour;
  const char* what;
};

void ExpectPixels(const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases) {
    EXPECT_EQ(PixelAttribute(c.x, c.y), c.colour) << c.what << " at " << c.x << ", " << c.y;
  }
}

// True for an empty list as well, so a caller must pass an area that holds pixels.
bool All(const std::vector<int>& pixels, int colour) {
  return std::all_of(pixels.begin(), pixels.end(), [colour](int p) { return p == colour; });
}

// Every option box of the layout white, its shadow grey below and right of it.
void ExpectOptionBoxes(OptionLayout layout) {
  const LayoutGeometry& g = Layout(layout);
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < g.rows; ++r) {
      const Box box = OptionBox(g, c, r);
      const Box shadow = OptionShadow(g, c, r);
      EXPECT_TRUE(All(Pixels(box), 15)) << layout << ": box " << c << ", " << r;
      // For box (0, 0) of six options this strip is x 474 to 480, y 70 to 130; the one below is x
      // 367 to 480, y 126 to 130.
      EXPECT_TRUE(All(Pixels(box.x2 + 1, shadow.y1, shadow.x2, shadow.y2), 7))
          << layout << ": shadow right of " << c << ", " << r;
      EXPECT_TRUE(All(Pixels(shadow.x1, box.y2 + 1, shadow.x2, shadow.y2), 7))
          << layout << ": shadow below " << c << ", " << r;
      EXPECT_EQ(PixelAttribute(box.x1, box.y2 + 1), 0) << "the shadow starts 7 to the right";
      EXPECT_EQ(PixelAttribute(shadow.x2 + 1, shadow.y2), 0);
    }
  }
}

class TestScreenTest : public TestAdministrationTest {};

TEST_F(TestScreenTest, DrawsFrameHeaderMatrixLinesAndAnswerCell) {
  DrawTestScreen();
  ExpectPixels({
      {0, 0, 14, "outer frame"},
      {639, 349, 14, "outer frame"},
      {1, 1, 14, "inner frame"},
      {638, 348, 14, "inner frame"},
      {320, 0, 14, "outer frame top"},
      {2, 2, 4, "left header band"},
      {379, 52, 4, "left header band"},
      {381, 2, 5, "right header band"},
      {637, 52, 5, "right header band"},
      {380, 20, 14, "line between the bands"},
      {100, 53, 14, "line under header"},
      {12, 61, 15, "matrix area"},
      {313, 220, 15, "matrix area"},
      {323, 227, 7, "matrix shadow"},
      {22, 227, 7, "matrix shadow"},
      {314, 68, 7, "matrix shadow"},
      {21, 227, 0, "left of the shadow"},
      {314, 67, 0, "above the shadow"},
      {330, 100, 14, "vertical divider"},
      {330, 347, 14, "vertical divider"},
      {100, 235, 14, "lower divider"},
      {331, 310, 14, "option panel divider"},
      {637, 310, 14, "option panel divider"},
      {177, 148, 12, "answer cell frame"},
      {290, 208, 12, "answer cell frame"},
      {230, 148, 12, "answer cell frame"},
      {177, 180, 12, "answer cell frame"},
      {230, 180, 15, "inside the answer cell"},
      {5, 300, 0, "below the matrix"},
  });
  ExpectOptionBoxes(OptionLayout::Six);
  // The last text painted is ⑥ with 1211, and its attribute and colour 12 stay set afterwards.
  EXPECT_EQ(textAttr, 1211);
  EXPECT_EQ(CurrentDisplay().foreground, 12);
}

TEST_F(TestScreenTest, PaintsTheSixNumberGlyphsAtTheirCells) {
  DrawTestScreen();
  const LayoutGeometry& g = Layout(OptionLayout::Six);
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 2; ++c) {
      // A 1 x 1 glyph XOR colour 12 on colour 0: its ink shows as 12.
      const int x0 = 8 * g.numberColumn[c] - 8;
      // Text rows are 14 pixels high and the 16-pixel glyph ends at the foot of its row: row 6,
      // column 43 gives x 336 to 351, y 68 to 83, left of the option boxes that begin at x 360.
      const int y0 = 14 * g.numberRow[r] - 16;
      const std::vector<int> cell = Pixels(x0, y0, x0 + 15, y0 + 15);
      EXPECT_GT(std::count(cell.begin(), cell.end(), 12), 0) << c << ", " << r;
      EXPECT_EQ(std::count(cell.begin(), cell.end(), 12) + std::count(cell.begin(), cell.end(), 0),
                static_cast<long>(cell.size()));
    }
  }
}

TEST_F(TestScreenTest, OptionFramesOfTheEightOptionLayout) {
  DrawTestScreen();
  // DrawOptionFrames leaves the panel as it finds it, so the six-option boxes are wiped here
  // first; otherwise (480, 100) would still show the grey of a six-option shadow.
  FillBox(334, 56, 634, 306, 0);
  optionLayout = OptionLayout::Eight;
  DrawOptionFrames();
  ExpectOptionBoxes(OptionLayout::Eight);
  ExpectPixels({
      {219, 170, 12, "answer cell frame"},
      {294, 210, 12, "answer cell frame"},
      {250, 170, 12, "answer cell frame"},
      {219, 190, 12, "answer cell frame"},
      {250, 190, 15, "inside the answer cell"},
      {177, 148, 15, "the six-option frame is painted over"},
      {480, 100, 0, "between the boxes"},
      {330, 100, 14, "divider untouched"},
  });
}

// Relies on optionLayout being Six at the start, since (177, 148) is a corner of that layout's
// answer cell only.
TEST_F(TestScreenTest, OptionFramesRepaintTheMatrixArea) {
  DrawTestScreen();
  FillBox(40, 80, 120, 200, 9);  // a figure of the previous item
  DrawOptionFrames();
  ExpectPixels({{40, 80, 15, "matrix"}, {120, 200, 15, "matrix"}, {177, 148, 12, "frame"}});
}

TEST_F(TestScreenTest, ClearMarkersFillsTheClearingBoxesOfTheLayoutOnly) {
  for (OptionLayout layout : {OptionLayout::Six, OptionLayout::Eight}) {
    // On a white screen the pixels that ClearMarkers blackens can be counted.
    FillBox(0, 0, 639, 349, 15);
    optionLayout = layout;
    ClearMarkers();
    const LayoutGeometry& g = Layout(layout);
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < g.rows; ++r) {
        const Box b = ClearingBox(g, c, r);
        EXPECT_EQ(b.x2 - b.x1, 16);
        EXPECT_TRUE(All(Pixels(b), 0)) << layout << ": " << c << ", " << r;
        EXPECT_EQ(PixelAttribute(b.x2 + 1, b.y2), 15);
        EXPECT_EQ(PixelAttribute(b.x1, b.y2 + 1), 15);
      }
    }
    const std::vector<int> screen = WholeScreen();
    // Equality shows that the boxes do not overlap and that nothing else turned black: 2 x 3 x 289
    // = 1734 pixels for six options, 2312 for eight.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0), 2L * g.rows * 17 * 17);
  }
}

TEST(LayoutGeometryTest, MarkerGlyphSitsOnePixelInsideItsClearingBox) {
  for (OptionLayout layout : {OptionLayout::Six, OptionLayout::Eight}) {
    const LayoutGeometry& g = Layout(layout);
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < g.rows; ++r) {
        const Cell cell = MarkerCell(g, c, r);
        // A cell's left pixel is 8 x column - 8: column 43 gives 336, one more than clearX 335.
        // Only the horizontal offset is compared.
        EXPECT_EQ(8 * cell.column - 8, ClearingBox(g, c, r).x1 + 1) << layout;
      }
    }
  }
  // The bottom right cell uses both steps: 8 + 6 x 2 = 20 and 43 + 19 = 62 for six options, 8 + 4
  // x 3 = 20 and 46 + 17 = 63 for eight.
  EXPECT_EQ(MarkerCell(Layout(OptionLayout::Six), 1, 2).row, 20);
  EXPECT_EQ(MarkerCell(Layout(OptionLayout::Six), 1, 2).column, 62);
  EXPECT_EQ(MarkerCell(Layout(OptionLayout::Eight), 1, 3).row, 20);
  EXPECT_EQ(MarkerCell(Layout(OptionLayout::Eight), 1, 3).column, 63);
}

}  // namespace
}  // namespace peklar
