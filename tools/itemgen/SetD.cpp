// Set D: 3 x 3 distributions of three values. Each row holds the same three values of an
// attribute in another order, and so does each column (a Latin square). Two attributes are
// distributed by squares that run different ways (one's values move on to the left from row
// to row, the other's to the right), so that the two vary independently; a third keeps a value
// along each row or down each column, or is distributed too, changing with one of the first
// two (the way it runs differs from item to item); the last items add a fourth. The wrong
// options are the matrix's own values combined wrongly.
#include <array>

#include "tools/itemgen/Codes.h"
#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

using namespace code;
constexpr Along kRows = Along::Rows, kColumns = Along::Columns;
constexpr RuleKind kDistribution = RuleKind::Distribution3, kConstant = RuleKind::Constant;
constexpr AttributeKind kShape = AttributeKind::Shape, kSize = AttributeKind::Size,
                        kNumber = AttributeKind::Number, kLine = AttributeKind::Line,
                        kInner = AttributeKind::Inner, kPosition = AttributeKind::Position,
                        kTurn = AttributeKind::Turn;

// The two ways a Latin square of order 3 can run: from each row to the next its values move
// one place to the left (Left) or to the right (Right).
int Left(int r, int c) {
  return (r + c) % 3;
}
int Right(int r, int c) {
  return (c + 2 * r) % 3;
}
// Every row holds the three values, the second and third rows in the same order: down the
// columns values repeat, so that the answer's pair of values is one a shown cell has too, and
// the answer is not the one combination shown nowhere (the rows alone decide it). Turned
// about (Repeated(c, r)) for the items whose values are distributed down the columns.
int Repeated(int r, int c) {
  return r == 0 ? c : (c + 2) % 3;
}

// A figure and, beside it on the right, a bar turned by the value of attribute `bar`.
CellArtist WithBar(FigureFields fields, int bar) {
  return [fields, bar](const Values& v, int w, int h) {
    Picture p = DrawWith(fields, v, w, h);
    const auto turn = static_cast<double>(v[static_cast<std::size_t>(bar)]);
    p.Add(DrawFigures({.shape = ShapeKind::Bar, .radius = 11, .rotation = turn, .du = 23}, w, h));
    return p;
  };
}

Rule Distributed(int attribute, int modulus = 0, Along along = kRows) {
  return Along3(kDistribution, attribute, along, modulus);
}

}  // namespace

