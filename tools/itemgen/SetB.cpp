// Set B: 2 x 2 analogies. What changes from the left cell to the right one in the upper row
// changes the same way in the lower row; what changes from the upper cell to the lower one in
// the left column changes the same way in the right column. The first items change one thing
// along the row (the rows differ in the figure), the later ones two things on one figure.
#include "tools/itemgen/Sets.h"

#include "tools/itemgen/Codes.h"

namespace peklar::itemgen {

namespace {

using namespace code;

Rule An(int attribute, int modulus = 0) {
  return {RuleKind::Analogy, attribute, Along::Rows, modulus};
}

Picture Figures(FigureGroup group, int w, int h) {
  return DrawFigures(group, w, h);
}

Item B1() {
  ItemDesign s{13,
               "size grows along the row; circle above, triangle below",
               {"shape", "size"},
               {{kCircle, 14}, {kCircle, 28}, {kTriangle, 14}, {kTriangle, 28}},
               {An(0), An(1)},
               {{{{1, 14}}, "size"}, {{{0, kCircle}}, "shape"}},
               {{{kTriangle, 21}, "a middle size"}, {{kCircle, 21}, "a middle size, shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = Kind(v[0]), .radius = static_cast<double>(v[1])}, w, h);
  });
}

Item B2() {
  ItemDesign s{14,
               "one figure becomes two; square above, cross below",
               {"shape", "number"},
               {{kSquare, 1}, {kSquare, 2}, {kPlus, 1}, {kPlus, 2}},
               {An(0), An(1)},
               {{{{1, 1}}, "number"}, {{{0, kSquare}}, "shape"}},
               {{{kPlus, 3}, "three instead of two"}, {{kSquare, 3}, "three, shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = Kind(v[0]), .radius = 14, .count = v[1], .spacing = 36}, w, h);
  });
}

Item B3() {
  // Pose 0: as drawn, 1: mirrored left to right, 2: upside down.
  ItemDesign s{
      15,
      "mirrored along the row; flag above, L below",
      {"shape", "pose"},
      {{kFlag, 0}, {kFlag, 1}, {kEll, 0}, {kEll, 1}},
      {An(0), An(1)},
      {{{{1, 0}}, "mirroring"}, {{{0, kFlag}}, "shape"}},
      {{{kEll, 2}, "upside down instead of mirrored"}, {{kFlag, 2}, "upside down, shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = Kind(v[0]),
                    .radius = 24,
                    .rotation = v[1] == 2 ? 180.0 : 0.0,
                    .mirror = v[1] == 1},
                   w, h);
  });
}

Item B4() {
  ItemDesign s{16,
               "a circle appears inside along the row; square above, triangle below",
               {"outer figure", "inner figure"},
               {{kSquare, kNone}, {kSquare, kCircle}, {kTriangle, kNone}, {kTriangle, kCircle}},
               {An(0), An(1)},
               {{{{1, kNone}}, "inner figure"}, {{{0, kSquare}}, "outer figure"}},
               {{{kTriangle, kSquare}, "a square inside"},
                {{kSquare, kSquare}, "a square inside, outer figure"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = Kind(v[0]), .radius = 26, .inner = Kind(v[1]), .innerRatio = 0.32}, w,
                   h);
  });
}

Item B5() {
  ItemDesign s{
      17,
      "solid becomes dashed along the row; circle becomes hexagon down the column",
      {"shape", "line"},
      {{kCircle, kSolid}, {kCircle, kDashed}, {kHexagon, kSolid}, {kHexagon, kDashed}},
      {An(0), An(1)},
      {{{{1, kSolid}}, "line"}, {{{0, kCircle}}, "shape"}},
      {{{kHexagon, kDotted}, "dotted instead of dashed"}, {{kCircle, kDotted}, "dotted, shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = Kind(v[0]), .radius = 24, .style = Style(v[1])}, w, h);
  });
}

Item B6() {
  ItemDesign s{18,
               "the arrow turns a quarter along the row; large becomes small down the column",
               {"turn", "size"},
               {{0, 30}, {90, 30}, {0, 18}, {90, 18}},
               {An(0, 360), An(1)},
               {{{{0, 0}}, "turn"}, {{{1, 30}}, "size"}},
               {{{180, 18}, "turned the wrong way"}, {{180, 30}, "turned the wrong way, size"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = ShapeKind::Arrow,
                    .radius = static_cast<double>(v[1]),
                    .rotation = static_cast<double>(v[0])},
                   w, h);
  });
}

Item B7() {
  ItemDesign s{19,
               "a square appears inside along the row; the figure turns 45 degrees down",
               {"turn", "inner figure"},
               {{0, kNone}, {0, kSquare}, {45, kNone}, {45, kSquare}},
               {An(0, 360), An(1)},
               {{{{1, kNone}}, "inner figure"}, {{{0, 0}}, "turn"}},
               {{{45, kCircle}, "a circle inside"}, {{0, kCircle}, "unturned, a circle inside"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = ShapeKind::Square,
                    .radius = 27,
                    .rotation = static_cast<double>(v[0]),
                    .inner = Kind(v[1]),
                    .innerRatio = 0.42},
                   w, h);
  });
}

Item B8() {
  ItemDesign s{20,
               "one becomes three along the row; triangles above, stars below",
               {"number", "shape"},
               {{1, kTriangle}, {3, kTriangle}, {1, kStar}, {3, kStar}},
               {An(0), An(1)},
               {{{{0, 1}}, "number"}, {{{1, kTriangle}}, "shape"}},
               {{{2, kStar}, "two instead of three"}, {{2, kTriangle}, "two, shape"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = Kind(v[1]), .radius = 15, .count = v[0], .spacing = 35}, w, h);
  });
}

