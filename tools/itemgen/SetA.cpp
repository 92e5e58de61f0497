// Set A: continuous patterns. One line pattern fills the whole panel and repeats across it; the
// answer cell is cut out of it, and the answer is the piece of the pattern that fills it, so
// that every line runs on across the cell's edges. The wrong options are pieces of the same
// pattern taken from the wrong place (shifted across, down or both), each far enough out of
// step in one of the pattern's repeats that its lines visibly fail to meet the panel's at the
// edges (Legibility.h); in the later items some are the pattern with one detail changed,
// taken from the right place. Difficulty rises with the pattern's parameters, with pieces
// shifted both ways and with the changed details.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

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

struct Pattern {
  int number;
  const char* title;
  std::vector<std::string> parameters;
  Values panel;                                               // the parameters
  std::vector<std::pair<int, int>> shifts;                    // where wrong pieces are taken from
  std::vector<std::pair<Values, std::string>> variants = {};  // one detail changed
  std::vector<Repeat> repeats = {};  // how the panel's pattern repeats (ItemModel::repeats)
};

std::string Where(int dx, int dy) {
  std::string text = "the piece ";
  if (dx != 0) text += std::to_string(-dx) + " pixels to the left";
  if (dx != 0 && dy != 0) text += " and ";
  if (dy != 0) text += std::to_string(-dy) + " pixels up";
  return text;
}

Item Make(const Pattern& p, const PatternArtist& artist) {
  ItemDesign d;
  d.number = p.number;
  d.title = p.title;
  d.attributes = p.parameters;
  d.kinds.assign(p.parameters.size(), AttributeKind::Pattern);
  d.attributes.insert(d.attributes.end(), {"mirrored", "shift x", "shift y"});
  d.kinds.insert(d.kinds.end(), 3, AttributeKind::Patch);
  Values panel = p.panel;
  panel.insert(panel.end(), {0, 0, 0});
  d.cells = {panel};
  d.rules = {{RuleKind::Continuation}};
  d.repeats = p.repeats;
  for (const auto& [dx, dy] : p.shifts) {
    Values v = panel;
    v[v.size() - 2] = dx;
    v[v.size() - 1] = dy;
    d.candidates.push_back({v, Where(dx, dy)});
  }
  for (const auto& [parameters, note] : p.variants) {
    Values v = parameters;
    v.insert(v.end(), {0, 0, 0});
    d.candidates.push_back({v, note});
  }
  return MakeItem(d, artist);
}

std::vector<std::pair<int, int>> Across(std::initializer_list<int> dxs) {
  std::vector<std::pair<int, int>> shifts;
  for (int dx : dxs) shifts.push_back({dx, 0});
  return shifts;
}

std::vector<std::pair<int, int>> Down(std::initializer_list<int> dys) {
  std::vector<std::pair<int, int>> shifts;
  for (int dy : dys) shifts.push_back({0, dy});
  return shifts;
}

std::vector<std::pair<int, int>> Both(std::initializer_list<int> dxs,
                                      std::initializer_list<int> dys) {
  std::vector<std::pair<int, int>> shifts;
  for (int dy : dys) {
    for (int dx : dxs) {
      if (dx != 0 || dy != 0) shifts.push_back({dx, dy});
    }
  }
  return shifts;
}

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

