// Set C: 3 x 3 progressions. A value grows by the same step from cell to cell along each row
// (or down each column): the number of figures, their size, their place in the cell, their
// turn. Each item has three or four things that change: besides its progressions, values kept
// along each row, or values that change only together with another (more figures, each of
// them smaller). The wrong options are the matrix's own values combined wrongly.
#include <array>
#include <cmath>
#include <numbers>

#include "tools/itemgen/Codes.h"
#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

using namespace code;
constexpr Along kRows = Along::Rows, kColumns = Along::Columns;
constexpr RuleKind kProgression = RuleKind::Progression, kConstant = RuleKind::Constant;
constexpr AttributeKind kShape = AttributeKind::Shape, kSize = AttributeKind::Size,
                        kNumber = AttributeKind::Number, kLine = AttributeKind::Line,
                        kInner = AttributeKind::Inner, kPosition = AttributeKind::Position,
                        kTurn = AttributeKind::Turn;

// A dial: a rim of the shape and radius of attributes `shape` and `radius`, with a hand from
// its centre towards its rim turned by attribute `turn` (degrees from straight up, clockwise,
// as a clock's hand goes).
CellArtist Dial(int turn, int radius, int shape) {
  return [=](const Values& v, int w, int h) {
    FigureFields f;
    f.radius = radius, f.shape = shape;
    Picture p = DrawWith(f, v, w, h);
    const double a = (90.0 - v[static_cast<std::size_t>(turn)]) * std::numbers::pi / 180;
    const double r = v[static_cast<std::size_t>(radius)] * 0.6;
    p.Add(Place({{{{0, 0}, {r * std::cos(a), r * std::sin(a)}}, false}}, (w - 1) / 2.0,
                (h - 1) / 2.0));
    return p;
  };
}

}  // namespace