Item B9() {
  ItemDesign s{21,
               "mirrored along the row; one becomes two down the column",
               {"mirror", "number"},
               {{0, 1}, {1, 1}, {0, 2}, {1, 2}},
               {An(0), An(1)},
               {{{{0, 0}}, "mirroring"}, {{{1, 1}}, "number"}},
               {{{1, 3}, "three instead of two"}, {{0, 3}, "unmirrored, three"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures(
        {.shape = ShapeKind::Bolt, .radius = 22, .count = v[1], .spacing = 32, .mirror = v[0] != 0},
        w, h);
  });
}

Item B10() {
  // 0: a large circle holding a small square; 1: a large square holding a small circle;
  // 2: the circle and the square the same size, one over the other.
  ItemDesign s{22,
               "inner and outer figure trade places along the row; solid becomes dashed down",
               {"arrangement", "line"},
               {{0, kSolid}, {1, kSolid}, {0, kDashed}, {1, kDashed}},
               {An(0), An(1)},
               {{{{0, 0}}, "arrangement"}, {{{1, kSolid}}, "line"}},
               {{{2, kDashed}, "both figures one size"}, {{2, kSolid}, "both one size, line"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    const LineStyle style = Style(v[1]);
    const bool swapped = v[0] == 1;
    const ShapeKind outer = swapped ? ShapeKind::Square : ShapeKind::Circle;
    const ShapeKind inner = swapped ? ShapeKind::Circle : ShapeKind::Square;
    const double innerRadius = v[0] == 2 ? 24 : 11;
    Picture p = Figures({.shape = outer, .radius = 26, .style = style}, w, h);
    p.Add(Figures({.shape = inner, .radius = innerRadius, .style = style}, w, h));
    return p;
  });
}

Item B11() {
  ItemDesign s{
      23,
      "the flag turns a quarter along the row and is mirrored down the column",
      {"turn", "mirror"},
      {{0, 0}, {90, 0}, {0, 1}, {90, 1}},
      {An(0, 360), An(1)},
      {{{{0, 0}}, "turn"}, {{{1, 0}}, "mirroring"}},
      {{{270, 1}, "turned the other way"}, {{270, 0}, "turned the other way, unmirrored"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = ShapeKind::Flag,
                    .radius = 24,
                    .rotation = static_cast<double>(v[0]),
                    .mirror = v[1] != 0},
                   w, h);
  });
}

Item B12() {
  ItemDesign s{24,
               "the cross turns 45 degrees along the row; one ring becomes two overlapping",
               {"turn", "number"},
               {{0, 1}, {45, 1}, {0, 2}, {45, 2}},
               {An(0, 360), An(1)},
               {{{{0, 0}}, "turn"}, {{{1, 1}}, "number"}},
               {{{45, 3}, "three instead of two"}, {{0, 3}, "unturned, three"}}};
  return MakeItem(s, [](const Values& v, int w, int h) {
    return Figures({.shape = ShapeKind::Circle,
                    .radius = 19,
                    .count = v[1],
                    .spacing = 27,
                    .rotation = static_cast<double>(v[0]),
                    .inner = ShapeKind::Plus,
                    .innerRatio = 0.7},
                   w, h);
  });
}

}  // namespace

std::vector<Item> SetB() {
  return {B1(), B2(), B3(), B4(), B5(), B6(), B7(), B8(), B9(), B10(), B11(), B12()};
}

}  // namespace peklar::itemgen