Item A1() {
  // Wrong pieces are a quarter to three quarters of a spacing off.
  constexpr int spacing = 38;
  return Make({1,
               "vertical lines",
               {"spacing"},
               {spacing},
               Across({-10, -14, -19, -24, -28}),
               {},
               {{Axis::Across, spacing}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                Lines(out, kVertical, v[0], 21);
                return out;
              });
}

Item A3() {
  // The lines keep 3 pixels and more from the answer cell's frame above and below it, and from
  // the panel's.
  constexpr int spacing = 24;
  return Make({3,
               "horizontal lines",
               {"spacing"},
               {spacing},
               Down({-6, -10, -12, -15, -18}),
               {},
               {{Axis::Down, spacing}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                Lines(out, kHorizontal, v[0], 79);
                return out;
              });
}

Item A2() {
  // A shift down moves the lines across as far: x + y is what a line keeps.
  constexpr int spacing = 32;
  return Make({2,
               "diagonal lines",
               {"spacing"},
               {spacing},
               Across({-8, -12, -16, -20, -24}),
               {},
               {{Axis::Across, spacing, 1}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                Lines(out, kRising, v[0], 90);
                return out;
              });
}

Item A6() {
  // The lines keep 3 pixels and more from the answer cell's frame and from the panel's.
  constexpr int across = 32, down = 20;
  return Make({6,
               "a grid of lines",
               {"column spacing", "row spacing"},
               {across, down},
               Both({0, -8, -12, -16, -20, -24}, {0, -4, -6, -10, -14}),
               {},
               {{Axis::Across, across}, {Axis::Down, down}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                Lines(out, kVertical, v[0], 22);
                Lines(out, kHorizontal, v[1], 72);
                return out;
              });
}

Item A4() {
  // Groups of lines 4 pixels apart, a group every 40 pixels, the answer cell's sides between
  // two groups.
  constexpr int spacing = 40;
  return Make({4,
               "vertical lines in groups of three",
               {"lines a group", "group spacing"},
               {3, spacing},
               Across({-10, -14, -20, -25, -30}),
               {},
               {{Axis::Across, spacing}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                for (int k = 0; k < v[0]; ++k) Lines(out, kVertical, v[1], 34 + 4 * k);
                return out;
              });
}

Item A5() {
  // Rows of zig-zags of 45-degree strokes; a stroke spans `step` pixels across.
  // The zig-zag repeats every four strokes across.
  constexpr int kStroke = 6, kRows = 18;
  return Make({5,
               "rows of zig-zag lines",
               {"stroke", "row spacing"},
               {kStroke, kRows},
               Both({0, -6, -9, -12, -15, -18}, {0, -6, -9, -12}),
               {},
               {{Axis::Across, 4 * kStroke}, {Axis::Down, kRows}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int a = v[0], rows = v[1];
                for (int centre = 40; centre <= 240; centre += rows) {
                  Stroke z;
                  for (int t = kLeft - 16; t <= kRight + 16; t += a) {
                    const int step = ((t - kLeft + 16) / a) % 4;
                    const int offset = step == 0 ? a : step == 2 ? -a : 0;
                    z.push_back({t, centre + offset});
                  }
                  out.push_back(z);
                }
                return out;
              });
}

Item A11() {
  // Courses `course` pixels high with a joint every `length` pixels; every other course moved on
  // by `stagger` pixels.
  // A course down is the next course's joints: moved on by the stagger.
  constexpr int kCourse = 10, kLength = 20, kStagger = 10;
  return Make({11,
               "a brick wall",
               {"course height", "brick length", "stagger"},
               {kCourse, kLength, kStagger},
               Both({0, -6, -10, -14}, {0, -3, -7, -10}),
               {{{kCourse, kLength, 0}, "the joints of all courses in line"},
                {{kCourse, kLength, 5}, "every other course moved on a quarter brick"}},
               {{Axis::Down, kCourse}, {Axis::Across, kLength, -kStagger, kCourse}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int course = v[0], length = v[1], stagger = v[2];
                // Joints every 10 pixels across the courses, 3 and more from the answer cell's
                // sides and from the panel's.
                Lines(out, kHorizontal, course, 73);
                for (int top = 73 - 3 * course, k = 0; top <= kBottom; top += course, ++k) {
                  const int x0 = 24 - 10 * length + (k % 2 == 1 ? stagger : 0);
                  for (int x = x0; x <= kRight; x += length) {
                    if (x >= kLeft) out.push_back({{x, top + 1}, {x, top + course - 1}});
                  }
                }
                return out;
              });
}

Item A7() {
  // Two families of diagonals (0: both, 1: the rising one only).
  constexpr int spacing = 24;
  return Make({7,
               "a lattice of diamonds",
               {"spacing", "families"},
               {spacing, 0},
               Both({0, -6, -9, -12, -15, -18}, {0, -3, -6, -9}),
               {{{spacing, 1}, "the falling lines missing"}},
               {{Axis::Across, spacing, 1}, {Axis::Across, spacing, -1}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                Lines(out, kRising, v[0], 100);
                if (v[1] == 0) Lines(out, kFalling, v[0], 4);
                return out;
              });
}

Item A8() {
  // Rows of waves, each row a quarter wave on from the row above (`lean` 1), back (-1), or in
  // step (0).
  // A row down is the next row: moved on a quarter wave. Rows closer than twice the floor of a
  // piece's step leave the wave's phase across to tell a piece's place.
  constexpr int wave = 32, rows = 11;
  return Make({8,
               "rows of waves, each row a step on",
               {"wave length", "row spacing", "lean"},
               {wave, rows, 1},
               Both({0, -8, -12, -16, -20, -24}, {0, -5, -11}),
               {{{wave, rows, -1}, "each row a step back"}, {{wave, rows, 0}, "the rows in step"}},
               {{Axis::Down, rows}, {Axis::Across, wave, -wave / 4, rows}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                const double length = v[0];
                int row = 0;
                for (int centre = 60; centre <= 230; centre += v[1], ++row) {
                  Stroke w;
                  for (int x = kLeft; x <= kRight; x += 2) {
                    const double phase =
                        2 * std::numbers::pi * (x - v[2] * row * length / 4) / length;
                    w.push_back({x, Round(centre + 3.2 * std::sin(phase))});
                  }
                  out.push_back(w);
                }
                return out;
              });
}

Item A12() {
  // Squares 32 x 24 pixels, each hatched one way or the other in a chequer (hatching 0: the two
  // diagonals, 1: across and down).
  // A square on, across or down, is hatched the other way.
  constexpr int width = 32, height = 24;
  return Make(
      {12,
       "a chequerboard of hatching",
       {"square width", "square height", "hatching"},
       {width, height, 0},
       Both({0, -8, -16, -24}, {0, -6, -12}),
       {{{width, height, 1}, "hatched across and down"}},
       {{Axis::Across, width}, {Axis::Down, height}, {Axis::Across, 2 * width, width, height}}},
      [](const Values& v) {
        std::vector<Stroke> out;
        const int w = v[0], h = v[1], lo = 3;
        Lines(out, kVertical, w, 22);
        Lines(out, kHorizontal, h, 69);
        for (int j = -4; 69 + j * h <= kBottom; ++j) {
          for (int i = -4; 22 + i * w <= kRight; ++i) {
            const int x0 = 22 + i * w, y0 = 69 + j * h;
            const int kind = (i + j + 8) % 2;
            const int hx = w - lo, hy = h - lo;
            if (v[2] == 1) {
              if (kind == 0) {
                for (int y = lo + 2; y < hy; y += 5)
                  out.push_back({{x0 + lo, y0 + y}, {x0 + hx, y0 + y}});
              } else {
                for (int x = lo + 2; x < hx; x += 5)
                  out.push_back({{x0 + x, y0 + lo}, {x0 + x, y0 + hy}});
              }
              continue;
            }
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

// A small figure drawn as lines round (x, y): 0 a cross, 1 a ring, 2 a box, 3 a diagonal cross.
void Motif(std::vector<Stroke>& out, int kind, int x, int y) {
  switch (kind) {
    case 0:
      out.push_back({{x - 5, y}, {x + 5, y}});
      out.push_back({{x, y - 4}, {x, y + 4}});
      break;
    case 1: {
      Stroke ring;
      for (int i = 0; i <= 16; ++i) {
        const double a = 2 * std::numbers::pi * i / 16;
        ring.push_back({Round(x + 5 * std::cos(a)), Round(y + 3.6 * std::sin(a))});
      }
      out.push_back(ring);
      break;
    }
    case 2:
      out.push_back(
          {{x - 4, y - 3}, {x + 4, y - 3}, {x + 4, y + 3}, {x - 4, y + 3}, {x - 4, y - 3}});
      break;
    default:
      out.push_back({{x - 4, y - 3}, {x + 4, y + 3}});
      out.push_back({{x - 4, y + 3}, {x + 4, y - 3}});
  }
}

Item A10() {
  // Motifs at the points of a grid 20 x 14 pixels, two kinds in a chequer.
  // A motif on, across or down, is of the other kind.
  constexpr int kAcross = 20, kDown = 15;
  return Make(
      {10,
       "crosses and rings in a chequer",
       {"across", "down", "first motif", "second motif"},
       {kAcross, kDown, 0, 1},
       Both({0, -10, -20, -30}, {0, -7, -15}),
       {{{kAcross, kDown, 0, 2}, "boxes in place of the rings"},
        {{kAcross, kDown, 3, 1}, "diagonal crosses in place of the upright ones"}},
       {{Axis::Across, kAcross}, {Axis::Down, kDown}, {Axis::Across, 2 * kAcross, kAcross, kDown}}},
      [](const Values& v) {
        std::vector<Stroke> out;
        const int across = v[0], down = v[1];
        // Rows of motifs clear of the panel's frame and of the answer cell's.
        for (int j = 0; 80 + j * down <= 208; ++j) {
          for (int i = -2; 28 + i * across <= kRight + 10; ++i) {
            Motif(out, (i + j + 4) % 2 == 0 ? v[2] : v[3], 28 + i * across, 80 + j * down);
          }
        }
        return out;
      });
}

Item A9() {
  // Rows of small triangles 16 pixels apart pointing right; every other row points left and is
  // moved on by half a step; the rows repeat every second row.
  constexpr int kStep = 16, kRows = 12;
  return Make({9,
               "rows of pointers, every other row turned back",
               {"step", "row spacing", "second rows"},
               {kStep, kRows, 1},
               Both({0, -4, -8, -12}, {0, -6, -12}),
               {{{kStep, kRows, 0}, "every row pointing right"},
                {{kStep, kRows, 2}, "the turned rows not moved on"}},
               {{Axis::Across, kStep}, {Axis::Down, 2 * kRows}}},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int step = v[0], rows = v[1];
                for (int k = 0, y = 46; y <= kBottom + 8; ++k, y += rows) {
                  const bool back = k % 2 == 1 && v[2] != 0;
                  const int shift = k % 2 == 1 && v[2] == 1 ? step / 2 : 0;
                  for (int x = 2 + shift; x <= kRight + 8; x += step) {
                    if (back) {
                      out.push_back({{x + 4, y - 3}, {x - 4, y}, {x + 4, y + 3}, {x + 4, y - 3}});
                    } else {
                      out.push_back({{x - 4, y - 3}, {x + 4, y}, {x - 4, y + 3}, {x - 4, y - 3}});
                    }
                  }
                }
                return out;
              });
}

}  // namespace

std::vector<Item> SetA() {
  std::vector<Item> items = {A1(), A2(), A3(), A4(),  A5(),  A6(),
                             A7(), A8(), A9(), A10(), A11(), A12()};
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
