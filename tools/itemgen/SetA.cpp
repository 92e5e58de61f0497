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

Item A1() {
  ItemSpec s{
      1,
      "horizontal stripes",
      Names({"orientation", "spacing"}),
      {P({kHorizontal, 8})},
      {kContinue},
      {{{{0, kVertical}}, "orientation"}, {{{1, 16}}, "spacing"}},
      {{P({kRising, 8}), "diagonal stripes"}, {P({kVertical, 4}), "dense vertical stripes"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, v[0], v[1], v[0] == kHorizontal ? 69 : 21);
    return out;
  });
}

Item A2() {
  ItemSpec s{2,
             "square grid",
             Names({"row spacing", "column spacing"}),
             {P({10, 14})},
             {kContinue},
             {{{{1, 0}}, "no columns"}, {{{0, 20}}, "row spacing"}},
             {{P({10, 7}), "dense columns"}, {P({5, 0}), "dense rows only"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, kHorizontal, v[0], 68);
    Lines(out, kVertical, v[1], 21);
    return out;
  });
}

Item A3() {
  ItemSpec s{
      3,
      "diagonal stripes",
      Names({"orientation", "spacing"}),
      {P({kRising, 12})},
      {kContinue},
      {{{{0, kFalling}}, "direction"}, {{{1, 24}}, "spacing"}},
      {{P({kVertical, 12}), "vertical stripes"}, {P({kFalling, 6}), "dense, the other way"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, v[0], v[1], v[0] == kVertical ? 21 : 90);
    return out;
  });
}

