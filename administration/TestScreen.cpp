/*
 * Paints the fixed face of the test from constant tables of boxes, lines and texts. The geometry
 * functions turn a LayoutGeometry and an option's column and row into pixel boxes with inclusive
 * corners, and the drawing functions fill those. DrawTestScreen builds the whole six-option
 * screen; DrawOptionFrames and ClearMarkers work on whichever layout optionLayout names.
 */
#include "administration/TestScreen.h"

#include <string>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "text/PaintText.h"

namespace peklar {

namespace {

// A double blank inside a text leaves room for a number: in the row 19 text seven two-column
// characters precede the first gap, so the total stands at column 3 + 14 = 17.
struct ScreenText {
  int attr;
  int row, column;
  const char* text;  // UTF-8
};

// The texts of the test screen, in painting order.
constexpr std::array<ScreenText, 12> kScreenTexts = {{
    {1532, 2, 2, "岚  拓  标  准  推  理"},
    {1422, 2, 50, "综 合 能 力 测 验"},
    {1111, 24, 43, "现在时间"},
    {1111, 24, 62, "已用时间"},
    {1011, 19, 3, "此单元测验共有  道题，现正在做第  题。"},
    {1011, 21, 12, "您已经做对了  题。"},
    {1211, 6, 43, "①"},
    {1211, 6, 62, "②"},
    {1211, 12, 43, "③"},
    {1211, 12, 62, "④"},
    {1211, 18, 43, "⑤"},
    {1211, 18, 62, "⑥"},
}};

struct Line {
  int x1, y1, x2, y2;
};

// The dividing lines, colour 14; the parts beyond the screen's edges are clipped.
constexpr std::array<Line, 5> kDividingLines = {{
    {0, 53, 639, 53},
    {330, 53, 330, 350},
    {0, 235, 330, 235},
    {380, 1, 380, 53},
    {331, 310, 648, 310},
}};

void Fill(const Box& b, int colour) {
  FillBox(b.x1, b.y1, b.x2, b.y2, colour);
}

// The shadow and then the box of every option, column by column, top to bottom.
void DrawOptionBoxes(const LayoutGeometry& g) {
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < g.rows; ++r) {
      // The shadow overlaps its box, so the box has to be painted second.
      Step([&] { Fill(OptionShadow(g, c, r), 7); });
      Step([&] { Fill(OptionBox(g, c, r), 15); });
    }
  }
}

void FrameAnswerCell(const LayoutGeometry& g) {
  const Box& a = g.answerCell;
  FrameBox(a.x1, a.y1, a.x2, a.y2, 12);
}

}  // namespace

const LayoutGeometry& Layout(OptionLayout layout) {
  // The enumerators start at 1, so they cannot index kLayouts directly.
  return kLayouts[layout == OptionLayout::Eight ? 1 : 0];
}

const LayoutGeometry& CurrentLayout() {
  return Layout(optionLayout);
}

Box OptionBox(const LayoutGeometry& g, int c, int r) {
  const int x = g.boxX[static_cast<std::size_t>(c)];
  const int y = g.boxY[static_cast<std::size_t>(r)];
  return {x, y, x + g.boxWidth - 1, y + g.boxHeight - 1};
}

Box OptionShadow(const LayoutGeometry& g, int c, int r) {
  const int x = g.boxX[static_cast<std::size_t>(c)];
  const int y = g.boxY[static_cast<std::size_t>(r)];
  // For (0, 0) of six options the box ends at x 473 and the shadow at 480, so 7 grey pixels show.
  return {x + kShadowOffsetX, y + kShadowOffsetY, x + g.shadowRight, y + g.shadowBottom};
}

Box ClearingBox(const LayoutGeometry& g, int c, int r) {
  const int x = g.clearX + g.clearStepX * c;
  const int y = g.clearY + g.clearStepY * r;
  return {x, y, x + kClearingBoxSize - 1, y + kClearingBoxSize - 1};
}

Cell MarkerCell(const LayoutGeometry& g, int c, int r) {
  return {g.markerBase.row + g.markerStep.row * r, g.markerBase.column + g.markerStep.column * c};
}

void DrawTestScreen() {
  const LayoutGeometry& six = Layout(OptionLayout::Six);
  Step([] { ClearScreen(); });
  Step([] { FrameBox(0, 0, 639, 349, 14); });
  Step([] { FrameBox(1, 1, 638, 348, 14); });
  Step([] { FillBox(2, 2, 380, 53, 4); });
  Step([] { FillBox(380, 2, 637, 53, 5); });
  Step([] { Fill(kMatrixShadow, 7); });
  Step([] { Fill(kMatrixArea, 15); });
  for (const Line& l : kDividingLines) {
    Step([&] { DrawLine(l.x1, l.y1, l.x2, l.y2, 14); });
  }
  Step([&] { FrameAnswerCell(six); });
  DrawOptionBoxes(six);
  for (const ScreenText& t : kScreenTexts) {
    Step([&] { PaintAt(t.row, t.column, t.attr, Gb(t.text)); });
  }
}

void DrawOptionFrames() {
  const LayoutGeometry& g = CurrentLayout();
  // The white fill erases the last figure and either layout's answer frame, so it comes before the
  // new frame. The option panel is not cleared here.
  Step([] { Fill(kMatrixArea, 15); });
  Step([&] { FrameAnswerCell(g); });
  DrawOptionBoxes(g);
}

void ClearMarkers() {
  const LayoutGeometry& g = CurrentLayout();
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < g.rows; ++r) {
      // Black removes a marker, present or not; painting the glyph again would instead draw one in
      // an empty cell.
      Step([&] { Fill(ClearingBox(g, c, r), 0); });
    }
  }
}

}  // namespace peklar
