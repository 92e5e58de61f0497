// Set C: 3 x 3 progressions. A value grows by the same step from cell to cell along each row
// (or down each column): the number of figures, their size, their place in the cell, their
// turn. The first items have one progression, the last three. The values that stay the same
// along a row are rules too (constant), and the options get them right or wrong as well.
#include <array>

#include "tools/itemgen/Codes.h"
#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

using namespace code;
constexpr Along kRows = Along::Rows, kColumns = Along::Columns;
constexpr RuleKind kProgression = RuleKind::Progression, kConstant = RuleKind::Constant;

double D(int v) {
  return static_cast<double>(v);
}

// Values turn, size, ring: an arrow, in a ring when the ring value is 1.
Picture ArrowInRing(const Values& v, int w, int h) {
  Picture p =
      DrawFigures({.shape = ShapeKind::Arrow, .radius = D(v[1]), .rotation = D(v[0])}, w, h);
  if (v[2] == 1) p.Add(DrawFigures({.shape = ShapeKind::Circle, .radius = D(v[1]) + 3}, w, h));
  return p;
}

Item C1() {
  constexpr std::array<int, 3> shapes = {kCircle, kSquare, kTriangle};
  ItemDesign s{25,
               "one more figure in each cell along the row",
               {"number", "shape", "size"},
               Grid3([&](int r, int c) {
                 return Values{c + 1, shapes[r], 9};
               }),
               {Along3(kProgression, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, 2}}, "number"}, {{{1, kSquare}}, "shape"}, {{{2, 5}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[1]), .radius = D(v[2]), .count = v[0], .spacing = 22}, w,
                       h);
  });
}

Item C2() {
  constexpr std::array<int, 3> shapes = {kDiamond, kHexagon, kCircle};
  ItemDesign s{26,
               "the figure grows along the row",
               {"size", "shape", "line"},
               Grid3([&](int r, int c) {
                 return Values{7 + 6 * c, shapes[r], kSolid};
               }),
               {Along3(kProgression, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, 13}}, "size"}, {{{1, kHexagon}}, "shape"}, {{{2, kDoubled}}, "line"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(Lined({.shape = Kind(v[1]), .radius = D(v[0])}, v[2]), w, h);
  });
}

Item C3() {
  constexpr std::array<int, 3> shapes = {kStar, kTriangle, kSquare};
  ItemDesign s{27,
               "the figure moves from left to right along the row",
               {"place", "shape", "size"},
               Grid3([&](int r, int c) {
                 return Values{-22 + 22 * c, shapes[r], 9};
               }),
               {Along3(kProgression, 0), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, 0}}, "place"}, {{{1, kTriangle}}, "shape"}, {{{2, 13}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[1]), .radius = D(v[2]), .du = D(v[0])}, w, h);
  });
}

Item C4() {
  ItemDesign s{28,
               "the arrow turns 45 degrees from cell to cell along the row",
               {"turn", "size", "ring"},
               Grid3([](int r, int c) {
                 return Values{90 * r + 45 * c, 16, 0};
               }),
               {Along3(kProgression, 0, kRows, 360), Along3(kConstant, 1), Along3(kConstant, 2)},
               {{{{0, 225}}, "turn"}, {{{1, 10}}, "size"}, {{{2, 1}}, "a ring round it"}}};
  return MakeItem(s, ArrowInRing);
}

Item C5() {
  ItemDesign s{29,
               "one more circle along the row and down the column",
               {"number", "shape", "size"},
               Grid3([](int r, int c) {
                 return Values{r + c + 1, kCircle, 6};
               }),
               {Along3(kProgression, 0), Along3(kProgression, 0, kColumns), Along3(kConstant, 1),
                Along3(kConstant, 2)},
               {{{{0, 4}}, "number"}, {{{1, kDiamond}}, "shape"}, {{{2, 8}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[1]),
                        .radius = D(v[2]),
                        .count = v[0],
                        .spacing = 18,
                        .perRow = 3,
                        .rowSpacing = 21},
                       w, h);
  });
}

Item C6() {
  ItemDesign s{30,
               "one more figure along the row; the figures grow down the column",
               {"number", "size", "shape"},
               Grid3([](int r, int c) {
                 return Values{c + 1, 5 + 2 * r, kCircle};
               }),
               {Along3(kProgression, 0), Along3(kProgression, 1, kColumns), Along3(kConstant, 2)},
               {{{{0, 2}}, "number"}, {{{1, 7}}, "size"}, {{{2, kSquare}}, "shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[2]), .radius = D(v[1]), .count = v[0], .spacing = 23}, w,
                       h);
  });
}