Item A4() {
  // Groups of lines 4 pixels apart, a group every 24 pixels.
  ItemSpec s{
      4,
      "vertical lines in groups of three",
      Names({"orientation", "lines a group", "phase"}),
      {P({kVertical, 3, 0})},
      {kContinue},
      {{{{1, 2}}, "groups of two"}, {{{2, 12}}, "phase"}},
      {{P({kHorizontal, 3, 0}), "horizontal groups"}, {P({kVertical, 2, 6}), "pairs, shifted"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    for (int k = 0; k < v[1]; ++k)
      Lines(out, v[0], 24, (v[0] == kVertical ? 22 : 70) + v[2] + 4 * k);
    return out;
  });
}

Item A5() {
  // 0: both diagonals (a lattice of diamonds), 1: one diagonal only, 2: a square grid.
  ItemSpec s{5,
             "lattice of diamonds",
             Names({"families", "phase", "spacing"}),
             {P({0, 0, 16})},
             {kContinue},
             {{{{0, 1}}, "one family only"}, {{{1, 8}}, "phase"}},
             {{P({2, 0, 16}), "a square grid"}, {P({1, 4, 16}), "one family, shifted"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    if (v[0] == 2) {
      Lines(out, kHorizontal, v[2] * 3 / 4, 70 + v[1]);
      Lines(out, kVertical, v[2], 21 + v[1]);
      return out;
    }
    Lines(out, kRising, v[2], 100 + v[1]);
    if (v[0] == 0) Lines(out, kFalling, v[2], 0 + v[1]);
    return out;
  });
}

Item A6() {
  // Zig-zag lines of 45-degree strokes, 8 pixels a stroke; rows 12 pixels apart.
  ItemSpec s{
      6,
      "rows of zig-zag lines",
      Names({"amplitude", "phase", "orientation"}),
      {P({4, 0, kHorizontal})},
      {kContinue},
      {{{{1, 8}}, "phase"}, {{{2, kVertical}}, "orientation"}},
      {{P({0, 0, kHorizontal}), "straight lines"}, {P({4, 4, kHorizontal}), "a quarter off"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    const int a = v[0], phase = v[1];
    for (int centre = 20; centre <= 320; centre += 12) {
      Stroke z;
      for (int t = kLeft - 16 + phase; t <= kRight + 16; t += 4) {
        // The wave: offset +a, 0, -a, 0 at steps of 4 pixels (period 16).
        const int step = ((t - phase) / 4) % 4;
        const int offset = step == 0 ? a : step == 2 ? -a : 0;
        if (v[2] == kHorizontal)
          z.push_back({t, centre + 46 + offset});
        else
          z.push_back({centre + offset, t - 100});
      }
      out.push_back(z);
    }
    return out;
  });
}

Item A7() {
  // Rectangles round the panel's centre, every `spacing` pixels across (3/4 of it down, which
  // looks the same on the screen's tall pixels); 1: ellipses instead.
  ItemSpec s{7,
             "nested outlines round the centre",
             Names({"shape", "spacing"}),
             {P({0, 8})},
             {kContinue},
             {Mirrored(2), {{{0, 1}}, "ellipses"}},
             {{P({0, 12}), "wider spacing"}, {P({0, 8}, 0, 0, -61), "the patch above the cell"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    const int cx = 162, cy = 140;
    for (int k = 1; k <= 24; ++k) {
      const int hw = v[1] * k, hh = v[1] * k * 3 / 4;
      if (v[0] == 0) {
        out.push_back({{cx - hw, cy - hh},
                       {cx + hw, cy - hh},
                       {cx + hw, cy + hh},
                       {cx - hw, cy + hh},
                       {cx - hw, cy - hh}});
      } else {
        Stroke e;
        for (int i = 0; i <= 96; ++i) {
          const double a = 2 * std::numbers::pi * i / 96;
          e.push_back({static_cast<int>(std::lround(cx + hw * 1.2 * std::cos(a))),
                       static_cast<int>(std::lround(cy + hh * 1.2 * std::sin(a)))});
        }
        out.push_back(e);
      }
    }
    return out;
  });
}

Item A8() {
  // Vertical lines whose spacing grows by a pixel from each gap to the next, left to right;
  // 0: even spacing.
  ItemSpec s{8,
             "vertical lines spreading out to the right",
             Names({"growth"}),
             {P({1})},
             {kContinue},
             {Mirrored(1), Shifted(1, -100, 0, "the patch to the left")},
             {{P({0}), "even spacing"}, {P({0}, 0, -90, 0), "even spacing, half a gap off"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    int x = 20, gap = 3;
    while (x <= kRight) {
      out.push_back({{x, kTop}, {x, kBottom}});
      x += v[0] == 1 ? gap++ : 20;
    }
    return out;
  });
}

Item A9() {
  // Courses 10 pixels high; joints every `length` pixels, shifted by half a brick in every
  // other course when staggered.
  ItemSpec s{9,
             "brick wall",
             Names({"staggered", "parity", "brick length"}),
             {P({1, 0, 24})},
             {kContinue},
             {{{{1, 1}}, "joints in the wrong courses"}, {{{0, 0}}, "joints aligned"}},
             {{P({1, 0, 16}), "short bricks"}, {P({0, 1, 16}), "short bricks, aligned"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    Lines(out, kHorizontal, 10, 68);
    const int length = v[2];
    for (int course = 0; course * 10 + 58 <= kBottom; ++course) {
      const int top = 58 + course * 10, bottom = top + 10;
      const bool shifted = v[0] == 1 ? (course + v[1]) % 2 == 1 : v[1] == 1;
      for (int x = 19 - 10 * length + (shifted ? length / 2 : 0); x <= kRight; x += length) {
        if (x >= kLeft) out.push_back({{x, top + 1}, {x, bottom - 1}});
      }
    }
    return out;
  });
}

Item A10() {
  // Rows of waves (period `wave`), each row a quarter period further on than the row above
  // (`lean` +1), back (-1) or in step (0).
  ItemSpec s{10,
             "waves, each row a step on",
             Names({"lean", "wave length"}),
             {P({1, 32})},
             {kContinue},
             {{{{0, -1}}, "leaning the other way"}, {{{1, 20}}, "wave length"}},
             {{P({0, 32}), "rows in step"}, {P({-1, 44}), "long waves, leaning the other way"}}};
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
  // Rays from the panel's top-left corner (1: top-right), `step` degrees apart as seen.
  ItemSpec s{
      11,
      "rays fanning out from a corner",
      Names({"corner", "step"}),
      {P({0, 6})},
      {kContinue},
      {{{{0, 1}}, "from the other corner"}, {{{1, 10}}, "angle between rays"}},
      {{P({0, 6}, 0, -120, 0), "the patch to the left"}, {P({1, 4}), "other corner, dense"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    const double ox = v[0] == 0 ? 19 : 306, oy = 66;
    for (int deg = v[1]; deg < 90; deg += v[1]) {
      const double a = deg * std::numbers::pi / 180;
      const double dx = std::cos(a) * 400 * (v[0] == 0 ? 1 : -1), dy = std::sin(a) * 400 / 1.37;
      out.push_back(
          {{static_cast<int>(ox), static_cast<int>(oy)},
           {static_cast<int>(std::lround(ox + dx)), static_cast<int>(std::lround(oy + dy))}});
    }
    return out;
  });
}

Item A12() {
  // A grid of squares 24 x 18 pixels, hatched alternately; parity 2: all hatched alike.
  // Hatching 0: the two diagonals in turn; 1: horizontal and vertical in turn.
  ItemSpec s{12,
             "chequerboard of hatching",
             Names({"parity", "hatching", "square width"}),
             {P({0, 0, 24})},
             {kContinue},
             {{{{0, 1}}, "chequer the other way round"}, {{{1, 1}}, "hatching"}},
             {{P({2, 0, 24}), "all squares alike"}, {P({1, 0, 16}), "small squares, other way"}}};
  return MakeItem(s, [](const Values& v) {
    std::vector<Stroke> out;
    const int w = v[2], h = w * 3 / 4;
    Lines(out, kVertical, w, 19);
    Lines(out, kHorizontal, h, 66);
    for (int j = -1; 66 + j * h <= kBottom; ++j) {
      for (int i = -1; 19 + i * w <= kRight; ++i) {
        const int x0 = 19 + i * w, y0 = 66 + j * h;
        const int kind = v[0] == 2 ? 0 : (i + j + v[0] + 4) % 2;
        if (v[1] == 1) {
          // Horizontal or vertical hatching inside the square.
          if (kind == 0) {
            for (int y = y0 + 3; y < y0 + h - 1; y += 4)
              out.push_back({{x0 + 2, y}, {x0 + w - 2, y}});
          } else {
            for (int x = x0 + 4; x < x0 + w - 1; x += 5)
              out.push_back({{x, y0 + 2}, {x, y0 + h - 2}});
          }
          continue;
        }
        // Diagonal hatching, 45 degrees on the pixels, cut to the square's inside.
        for (int c = -h; c < w + h; c += 6) {
          // Endpoints of the line (x - x0) - (y - y0) = c or (x - x0) + (y - y0) = c + h inside.
          const int lo = 2, hx = w - 2, hy = h - 2;
          if (kind == 0) {  // falling: dx - dy = c
            const int startY = std::max(lo, lo - c), endY = std::min(hy, hx - c);
            if (startY < endY)
              out.push_back({{x0 + c + startY, y0 + startY}, {x0 + c + endY, y0 + endY}});
          } else {  // rising: dx + dy = c + h
            const int s = c + h;
            const int startY = std::max(lo, s - hx), endY = std::min(hy, s - lo);
            if (startY < endY)
              out.push_back({{x0 + s - startY, y0 + startY}, {x0 + s - endY, y0 + endY}});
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
