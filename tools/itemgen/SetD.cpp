// Set D: 3 x 3 distributions of three values. Each row holds the same three values of an
// attribute, in another order, and so does each column (a Latin square). The first items
// distribute one attribute, the last three, each by its own square.
#include <array>

#include "tools/itemgen/Codes.h"
#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

using namespace code;
constexpr Along kRows = Along::Rows;
constexpr RuleKind kDistribution = RuleKind::Distribution3, kConstant = RuleKind::Constant;

double D(int v) {
  return static_cast<double>(v);
}

// Three Latin squares of order 3. The first two are orthogonal: every pair of their values
// occurs once, so the two attributes they carry vary independently. The third keeps to the
// columns, each row holding its three values in the same order.
int L1(int r, int c) {
  return (r + c) % 3;
}
int L2(int r, int c) {
  return (2 * r + c) % 3;
}
int L3(int, int c) {
  return (2 * c + 1) % 3;
}

// The missing cell's index in each square: L1 1, L2 0, L3 2.

Item D1() {
  constexpr std::array<int, 3> shapes = {kCircle, kSquare, kTriangle};
  ItemDesign s{37,
               "circle, square and triangle in every row",
               {"shape", "size", "line"},
               Grid3([&](int r, int c) {
                 return Values{shapes[L1(r, c)], 15, kSolid};
               }),
               {Along3(kDistribution, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, kCircle}}, "shape"}, {{{1, 10}}, "size"}, {{{2, kDoubled}}, "line"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(Lined({.shape = Kind(v[0]), .radius = D(v[1])}, v[2]), w, h);
  });
}

Item D2() {
  ItemDesign s{38,
               "one, two and three diamonds in every row",
               {"number", "shape", "size"},
               Grid3([](int r, int c) {
                 return Values{1 + L1(r, c), kDiamond, 9};
               }),
               {Along3(kDistribution, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, 1}}, "number"}, {{{1, kCircle}}, "shape"}, {{{2, 6}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[1]), .radius = D(v[2]), .count = v[0], .spacing = 22}, w,
                       h);
  });
}

Item D3() {
  constexpr std::array<int, 3> inner = {kCircle, kSquare, kTriangle};
  ItemDesign s{39,
               "a hexagon holding a circle, a square or a triangle in every row",
               {"inner figure", "outer figure", "line"},
               Grid3([&](int r, int c) {
                 return Values{inner[L1(r, c)], kHexagon, kSolid};
               }),
               {Along3(kDistribution, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, kTriangle}}, "inner figure"},
                {{{1, kCircle}}, "outer figure"},
                {{{2, kDoubled}}, "line"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(
        Lined({.shape = Kind(v[1]), .radius = 19, .inner = Kind(v[0]), .innerRatio = 0.42}, v[2]),
        w, h);
  });
}

Item D4() {
  constexpr std::array<int, 3> lines = {kSolid, kDashed, kDotted};
  ItemDesign s{40,
               "solid, dashed and dotted in every row",
               {"line", "shape", "size"},
               Grid3([&](int r, int c) {
                 return Values{lines[L1(r, c)], kCircle, 17};
               }),
               {Along3(kDistribution, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, kSolid}}, "line"}, {{{1, kSquare}}, "shape"}, {{{2, 23}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[1]), .radius = D(v[2]), .style = Style(v[0])}, w, h);
  });
}

Item D5() {
  constexpr std::array<int, 3> shapes = {kCircle, kTriangle, kSquare};
  ItemDesign s{41,
               "three shapes and one, two, three of them in every row",
               {"shape", "number", "size"},
               Grid3([&](int r, int c) {
                 return Values{shapes[L1(r, c)], 1 + L2(r, c), 8};
               }),
               {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kConstant, 2)},
               {{{{0, kCircle}}, "shape"}, {{{1, 2}}, "number"}, {{{2, 11}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[0]), .radius = D(v[2]), .count = v[1], .spacing = 24}, w,
                       h);
  });
}

Item D6() {
  constexpr std::array<int, 3> outer = {kCircle, kSquare, kDiamond};
  constexpr std::array<int, 3> inner = {kCircle, kSquare, kTriangle};
  ItemDesign s{42,
               "three outer and three inner figures in every row",
               {"outer figure", "inner figure", "line"},
               Grid3([&](int r, int c) {
                 return Values{outer[L1(r, c)], inner[L2(r, c)], kSolid};
               }),
               {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kConstant, 2)},
               {{{{0, kDiamond}}, "outer figure"},
                {{{1, kTriangle}}, "inner figure"},
                {{{2, kDoubled}}, "line"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(
        Lined({.shape = Kind(v[0]), .radius = 19, .inner = Kind(v[1]), .innerRatio = 0.4}, v[2]), w,
        h);
  });
}

