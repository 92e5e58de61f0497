#pragma once

#include <array>
#include <string_view>

#include "administration/TestState.h"

// The fixed face of the test: the test screen, the option boxes of the two layouts and the
// marker cells. Both layouts are described by one geometry table; option (c, r) is column c
// (0 left, 1 right) and row r (0 top), position 2r + c + 1.
namespace peklar {

struct Box {
  int x1, y1, x2, y2;
};

struct Cell {
  int row, column;
};

struct LayoutGeometry {
  int rows;                         // 3 or 4
  std::array<int, 2> boxX;          // option box left edge for c = 0, 1
  std::array<int, 4> boxY;          // option box top edge for r = 0 ... rows - 1
  int boxWidth, boxHeight;          // 114 x 61 or 76 x 41
  int shadowRight, shadowBottom;    // shadow (x + 7, y + 5)-(x + right, y + bottom)
  Box answerCell;                   // the matrix's empty cell, framed in colour 12
  std::array<int, 4> numberRow;     // cell of the number glyph of row r ...
  std::array<int, 2> numberColumn;  // ... and column c
  Cell markerBase;                  // marker cell of (0, 0) ...
  Cell markerStep;                  // ... and how far one row and one column move it
  int clearX, clearStepX;           // clearing box top-left (clearX + clearStepX c, ...
  int clearY, clearStepY;           // ... clearY + clearStepY r), 17 x 17
};

constexpr int kShadowOffsetX = 7;
constexpr int kShadowOffsetY = 5;
constexpr int kClearingBoxSize = 17;

constexpr std::array<LayoutGeometry, 2> kLayouts = {{
    // OptionLayout::Six.
    {.rows = 3,
     .boxX = {360, 510},
     .boxY = {65, 150, 235, 0},
     .boxWidth = 114,
     .boxHeight = 61,
     .shadowRight = 120,
     .shadowBottom = 65,
     .answerCell = {177, 148, 290, 208},
     .numberRow = {6, 12, 18, 0},
     .numberColumn = {43, 62},
     .markerBase = {8, 43},
     .markerStep = {6, 19},
     .clearX = 335,
     .clearStepX = 152,
     .clearY = 95,
     .clearStepY = 84},
    // OptionLayout::Eight.
    {.rows = 4,
     .boxX = {390, 526},
     .boxY = {76, 132, 188, 244},
     .boxWidth = 76,
     .boxHeight = 41,
     .shadowRight = 82,
     .shadowBottom = 45,
     .answerCell = {219, 170, 294, 210},
     .numberRow = {7, 11, 15, 19},
     .numberColumn = {46, 63},
     .markerBase = {8, 46},
     .markerStep = {4, 17},
     .clearX = 359,
     .clearStepX = 136,
     .clearY = 97,
     .clearStepY = 56},
}};

// The geometry of a layout.
const LayoutGeometry& Layout(OptionLayout layout);
const LayoutGeometry& CurrentLayout();  // of optionLayout

Box OptionBox(const LayoutGeometry& g, int c, int r);
Box OptionShadow(const LayoutGeometry& g, int c, int r);
Box ClearingBox(const LayoutGeometry& g, int c, int r);
Cell MarkerCell(const LayoutGeometry& g, int c, int r);

// The matrix area and its shadow.
constexpr Box kMatrixArea{12, 61, 313, 220};
constexpr Box kMatrixShadow{22, 68, 323, 227};

// The marker: an unassigned GB2312 position whose glyph the store supplies, painted with
// textAttr 1511 (colour 15, 1 x 1) so that painting it twice at one cell removes it.
inline constexpr char kMarkerGlyph[] = "\xA6\xBC";
constexpr int kMarkerAttr = 1511;
constexpr int kNumberGlyphAttr = 1211;

// The number glyphs 1 to 8 (circled digits), UTF-8.
constexpr std::array<const char*, 8> kNumberGlyphs = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧"};

void DrawTestScreen();
void DrawOptionFrames();
void ClearMarkers();

}  // namespace peklar
