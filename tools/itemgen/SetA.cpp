// Set A: continuous patterns. One line pattern fills the whole panel; the answer cell is cut
// out of it, and the answer is the patch of the pattern that fills it. The other options are
// patches of the pattern with one or two of its parameters wrong (orientation, spacing, phase,
// shape), mirrored, or taken from another part of the panel.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

// The pattern is drawn a little beyond the panel on every side and cut to it.
constexpr int kLeft = 10, kRight = 316, kTop = 56, kBottom = 226;

enum Orientation { kHorizontal = 0, kVertical = 1, kRising = 2, kFalling = 3 };

// Straight lines of one family, `period` pixels apart, one of them through `phase`.
void Lines(std::vector<Stroke>& out, int orientation, int period, int phase) {
  if (period <= 0) return;
  switch (orientation) {
    case kHorizontal:
      for (int y = phase - period * 40; y <= kBottom; y += period) {
        if (y >= kTop) out.push_back({{kLeft, y}, {kRight, y}});
      }
      break;
    case kVertical:
      for (int x = phase - period * 40; x <= kRight; x += period) {
        if (x >= kLeft) out.push_back({{x, kTop}, {x, kBottom}});
      }
      break;
    case kRising:  // x + y = c, up to the right
      for (int c = phase - period * 60; c <= kRight + kBottom; c += period) {
        if (c >= kLeft + kTop) out.push_back({{c - kBottom, kBottom}, {c - kTop, kTop}});
      }
      break;
    case kFalling:  // x - y = c, down to the right
      for (int c = phase - period * 60; c <= kRight - kTop; c += period) {
        if (c >= kLeft - kBottom) out.push_back({{c + kTop, kTop}, {c + kBottom, kBottom}});
      }
      break;
  }
}

// Values: the pattern's parameters, then mirrored, dx, dy (see Build.h). The panel's own
// values are the answer's; patches taken elsewhere or mirrored are distractors.
Values P(std::initializer_list<int> parameters, int mirrored = 0, int dx = 0, int dy = 0) {
  Values v(parameters);
  v.insert(v.end(), {mirrored, dx, dy});
  return v;
}

std::vector<std::string> Names(std::initializer_list<const char*> parameters) {
  std::vector<std::string> names(parameters.begin(), parameters.end());
  names.insert(names.end(), {"mirrored", "shift x", "shift y"});
  return names;
}

constexpr Rule kContinue{RuleKind::Continuation};

// Factor helpers over the three patch values, which follow the item's own parameters.
Factor Mirrored(int parameters) {
  return {{{parameters, 1}}, "mirrored"};
}
Factor Shifted(int parameters, int dx, int dy, const char* where) {
  return {{{parameters + 1, dx}, {parameters + 2, dy}}, where};
}

// Every item has two factors, each right or wrong, and two more options that give the first
// factor a third value, once with the second factor right and once wrong.

Item A1() {
  ItemDesign s{1,
               "horizontal stripes",
               Names({"orientation", "spacing"}),
               {P({kHorizontal, 8})},
               {kContinue},
               {{{{0, kVertical}}, "orientation"}, {{{1, 16}}, "spacing"}},
               {{P({kRising, 8}), "diagonal"}, {P({kRising, 16}), "diagonal, spacing"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, v[0], v[1], v[0] == kHorizontal ? 69 : 21);
    return out;
  });
}

Item A2() {
  ItemDesign s{2,
               "square grid",
               Names({"column spacing", "row spacing"}),
               {P({14, 10})},
               {kContinue},
               {{{{0, 0}}, "no columns"}, {{{1, 20}}, "row spacing"}},
               {{P({7, 10}), "dense columns"}, {P({7, 20}), "dense columns, row spacing"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, kVertical, v[0], 21);
    Lines(out, kHorizontal, v[1], 68);
    return out;
  });
}

Item A3() {
  ItemDesign s{3,
               "diagonal stripes",
               Names({"orientation", "spacing"}),
               {P({kRising, 12})},
               {kContinue},
               {{{{0, kFalling}}, "direction"}, {{{1, 24}}, "spacing"}},
               {{P({kVertical, 12}), "vertical"}, {P({kVertical, 24}), "vertical, spacing"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, v[0], v[1], v[0] == kVertical ? 21 : 90);
    return out;
  });
}