std::vector<Item> SetD() {
  std::vector<Item> items;
  {
    constexpr std::array<int, 3> shapes = {kHexagon, kCircle, kSquare};
    constexpr std::array<int, 3> lines = {kSolid, kDashed, kDoubled};
    constexpr std::array<int, 3> sizes = {12, 17, 22};
    FigureFields f;
    f.shape = 0, f.line = 1, f.radius = 2;
    items.push_back(Make3x3(
        37, "three shapes and three lines in every row; a size for each column",
        {"shape", "line", "size"}, {kShape, kLine, kSize},
        [&](int r, int c) {
          return Values{ValueAt(shapes, Repeated(r, c)), ValueAt(lines, Left(r, c)),
                        ValueAt(sizes, c)};
        },
        {Distributed(0), Distributed(1), Along3(kConstant, 2, kColumns)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kSquare, kHexagon, kCircle};
    constexpr std::array<int, 3> lines = {kSolid, kDashed, kDoubled};
    constexpr std::array<int, 3> sizes = {15, 19, 23};
    FigureFields f;
    f.shape = 0, f.line = 1, f.radius = 2;
    items.push_back(Make3x3(
        38, "three shapes and three lines in every column; a size for each row",
        {"shape", "line", "size"}, {kShape, kLine, kSize},
        [&](int r, int c) {
          return Values{ValueAt(shapes, Repeated(c, r)), ValueAt(lines, Left(r, c)),
                        ValueAt(sizes, r)};
        },
        {Distributed(0, 0, kColumns), Distributed(1, 0, kColumns), Along3(kConstant, 2)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> outer = {kCircle, kSquare, kHexagon};
    constexpr std::array<int, 3> inner = {kPlus, kTriangle, kCircle};
    constexpr std::array<int, 3> sizes = {13, 17, 22};
    FigureFields f;
    f.inner = 0, f.shape = 1, f.radius = 2;
    f.base.innerRatio = 0.4;
    items.push_back(Make3x3(
        39, "three outer and three inner figures in every row; a size for each column",
        {"inner figure", "outer figure", "size"}, {kInner, kShape, kSize},
        [&](int r, int c) {
          return Values{ValueAt(inner, Right(r, c)), ValueAt(outer, Repeated(r, c)),
                        ValueAt(sizes, c)};
        },
        {Distributed(0), Distributed(1), Along3(kConstant, 2, kColumns)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kStar, kCircle, kSquare};
    constexpr std::array<int, 3> heights = {8, 0, -8};
    FigureFields f;
    f.base.radius = 9;
    f.base.spacing = 24;
    f.count = 0, f.shape = 1, f.dw = 2;
    items.push_back(Make3x3(
        40, "one, two and three figures of three shapes in every row; a height for each column",
        {"number", "shape", "height"}, {kNumber, kShape, kPosition},
        [&](int r, int c) {
          return Values{1 + Left(r, c), ValueAt(shapes, Right(r, c)), ValueAt(heights, c)};
        },
        {Distributed(0), Distributed(1), Along3(kConstant, 2, kColumns)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kCircle, kSquare, kTriangle};
    constexpr std::array<int, 3> heights = {8, 0, -8};
    FigureFields f;
    f.base.radius = 10;
    f.base.spacing = 24;
    f.shape = 0, f.count = 1, f.dw = 2;
    items.push_back(Make3x3(
        41,
        "circle, square and triangle, one, two and three of them, in every row; a height "
        "for each row",
        {"shape", "number", "height"}, {kShape, kNumber, kPosition},
        [&](int r, int c) {
          return Values{ValueAt(shapes, Left(r, c)), 1 + Right(r, c), ValueAt(heights, r)};
        },
        {Distributed(0), Distributed(1), Along3(kConstant, 2)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> turns = {0, 60, 120};
    constexpr std::array<int, 3> shapes = {kCircle, kTriangle, kDiamond};
    constexpr std::array<int, 3> sizes = {11, 15, 19};
    FigureFields f;
    f.shape = 1, f.radius = 2;
    f.base.du = -13;
    items.push_back(Make3x3(
        42, "a bar in three directions beside three shapes in every column; a size for each row",
        {"bar", "shape", "size"}, {kTurn, kShape, kSize},
        [&](int r, int c) {
          return Values{ValueAt(turns, Right(r, c)), ValueAt(shapes, Repeated(c, r)),
                        ValueAt(sizes, r)};
        },
        {Distributed(0, 360, kColumns), Distributed(1, 0, kColumns), Along3(kConstant, 2)},
        WithBar(f, 0)));
  }
  {
    constexpr std::array<int, 3> turns = {0, 45, 90};
    constexpr std::array<int, 3> shapes = {kTriangle, kCircle, kSquare};
    constexpr std::array<int, 3> sizes = {10, 20, 15};
    FigureFields f;
    f.shape = 1, f.radius = 2;
    f.base.du = -13;
    items.push_back(Make3x3(
        43, "a bar in three directions beside three shapes in every row; a size for each column",
        {"bar", "shape", "size"}, {kTurn, kShape, kSize},
        [&](int r, int c) {
          return Values{ValueAt(turns, Left(r, c)), ValueAt(shapes, Repeated(r, c)),
                        ValueAt(sizes, c)};
        },
        {Distributed(0, 360), Distributed(1), Along3(kConstant, 2, kColumns)}, WithBar(f, 0)));
  }
  {
    constexpr std::array<int, 3> outer = {kCircle, kSquare, kHexagon};
    constexpr std::array<int, 3> inner = {kPlus, kCircle, kTriangle};
    constexpr std::array<int, 3> lines = {kSolid, kDashed, kDoubled};
    FigureFields f;
    f.base.radius = 20;
    f.base.innerRatio = 0.4;
    f.shape = 0, f.inner = 1, f.line = 2;
    items.push_back(Make3x3(
        44, "three outer and three inner figures in every column; a line for each row",
        {"outer figure", "inner figure", "line"}, {kShape, kInner, kLine},
        [&](int r, int c) {
          return Values{ValueAt(outer, Repeated(c, r)), ValueAt(inner, Right(r, c)),
                        ValueAt(lines, r)};
        },
        {Distributed(0, 0, kColumns), Distributed(1, 0, kColumns), Along3(kConstant, 2)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> shapes = {kTriangle, kCircle, kSquare};
    constexpr std::array<int, 3> heights = {8, 0, -8};
    constexpr std::array<int, 3> places = {-10, 0, 10};
    FigureFields f;
    f.base.radius = 7;
    f.base.spacing = 18;
    f.shape = 0, f.count = 1, f.dw = 2, f.du = 3;
    items.push_back(Make3x3(
        45,
        "three shapes, one to three of them, in every row, each number at its own height; "
        "the figures move right down each column",
        {"shape", "number", "height", "place"}, {kShape, kNumber, kPosition, kPosition},
        [&](int r, int c) {
          return Values{ValueAt(shapes, Right(r, c)), 1 + Left(r, c), ValueAt(heights, Left(r, c)),
                        ValueAt(places, r)};
        },
        {Distributed(0), Distributed(1), Distributed(2), Along3(kConstant, 3)}, Drawn(f)));
  }
  {
    constexpr std::array<int, 3> outer = {kHexagon, kCircle, kSquare};
    constexpr std::array<int, 3> inner = {kTriangle, kPlus, kCircle};
    constexpr std::array<int, 3> lines = {kDoubled, kSolid, kDashed};
    constexpr std::array<int, 3> sizes = {13, 18, 23};
    FigureFields f;
    f.base.innerRatio = 0.32;
    f.shape = 0, f.inner = 1, f.line = 2, f.radius = 3;
    items.push_back(Make3x3(
        46,
        "three outer and three inner figures in every row, each outer figure with its own "
        "line; a size for each column",
        {"outer figure", "inner figure", "line", "size"}, {kShape, kInner, kLine, kSize},
        [&](int r, int c) {
          return Values{ValueAt(outer, Right(r, c)), ValueAt(inner, Left(r, c)),
                        ValueAt(lines, Right(r, c)), ValueAt(sizes, c)};
        },
        {Distributed(0), Distributed(1), Distributed(2), Along3(kConstant, 3, kColumns)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> outer = {kSquare, kHexagon, kCircle};
    constexpr std::array<int, 3> inner = {kCircle, kPlus, kTriangle};
    constexpr std::array<int, 3> lines = {kSolid, kDashed, kDoubled};
    constexpr std::array<int, 3> sizes = {14, 18, 22};
    FigureFields f;
    f.base.innerRatio = 0.32;
    f.shape = 0, f.inner = 1, f.line = 2, f.radius = 3;
    items.push_back(Make3x3(
        47,
        "three outer and three inner figures in every row, each inner figure with its own "
        "line; a size for each column",
        {"outer figure", "inner figure", "line", "size"}, {kShape, kInner, kLine, kSize},
        [&](int r, int c) {
          return Values{ValueAt(outer, Repeated(r, c)), ValueAt(inner, Right(r, c)),
                        ValueAt(lines, Right(r, c)), ValueAt(sizes, c)};
        },
        {Distributed(0), Distributed(1), Distributed(2), Along3(kConstant, 3, kColumns)},
        Drawn(f)));
  }
  {
    constexpr std::array<int, 3> turns = {0, 60, 120};
    constexpr std::array<int, 3> shapes = {kCircle, kDiamond, kHexagon};
    constexpr std::array<int, 3> sizes = {13, 17, 21};
    constexpr std::array<int, 3> lines = {kSolid, kDashed, kSolid};
    FigureFields f;
    f.shape = 1, f.radius = 2, f.line = 3;
    f.base.du = -13;
    items.push_back(Make3x3(
        48,
        "a bar in three directions beside three shapes in every row, each shape its own size; "
        "a line for each row",
        {"bar", "shape", "size", "line"}, {kTurn, kShape, kSize, kLine},
        [&](int r, int c) {
          return Values{ValueAt(turns, Right(r, c)), ValueAt(shapes, Left(r, c)),
                        ValueAt(sizes, Left(r, c)), ValueAt(lines, r)};
        },
        {Distributed(0, 360), Distributed(1), Distributed(2), Along3(kConstant, 3)},
        WithBar(f, 0)));
  }
  // How hard each looks (ItemModel::looks), as the confirmation panel rated them.
  SetLooks(items, {2.0, 2.25, 2.5, 3.0, 2.25, 2.5, 2.0, 2.5, 3.25, 3.0, 2.75, 2.0});
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