Item D7() {
  constexpr std::array<int, 3> turns = {0, 90, 45};
  constexpr std::array<int, 3> shapes = {kCircle, kSquare, kHexagon};
  ItemDesign s{43,
               "a bar in three directions across three shapes in every row",
               {"bar", "shape", "size"},
               Grid3([&](int r, int c) {
                 return Values{turns[L1(r, c)], shapes[L2(r, c)], 16};
               }),
               {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kConstant, 2)},
               {{{{0, 0}}, "bar"}, {{{1, kSquare}}, "shape"}, {{{2, 11}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    Picture p = DrawFigures({.shape = Kind(v[1]), .radius = D(v[2])}, w, h);
    p.Add(DrawFigures({.shape = ShapeKind::Bar, .radius = D(v[2]) + 6, .rotation = D(v[0])}, w, h));
    return p;
  });
}

Item D8() {
  constexpr std::array<int, 3> sizes = {6, 8, 10};
  ItemDesign s{44,
               "one, two and three stars of three sizes in every row",
               {"number", "size", "shape"},
               Grid3([&](int r, int c) {
                 return Values{1 + L1(r, c), sizes[L2(r, c)], kStar};
               }),
               {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kConstant, 2)},
               {{{{0, 3}}, "number"}, {{{1, 10}}, "size"}, {{{2, kHexagon}}, "shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[2]), .radius = D(v[1]), .count = v[0], .spacing = 23}, w,
                       h);
  });
}

Item D9() {
  constexpr std::array<int, 3> shapes = {kCircle, kSquare, kTriangle};
  constexpr std::array<int, 3> lines = {kSolid, kDashed, kDoubled};
  ItemDesign s{45,
               "three shapes, three numbers and three kinds of line in every row",
               {"shape", "number", "line"},
               Grid3([&](int r, int c) {
                 return Values{shapes[L1(r, c)], 1 + L2(r, c), lines[L3(r, c)]};
               }),
               {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kDistribution, 2)},
               {{{{0, kCircle}}, "shape"}, {{{1, 2}}, "number"}, {{{2, kSolid}}, "line"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(
        Lined({.shape = Kind(v[0]), .radius = 11, .count = v[1], .spacing = 24}, v[2]), w, h);
  });
}

Item D10() {
  constexpr std::array<int, 3> outer = {kSquare, kCircle, kHexagon};
  constexpr std::array<int, 3> inner = {kTriangle, kCircle, kDiamond};
  constexpr std::array<int, 3> bars = {0, 90, 45};
  ItemDesign s{
      46,
      "three outer figures, three inner figures and a bar in three directions",
      {"outer figure", "inner figure", "bar"},
      Grid3([&](int r, int c) {
        return Values{outer[L1(r, c)], inner[L2(r, c)], bars[L3(r, c)]};
      }),
      {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kDistribution, 2)},
      {{{{0, kSquare}}, "outer figure"}, {{{1, kCircle}}, "inner figure"}, {{{2, 90}}, "bar"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    Picture p = DrawFigures(
        {.shape = Kind(v[0]), .radius = 16, .inner = Kind(v[1]), .innerRatio = 0.42, .du = -9}, w,
        h);
    // The bar stands beside the figure, to its right, so that it crosses nothing.
    p.Add(
        DrawFigures({.shape = ShapeKind::Bar, .radius = 12, .rotation = D(v[2]), .du = 23}, w, h));
    return p;
  });
}

Item D11() {
  // Two or three figures overlapping by a third, turned together.
  constexpr std::array<int, 3> shapes = {kTriangle, kSemicircle, kHeart};
  constexpr std::array<int, 3> turns = {0, 90, 180};
  ItemDesign s{
      47,
      "overlapping figures: three shapes, one to three of them, three turns",
      {"shape", "number", "turn"},
      Grid3([&](int r, int c) {
        return Values{shapes[L1(r, c)], 1 + L2(r, c), turns[L3(r, c)]};
      }),
      {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kDistribution, 2, kRows, 360)},
      {{{{0, kTriangle}}, "shape"}, {{{1, 3}}, "number"}, {{{2, 0}}, "turn"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(
        {.shape = Kind(v[0]), .radius = 13, .count = v[1], .spacing = 17, .rotation = D(v[2])}, w,
        h);
  });
}

Item D12() {
  constexpr std::array<int, 3> shapes = {kTriangle, kDiamond, kCircle};
  constexpr std::array<int, 3> sizes = {6, 8, 10};
  ItemDesign s{48,
               "three shapes, one to three of them and three sizes in every row",
               {"shape", "number", "size"},
               Grid3([&](int r, int c) {
                 return Values{shapes[L1(r, c)], 1 + L2(r, c), sizes[L3(r, c)]};
               }),
               {Along3(kDistribution, 0), Along3(kDistribution, 1), Along3(kDistribution, 2)},
               {{{{0, kCircle}}, "shape"}, {{{1, 3}}, "number"}, {{{2, 8}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[0]), .radius = D(v[2]), .count = v[1], .spacing = 22}, w,
                       h);
  });
}

}  // namespace

std::vector<Item> SetD() {
  return {D1(), D2(), D3(), D4(), D5(), D6(), D7(), D8(), D9(), D10(), D11(), D12()};
}

}  // namespace peklar::itemgen