Item A4() {
  // Groups of lines 4 pixels apart, a group every 24 pixels.
  ItemDesign s{4,
               "vertical lines in groups of three",
               Names({"lines a group", "phase"}),
               {P({3, 0})},
               {kContinue},
               {{{{0, 2}}, "groups of two"}, {{{1, 12}}, "phase"}},
               {{P({4, 0}), "groups of four"}, {P({4, 12}), "groups of four, phase"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    for (int k = 0; k < v[0]; ++k) Lines(out, kVertical, 24, 22 + v[1] + 4 * k);
    return out;
  });
}

Item A5() {
  // 0: both diagonals (a lattice of diamonds), 1: one diagonal only, 2: a square grid.
  ItemDesign s{5,
               "lattice of diamonds",
               Names({"families", "phase"}),
               {P({0, 0})},
               {kContinue},
               {{{{0, 1}}, "one family only"}, {{{1, 8}}, "phase"}},
               {{P({2, 0}), "a square grid"}, {P({2, 8}), "a square grid, phase"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    if (v[0] == 2) {
      Lines(out, kHorizontal, 12, 70 + v[1]);
      Lines(out, kVertical, 16, 21 + v[1]);
      return out;
    }
    Lines(out, kRising, 16, 100 + v[1]);
    if (v[0] == 0) Lines(out, kFalling, 16, v[1]);
    return out;
  });
}

Item A6() {
  // Zig-zag lines of 45-degree strokes, 4 pixels a stroke; rows 12 pixels apart. The phase
  // moves the zig-zag along its row.
  ItemDesign s{
      6,
      "rows of zig-zag lines",
      Names({"phase", "orientation"}),
      {P({0, kHorizontal})},
      {kContinue},
      {{{{0, 8}}, "phase"}, {{{1, kVertical}}, "orientation"}},
      {{P({4, kHorizontal}), "a quarter off"}, {P({4, kVertical}), "a quarter off, upright"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    constexpr int a = 4;
    const int phase = v[0];
    for (int centre = 20; centre <= 320; centre += 12) {
      Stroke z;
      for (int t = kLeft - 16 + phase; t <= kRight + 16; t += 4) {
        // The wave: offset +a, 0, -a, 0 at steps of 4 pixels (period 16).
        const int step = ((t - phase) / 4) % 4;
        const int offset = step == 0 ? a : step == 2 ? -a : 0;
        if (v[1] == kHorizontal) {
          z.push_back({t, centre + 46 + offset});
        } else {
          z.push_back({centre + offset, t - 100});
        }
      }
      out.push_back(z);
    }
    return out;
  });
}

Item A7() {
  // Outlines round the panel's centre, 8 pixels apart across and 6 down (which looks the same
  // on the screen's tall pixels): 0 rectangles, 1 ellipses, 2 diamonds.
  ItemDesign s{7,
               "nested outlines round the centre",
               Names({"shape"}),
               {P({0})},
               {kContinue},
               {{{{0, 1}}, "ellipses"}, Mirrored(1)},
               {{P({2}), "diamonds"}, {P({2}, 1), "diamonds, mirrored"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    const int cx = 162, cy = 140;
    for (int k = 1; k <= 40; ++k) {
      const int hw = 8 * k, hh = 6 * k;
      switch (v[0]) {
        case 0:
          out.push_back({{cx - hw, cy - hh},
                         {cx + hw, cy - hh},
                         {cx + hw, cy + hh},
                         {cx - hw, cy + hh},
                         {cx - hw, cy - hh}});
          break;
        case 1: {
          Stroke e;
          for (int i = 0; i <= 120; ++i) {
            const double a = 2 * std::numbers::pi * i / 120;
            e.push_back({static_cast<int>(std::lround(cx + hw * 1.2 * std::cos(a))),
                         static_cast<int>(std::lround(cy + hh * 1.2 * std::sin(a)))});
          }
          out.push_back(e);
          break;
        }
        default:
          out.push_back({{cx, cy - 2 * hh},
                         {cx + 2 * hw, cy},
                         {cx, cy + 2 * hh},
                         {cx - 2 * hw, cy},
                         {cx, cy - 2 * hh}});
      }
    }
    return out;
  });
}

Item A8() {
  // Vertical lines whose gaps grow by a pixel each, left to right (1), the same everywhere (0),
  // or shrinking (-1).
  ItemDesign s{8,
               "vertical lines spreading out to the right",
               Names({"growth"}),
               {P({1})},
               {kContinue},
               {{{{0, 0}}, "even spacing"}, Shifted(1, -90, 0, "the patch to the left")},
               {{P({-1}), "closing up"}, {P({-1}, 0, -90, 0), "closing up, from the left"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    int x = 20, gap = 3;
    while (x <= kRight) {
      // Shrinking gaps are the growing ones seen in a mirror across the panel.
      const int at = v[0] == -1 ? 325 - x : x;
      out.push_back({{at, kTop}, {at, kBottom}});
      x += v[0] == 0 ? 20 : gap++;
    }
    return out;
  });
}

Item A9() {
  // Courses 10 pixels high with a joint every `length` pixels; every other course is moved on
  // by half a brick (2), not at all (0) or a third of a brick (1).
  ItemDesign s{9,
               "brick wall",
               Names({"stagger", "brick length"}),
               {P({2, 24})},
               {kContinue},
               {{{{0, 0}}, "joints aligned"}, {{{1, 16}}, "short bricks"}},
               {{P({1, 24}), "a third of a brick on"}, {P({1, 16}), "a third on, short bricks"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, kHorizontal, 10, 68);
    const int length = v[1];
    const int shift = v[0] == 2 ? length / 2 : v[0] == 1 ? length / 3 : 0;
    for (int course = 0; course * 10 + 58 <= kBottom; ++course) {
      const int top = 58 + course * 10, bottom = top + 10;
      const int x0 = 19 - 10 * length + (course % 2 == 1 ? shift : 0);
      for (int x = x0; x <= kRight; x += length) {
        if (x >= kLeft) out.push_back({{x, top + 1}, {x, bottom - 1}});
      }
    }
    return out;
  });
}

Item A10() {
  // Rows of waves (period `wave`), each row a quarter period further on than the row above
  // (`lean` 1), back (-1) or in step (0).
  ItemDesign s{10,
               "waves, each row a step on",
               Names({"lean", "wave length"}),
               {P({1, 32})},
               {kContinue},
               {{{{0, -1}}, "leaning the other way"}, {{{1, 20}}, "wave length"}},
               {{P({0, 32}), "rows in step"}, {P({0, 20}), "rows in step, wave length"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    const double wave = v[1];
    int row = 0;
    for (int centre = 60; centre <= 230; centre += 11, ++row) {
      Stroke w;
      for (int x = kLeft; x <= kRight; x += 2) {
        const double phase = 2 * std::numbers::pi * (x - v[0] * row * wave / 4) / wave;
        w.push_back({x, static_cast<int>(std::lround(centre + 3.2 * std::sin(phase)))});
      }
      out.push_back(w);
    }
    return out;
  });
}

Item A11() {
  // Rays from the panel's top-left corner (0) or top-right corner (1), `step` degrees apart as
  // seen; or (2) parallel lines in the rays' middle direction, 2 x `step` pixels apart.
  ItemDesign s{11,
               "rays fanning out from a corner",
               Names({"origin", "step"}),
               {P({0, 6})},
               {kContinue},
               {{{{0, 1}}, "from the other corner"}, {{{1, 10}}, "angle between rays"}},
               {{P({2, 6}), "parallel lines"}, {P({2, 10}), "parallel lines, wider"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    auto line = [&](double x, double y, double degrees, double length) {
      const double a = degrees * std::numbers::pi / 180;
      out.push_back({{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))},
                     {static_cast<int>(std::lround(x + std::cos(a) * length)),
                      static_cast<int>(std::lround(y + std::sin(a) * length / 1.37))}});
    };
    if (v[0] == 2) {
      // Lines at 36 degrees, started along the top and left edges.
      for (int x = -400; x <= kRight; x += 2 * v[1]) line(x, kTop, 36, 700);
      return out;
    }
    for (int deg = v[1]; deg < 90; deg += v[1]) {
      if (v[0] == 0) {
        line(19, 66, deg, 400);
      } else {
        line(306, 66, 180 - deg, 400);
      }
    }
    return out;
  });
}

Item A12() {
  // A grid of squares 32 x 24 pixels hatched in turn, one way (parity 0) or the other (1), or
  // all alike (2); the hatching diagonal (0) or horizontal and vertical (1).
  ItemDesign s{12,
               "chequerboard of hatching",
               Names({"parity", "hatching"}),
               {P({0, 0})},
               {kContinue},
               {{{{0, 1}}, "chequer the other way round"}, {{{1, 1}}, "hatching"}},
               {{P({2, 0}), "all squares alike"}, {P({2, 1}), "all alike, hatching"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    constexpr int w = 32, h = 24, lo = 3;
    Lines(out, kVertical, w, 19);
    Lines(out, kHorizontal, h, 66);
    for (int j = -1; 66 + j * h <= kBottom; ++j) {
      for (int i = -1; 19 + i * w <= kRight; ++i) {
        const int x0 = 19 + i * w, y0 = 66 + j * h;
        const int kind = v[0] == 2 ? 0 : (i + j + v[0] + 4) % 2;
        const int hx = w - lo, hy = h - lo;
        if (v[1] == 1) {
          if (kind == 0) {
            for (int y = lo + 1; y < hy; y += 4)
              out.push_back({{x0 + lo, y0 + y}, {x0 + hx, y0 + y}});
          } else {
            for (int x = lo + 1; x < hx; x += 5)
              out.push_back({{x0 + x, y0 + lo}, {x0 + x, y0 + hy}});
          }
          continue;
        }
        // 45-degree hatching cut to the square's inside: x - y = c, or x + y = c.
        for (int c = -h; c < w + h; c += 7) {
          if (kind == 0) {
            const int first = std::max(lo, lo - c), last = std::min(hy, hx - c);
            if (first < last)
              out.push_back({{x0 + c + first, y0 + first}, {x0 + c + last, y0 + last}});
          } else {
            const int first = std::max(lo, c - hx), last = std::min(hy, c - lo);
            if (first < last)
              out.push_back({{x0 + c - first, y0 + first}, {x0 + c - last, y0 + last}});
          }
        }
      }
    }
    return out;
  });
}

}  // namespace

std::vector<Item> SetA() {
  return {A1(), A2(), A3(), A4(), A5(), A6(), A7(), A8(), A9(), A10(), A11(), A12()};
}

}  // namespace peklar::itemgen
