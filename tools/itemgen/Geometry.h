#pragma once

#include <array>

#include "administration/FigureFile.h"

// Where the pictures of an item go on the test screen, in screen pixels (x right, y down,
// corners inclusive). Each figure sub-picture is drawn relative to the lower-left corner of its
// slot; the matrix cells of the generated items line up with the layout's answer cell.
namespace peklar::itemgen {

struct Rect {
  int x1, y1, x2, y2;  // inclusive corners
  constexpr int Width() const { return x2 - x1 + 1; }
  constexpr int Height() const { return y2 - y1 + 1; }
  constexpr bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

enum class Layout { Six, Eight };

// Figure origin of a slot: (OX, OY) lands on the screen at (OX, 326 - OY). The slots are the
// program's own table, which DrawItem draws by.
using SlotOrigin = peklar::SlotOrigin;

constexpr int kFigureBaseline = 326;

constexpr Rect kMatrixArea{12, 61, 313, 220};

struct LayoutShape {
  int options;    // 6 or 8
  int cellWidth;  // option box and matrix cell, pixels
  int cellHeight;
  Rect answerCell;  // the matrix's empty cell
  int matrixSlot;   // slot number of the matrix picture (7 or 9)
};

constexpr LayoutShape kSixShape{6, 114, 61, {177, 148, 290, 208}, 7};
constexpr LayoutShape kEightShape{8, 76, 41, {219, 170, 294, 210}, 9};

constexpr const LayoutShape& Shape(Layout layout) {
  return layout == Layout::Six ? kSixShape : kEightShape;
}

constexpr SlotOrigin Origin(Layout layout, int slot) {  // slot 1..7 or 1..9
  const auto index = static_cast<std::size_t>(slot);
  return layout == Layout::Six ? kSixOptionSlots[index] : kEightOptionSlots[index];
}

// The screen rectangle of option slot 1..n: its lower-left corner is the slot origin.
constexpr Rect OptionBox(Layout layout, int slot) {
  const LayoutShape& s = Shape(layout);
  const SlotOrigin o = Origin(layout, slot);
  const int bottom = kFigureBaseline - o.oy;
  return {o.ox, bottom - s.cellHeight + 1, o.ox + s.cellWidth - 1, bottom};
}

// The matrix cells of the generated items: 2 x 2 for six options, 3 x 3 for eight, the last
// one the answer cell. The gaps keep every cell's outline off its neighbours and off the
// answer cell, and centre the grid left to right in the matrix area as far as the fixed answer
// cell allows.
constexpr int kSixGapX = 16, kSixGapY = 10;
constexpr int kEightGapX = 18, kEightGapY = 8;

constexpr Rect MatrixCell(Layout layout, int row, int column) {
  const LayoutShape& s = Shape(layout);
  const int grid = layout == Layout::Six ? 2 : 3;
  const int gapX = layout == Layout::Six ? kSixGapX : kEightGapX;
  const int gapY = layout == Layout::Six ? kSixGapY : kEightGapY;
  const int x = s.answerCell.x1 - (grid - 1 - column) * (s.cellWidth + gapX);
  const int y = s.answerCell.y1 - (grid - 1 - row) * (s.cellHeight + gapY);
  return {x, y, x + s.cellWidth - 1, y + s.cellHeight - 1};
}

constexpr int GridSize(Layout layout) {
  return layout == Layout::Six ? 2 : 3;
}

// The panel of a continuous pattern (set A): its outline is drawn, the pattern fills its
// inside, and the answer cell is cut out of it.
constexpr Rect kPatternPanel{18, 65, 307, 216};

}  // namespace peklar::itemgen