std::vector<Item> SetC() {
  std::vector<Item> items;
  {
    // A square, not a diamond, in the answer's row: its size reads as plainly as the circle's.
    constexpr std::array<int, 3> shapes = {kCircle, kTriangle, kSquare};
    FigureFields f;
    f.du = 0, f.radius = 1, f.shape = 2;
    items.push_back(Make3x3(
        25,
        "the figure moves right and grows along the row, each row starting further left and "
        "smaller; a shape for each row",
        {"place", "size", "shape"}, {kPosition, kSize, kShape},
        [&](int r, int c) {
          return Values{7 * (c - r), 13 + 4 * (c - r), ValueAt(shapes, r)};
        },
        {Along3(kProgression, 0), Along3(kProgression, 1), Along3(kConstant, 2)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kCircle, kSquare, kTriangle};
    constexpr std::array<int, 3> sizes = {16, 11, 6};
    FigureFields f;
    f.count = 0, f.radius = 1, f.shape = 2;
    f.spacingPerRadius = 2, f.spacingExtra = 6;
    items.push_back(Make3x3(
        26, "one more figure, each smaller, along the row; a shape for each row",
        {"number", "size", "shape"}, {kNumber, kSize, kShape},
        [&](int r, int c) {
          return Values{c + 1, ValueAt(sizes, c), ValueAt(shapes, r)};
        },
        {Along3(kProgression, 0), Along3(kProgression, 1), Along3(kConstant, 2)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kCircle, kSquare, kDiamond};
    constexpr std::array<int, 3> inner = {kNone, kCircle, kPlus};
    FigureFields f;
    f.radius = 0, f.shape = 1, f.inner = 2;
    f.base.innerRatio = 0.35;
    items.push_back(Make3x3(
        27,
        "the figure grows along the row, each row starting smaller; a figure and what it holds "
        "for each row",
        {"size", "shape", "inner figure"}, {kSize, kShape, kInner},
        [&](int r, int c) {
          return Values{14 + 4 * (c - r), ValueAt(shapes, r), ValueAt(inner, r)};
        },
        {Along3(kProgression, 0), Along3(kConstant, 1), Along3(kConstant, 2)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kStar, kDiamond, kHexagon};
    constexpr std::array<int, 3> lines = {kSolid, kDashed, kDoubled};
    FigureFields f;
    f.base.radius = 13;
    f.du = 0, f.shape = 1, f.line = 2;
    items.push_back(Make3x3(
        28,
        "the figure moves right along the row, each row starting further left; a shape and a "
        "line for each row",
        {"place", "shape", "line"}, {kPosition, kShape, kLine},
        [&](int r, int c) {
          return Values{11 * (c - r), ValueAt(shapes, r), ValueAt(lines, r)};
        },
        {Along3(kProgression, 0), Along3(kConstant, 1), Along3(kConstant, 2)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kCircle, kSquare, kHexagon};
    FigureFields f;
    f.du = 0, f.radius = 1, f.shape = 2;
    items.push_back(Make3x3(
        29,
        "the figure moves right along the row and grows down the column, each starting further "
        "on; a shape a row",
        {"place", "size", "shape"}, {kPosition, kSize, kShape},
        [&](int r, int c) {
          return Values{7 * (c - r), 13 + 4 * (r - c), ValueAt(shapes, r)};
        },
        {Along3(kProgression, 0), Along3(kProgression, 1, kColumns), Along3(kConstant, 2)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> sizes = {20, 12, 16};
    constexpr std::array<int, 3> rims = {kSquare, kCircle, kTriangle};
    items.push_back(Make3x3(
        30,
        "the dial's hand turns by an eighth along the row, each row starting an eighth back; a "
        "size and a rim for each row",
        {"turn", "size", "rim"}, {kTurn, kSize, kShape},
        [&](int r, int c) {
          return Values{(360 + 45 * (c - r)) % 360, ValueAt(sizes, r), ValueAt(rims, r)};
        },
        {Along3(kProgression, 0, kRows, 360), Along3(kConstant, 1), Along3(kConstant, 2)},
        Dial(0, 1, 2)));
  }
  {
    constexpr std::array<int, 3> shapes = {kSquare, kCircle, kTriangle};
    FigureFields f;
    f.base.radius = 8;
    f.du = 0, f.dw = 1, f.shape = 2;
    items.push_back(Make3x3(
        31,
        "the figure moves right along the row and down the column, each starting further on; a "
        "shape a row",
        {"horizontal place", "vertical place", "shape"}, {kPosition, kPosition, kShape},
        [&](int r, int c) {
          return Values{13 * (c - r), 7 * (c - r), ValueAt(shapes, r)};
        },
        {Along3(kProgression, 0), Along3(kProgression, 1, kColumns), Along3(kConstant, 2)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kCircle, kTriangle, kSquare};
    FigureFields f;
    f.base.radius = 7;
    f.base.spacing = 17;
    f.dw = 0, f.count = 1, f.shape = 2;
    items.push_back(Make3x3(
        32,
        "the figures rise along the row, each row starting lower; one more comes down the "
        "column, the first column starting with two; a shape a row",
        {"height", "number", "shape"}, {kPosition, kNumber, kShape},
        [&](int r, int c) {
          return Values{6 * (c - r), r + 1 + (c == 0 ? 1 : 0), ValueAt(shapes, r)};
        },
        {Along3(kProgression, 0), Along3(kProgression, 1, kColumns), Along3(kConstant, 2)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> sizes = {6, 11, 16};
    FigureFields f;
    f.base.shape = ShapeKind::Triangle;
    f.count = 0, f.radius = 1, f.turn = 2;
    f.spacingPerRadius = 2, f.spacingExtra = 6;
    items.push_back(Make3x3(
        33,
        "one triangle fewer, each larger, along the row; the triangles turn a quarter down the "
        "column",
        {"number", "size", "turn"}, {kNumber, kSize, kTurn},
        [&](int r, int c) {
          return Values{3 - c, ValueAt(sizes, c), 90 * r};
        },
        {Along3(kProgression, 0), Along3(kConstant, 1, kColumns),
         Along3(kProgression, 2, kColumns, 360)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> sizes = {7, 12, 17};
    FigureFields f;
    f.base.shape = ShapeKind::Triangle;
    f.turn = 0, f.count = 1, f.radius = 2;
    f.spacingPerRadius = 2, f.spacingExtra = 8;
    items.push_back(Make3x3(
        34,
        "the triangles turn a quarter along the row, each row starting a quarter back; down the "
        "column one goes and they grow",
        {"turn", "number", "size"}, {kTurn, kNumber, kSize},
        [&](int r, int c) {
          return Values{(450 + 90 * (c - r)) % 360, 3 - r, ValueAt(sizes, r)};
        },
        {Along3(kProgression, 0, kRows, 360), Along3(kProgression, 1, kColumns),
         Along3(kConstant, 2)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kHexagon, kSquare, kCircle};
    constexpr std::array<int, 3> heights = {6, 0, -6};
    FigureFields f;
    f.du = 0, f.dw = 1, f.shape = 2, f.radius = 3;
    items.push_back(Make3x3(
        35,
        "the figure moves right and grows along the row, each row starting further left and "
        "smaller; a shape and a height for each row",
        {"place", "height", "shape", "size"}, {kPosition, kPosition, kShape, kSize},
        [&](int r, int c) {
          return Values{8 * (c - r), ValueAt(heights, r), ValueAt(shapes, r), 11 + 3 * (c - r)};
        },
        {Along3(kProgression, 0), Along3(kConstant, 1), Along3(kConstant, 2),
         Along3(kProgression, 3)},
        Drawn(f)));
  }
  {
    // Triangles and arrows, which look different after every quarter turn, so that a wrong
    // turn shows as plainly as a wrong size or place.
    constexpr std::array<int, 3> shapes = {kTriangle, kArrow, kTriangle};
    FigureFields f;
    f.du = 0, f.turn = 1, f.radius = 2, f.shape = 3;
    items.push_back(Make3x3(
        36, "the figure moves right and turns a quarter along the row and grows down the column",
        {"place", "turn", "size", "shape"}, {kPosition, kTurn, kSize, kShape},
        [&](int r, int c) {
          return Values{7 * (c - r), (360 + 90 * (c - r)) % 360, 13 + 4 * (r - c),
                        ValueAt(shapes, r)};
        },
        {Along3(kProgression, 0), Along3(kProgression, 1, kRows, 360),
         Along3(kProgression, 2, kColumns), Along3(kConstant, 3)},
        Drawn(f)));
  }
  // How hard each looks (ItemModel::looks), as the confirmation panel rated them; for items 25
  // (a square in place of the diamond) and 36 (quarter turns of triangles and arrows), remade
  // since, as designed on the same scale.
  SetLooks(items, {2.25, 1.0, 2.0, 2.75, 3.25, 2.5, 2.25, 3.0, 1.0, 1.5, 2.5, 2.75});
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