Item C7() {
  ItemDesign s{31,
               "the arrow turns a quarter along the row and grows down the column",
               {"turn", "size", "ring"},
               Grid3([](int r, int c) {
                 return Values{90 * c, 9 + 4 * r, 0};
               }),
               {Along3(kProgression, 0, kRows, 360), Along3(kProgression, 1, kColumns),
                Along3(kConstant, 2)},
               {{{{0, 90}}, "turn"}, {{{1, 13}}, "size"}, {{{2, 1}}, "a ring round it"}}};
  return MakeItem(s, ArrowInRing);
}

Item C8() {
  ItemDesign s{
      32,
      "the square moves right along the row and down the column",
      {"horizontal place", "vertical place", "shape"},
      Grid3([](int r, int c) {
        return Values{-22 + 22 * c, 14 - 14 * r, kSquare};
      }),
      {Along3(kProgression, 0), Along3(kProgression, 1, kColumns), Along3(kConstant, 2)},
      {{{{0, 0}}, "horizontal place"}, {{{1, 0}}, "vertical place"}, {{{2, kCircle}}, "shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = Kind(v[2]), .radius = 8, .du = D(v[0]), .dw = D(v[1])}, w, h);
  });
}

Item C9() {
  ItemDesign s{33,
               "one more triangle and a quarter turn along the row; the triangles grow down the "
               "column",
               {"number", "size", "turn"},
               Grid3([](int r, int c) {
                 return Values{c + 1, 6 + 2 * r, 90 * c};
               }),
               {Along3(kProgression, 0), Along3(kProgression, 1, kColumns),
                Along3(kProgression, 2, kRows, 360)},
               {{{{0, 2}}, "number"}, {{{1, 8}}, "size"}, {{{2, 90}}, "turn"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures({.shape = ShapeKind::Triangle,
                        .radius = D(v[1]),
                        .count = v[0],
                        .spacing = 23,
                        .rotation = D(v[2])},
                       w, h);
  });
}

Item C10() {
  ItemDesign s{34,
               "the arrow moves right along the row; it grows and turns 45 degrees down the "
               "column",
               {"place", "size", "turn"},
               Grid3([](int r, int c) {
                 return Values{-20 + 20 * c, 6 + 5 * r, 45 * r};
               }),
               {Along3(kProgression, 0), Along3(kProgression, 1, kColumns),
                Along3(kProgression, 2, kColumns, 360)},
               {{{{0, 0}}, "place"}, {{{1, 11}}, "size"}, {{{2, 45}}, "turn"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(
        {.shape = ShapeKind::Arrow, .radius = D(v[1]), .rotation = D(v[2]), .du = D(v[0])}, w, h);
  });
}

Item C11() {
  ItemDesign s{35,
               "one more star along the row; the stars grow and move down the cell down the column",
               {"number", "size", "height"},
               Grid3([](int r, int c) {
                 return Values{c + 1, 6 + 2 * r, 12 - 12 * r};
               }),
               {Along3(kProgression, 0), Along3(kProgression, 1, kColumns),
                Along3(kProgression, 2, kColumns)},
               {{{{0, 2}}, "number"}, {{{1, 8}}, "size"}, {{{2, 0}}, "height"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return DrawFigures(
        {.shape = ShapeKind::Star, .radius = D(v[1]), .count = v[0], .spacing = 23, .dw = D(v[2])},
        w, h);
  });
}

Item C12() {
  // Nested rings with a bar across them.
  ItemDesign s{36,
               "one more ring along the row; the rings grow and the bar turns 45 degrees down the "
               "column",
               {"rings", "turn", "size"},
               Grid3([](int r, int c) {
                 return Values{c + 1, 45 * r, 15 + 3 * r};
               }),
               {Along3(kProgression, 0), Along3(kProgression, 1, kColumns, 360),
                Along3(kProgression, 2, kColumns)},
               {{{{0, 2}}, "rings"}, {{{1, 45}}, "turn"}, {{{2, 18}}, "size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    Picture p;
    for (int ring = 0; ring < v[0]; ++ring) {
      p.Add(DrawFigures({.shape = ShapeKind::Circle, .radius = D(v[2]) - 5.0 * ring}, w, h));
    }
    p.Add(DrawFigures({.shape = ShapeKind::Bar, .radius = D(v[2]) + 2, .rotation = D(v[1])}, w, h));
    return p;
  });
}

}  // namespace

std::vector<Item> SetC() {
  return {C1(), C2(), C3(), C4(), C5(), C6(), C7(), C8(), C9(), C10(), C11(), C12()};
}

}  // namespace peklar::itemgen
