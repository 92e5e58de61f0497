// Set A: continuous patterns. One line pattern fills the whole panel and repeats across it; the
// answer cell is cut out of it, and the answer is the piece of the pattern that fills it, so
// that every line runs on across the cell's edges. The wrong options differ from the answer in
// kind in the first items (another orientation or spacing of the lines, a line or a family of
// lines missing or added, another pattern), so that a child sees at a glance which piece
// belongs; the later items add pieces of the same pattern taken half a repeat out of step and
// pieces with one detail of the pattern changed. Difficulty rises with the pattern and with how
// alike the wrong pieces are to the answer.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

namespace {

// The pattern is drawn a little beyond the panel on every side and cut to it.
constexpr int kLeft = 10, kRight = 316, kTop = 56, kBottom = 226;
// The middle of the answer cell (six options), where a piece with a line missing or added has
// it.
constexpr int kHoleX = 233, kHoleY = 178;

enum Orientation { kHorizontal = 0, kVertical = 1, kRising = 2, kFalling = 3 };

// Straight lines of one family, `period` pixels apart, one of them through `phase`. `missing`
// leaves out the line nearest the middle of the answer cell; `added` adds one halfway between
// it and the next.
void Lines(std::vector<Stroke>& out, int orientation, int period, int phase, bool missing = false,
           bool added = false) {
  if (period <= 0) return;
  auto centre = [&](int o) {
    switch (o) {
      case kHorizontal:
        return kHoleY;
      case kVertical:
        return kHoleX;
      case kRising:
        return kHoleX + kHoleY;
      default:
        return kHoleX - kHoleY;
    }
  };
  const int mid = centre(orientation);
  auto nearest = [&](int c) {
    const int k = static_cast<int>(std::lround(static_cast<double>(mid - phase) / period));
    return c == phase + k * period;
  };
  auto line = [&](int c) {
    switch (orientation) {
      case kHorizontal:
        if (c >= kTop && c <= kBottom) out.push_back({{kLeft, c}, {kRight, c}});
        break;
      case kVertical:
        if (c >= kLeft && c <= kRight) out.push_back({{c, kTop}, {c, kBottom}});
        break;
      case kRising:  // x + y = c, up to the right
        if (c >= kLeft + kTop && c <= kRight + kBottom)
          out.push_back({{c - kBottom, kBottom}, {c - kTop, kTop}});
        break;
      default:  // x - y = c, down to the right
        if (c >= kLeft - kBottom && c <= kRight - kTop)
          out.push_back({{c + kTop, kTop}, {c + kBottom, kBottom}});
        break;
    }
  };
  for (int c = phase - period * 60; c <= 600; c += period) {
    if (missing && nearest(c)) continue;
    line(c);
    if (added && nearest(c)) line(c + period / 2);
  }
}

struct Pattern {
  int number;
  const char* title;
  std::vector<std::string> parameters;
  Values panel;                                               // the parameters
  std::vector<std::pair<int, int>> shifts;                    // where wrong pieces are taken from
  std::vector<std::pair<Values, std::string>> variants = {};  // another pattern or detail
  std::vector<Repeat> repeats = {};  // how the panel's pattern repeats (ItemModel::repeats)
  // How alike the wrong pieces are to the answer (ItemModel::pieceSubtlety), and how much the
  // pattern itself holds (ItemModel::texture).
  int subtlety = 0;
  int texture = 0;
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
  d.subtlety = p.subtlety;
  d.texture = p.texture;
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

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// One way a wrong piece may differ from the pattern: values set on some parameters, and what
// that looks like.
struct Change {
  std::vector<std::pair<int, int>> set;  // parameter index, value
  std::string note;
};
using Dimension = std::vector<Change>;  // ways that exclude each other

// Every combination of at most one change from each dimension, the pattern itself left out:
// the wrong pieces differ from the answer, and from one another, in one or two respects, so
// that no piece is the one all the others are made from.
std::vector<std::pair<Values, std::string>> Combined(const Values& panel,
                                                     const std::vector<Dimension>& dims) {
  std::vector<std::pair<Values, std::string>> out{{panel, ""}};
  for (const Dimension& dim : dims) {
    std::vector<std::pair<Values, std::string>> next = out;
    for (const auto& [values, note] : out) {
      for (const Change& change : dim) {
        Values v = values;
        for (const auto& [index, value] : change.set) v[static_cast<std::size_t>(index)] = value;
        next.push_back({v, note.empty() ? change.note : note + ", " + change.note});
      }
    }
    out = std::move(next);
  }
  out.erase(out.begin());
  return out;
}

// Values of a pattern of straight lines: orientation, spacing, a line missing, a line added;
// a second family of lines (orientation, spacing, or -1 for none).
std::vector<Stroke> LinePattern(const Values& v, int phase, int phase2) {
  std::vector<Stroke> out;
  Lines(out, v[0], v[1], phase, v[2] != 0, v[3] != 0);
  if (v.size() > 5 && v[4] >= 0) Lines(out, v[4], v[5], phase2);
  return out;
}

const std::vector<std::string> kLineParameters = {"orientation", "spacing", "missing", "added"};
const std::vector<std::string> kGridParameters = {"orientation", "spacing",      "missing",
                                                  "added",       "second lines", "second spacing"};

Item A1() {
  constexpr int spacing = 38;
  return Make({1,
               "upright lines",
               kLineParameters,
               {kVertical, spacing, 0, 0},
               {},
               Combined({kVertical, spacing, 0, 0},
                        {{{{{0, kHorizontal}}, "lines across"}, {{{0, kRising}}, "slanting lines"}},
                         {{{{1, spacing / 2}}, "twice as close"}},
                         {{{{2, 1}}, "a line missing"}, {{{3, 1}}, "a line added"}}}),
               {{Axis::Across, spacing}},
               0,
               0},
              [](const Values& v) { return LinePattern(v, 21, 0); });
}

Item A2() {
  constexpr int spacing = 24;
  return Make({2,
               "lines across",
               kLineParameters,
               {kHorizontal, spacing, 0, 0},
               {},
               Combined({kHorizontal, spacing, 0, 0},
                        {{{{{0, kVertical}}, "upright lines"}, {{{0, kRising}}, "slanting lines"}},
                         {{{{1, spacing / 2}}, "twice as close"},
                          {{{1, 2 * spacing}}, "twice as far apart"}},
                         {{{{2, 1}}, "a line missing"}, {{{3, 1}}, "a line added"}}}),
               {{Axis::Down, spacing}},
               0,
               0},
              [](const Values& v) { return LinePattern(v, 79, 0); });
}

Item A3() {
  // A shift down moves the lines across as far: x + y is what a line keeps.
  constexpr int spacing = 32;
  return Make(
      {3,
       "slanting lines",
       kGridParameters,
       {kRising, spacing, 0, 0, -1, 0},
       {},
       Combined({kRising, spacing, 0, 0, -1, 0},
                {{{{{0, kFalling}}, "slanting the other way"}, {{{0, kVertical}}, "upright lines"}},
                 {{{{1, spacing / 2}}, "twice as close"}},
                 {{{{2, 1}}, "a line missing"},
                  {{{4, kHorizontal}, {5, spacing}}, "crossed by lines across"}}}),
       {{Axis::Across, spacing, 1}},
       0,
       0},
      [](const Values& v) { return LinePattern(v, 90, 4); });
}

Item A4() {
  // The lines keep 3 pixels and more from the answer cell's frame and from the panel's.
  constexpr int across = 32, down = 20;
  return Make(
      {4,
       "a grid of lines",
       kGridParameters,
       {kVertical, across, 0, 0, kHorizontal, down},
       {},
       Combined({kVertical, across, 0, 0, kHorizontal, down},
                {{{{{4, -1}}, "the lines across missing"},
                  {{{4, kRising}, {5, across}}, "slanting lines in place of lines across"}},
                 {{{{1, across / 2}}, "upright lines twice as close"}},
                 {{{{2, 1}}, "an upright line missing"}, {{{3, 1}}, "an upright line added"}}}),
       {{Axis::Across, across}, {Axis::Down, down}},
       0,
       1},
      [](const Values& v) { return LinePattern(v, 22, 72); });
}

Item A5() {
  // Groups of lines 4 pixels apart, a group every 40 pixels, the answer cell's sides between
  // two groups. Values: lines a group, group spacing, orientation.
  constexpr int spacing = 40;
  return Make(
      {5,
       "upright lines in groups of three",
       {"lines a group", "group spacing", "orientation"},
       {3, spacing, kVertical},
       {},
       Combined({3, spacing, kVertical}, {{{{{0, 1}}, "single lines"}, {{{0, 2}}, "groups of two"}},
                                          {{{{2, kHorizontal}}, "lines across"}},
                                          {{{{1, spacing / 2}}, "groups twice as close"}}}),
       {{Axis::Across, spacing}},
       0,
       1},
      [](const Values& v) {
        std::vector<Stroke> out;
        // Each group centred on the same line, whatever its number of lines.
        for (int k = 0; k < v[0]; ++k) {
          Lines(out, v[2], v[1], (v[2] == kVertical ? 38 : 67) + 4 * k - 2 * (v[0] - 1));
        }
        return out;
      });
}

Item A6() {
  // Rows of zig-zags of 45-degree strokes; a stroke spans `step` pixels across. The zig-zag
  // repeats every four strokes across. Values: stroke, row spacing, height of a zig (in
  // strokes: 1 or 0 for straight lines).
  constexpr int kStroke = 6, kRows = 18;
  return Make({6,
               "rows of zig-zag lines",
               {"stroke", "row spacing", "height"},
               {kStroke, kRows, 1},
               {{-12, 0}},
               Combined({kStroke, kRows, 1},
                        {{{{{2, 0}}, "straight lines"}, {{{2, 2}}, "zig-zags twice as tall"}},
                         {{{{0, 2 * kStroke}}, "zig-zags twice as long"}},
                         {{{{1, 2 * kRows}}, "rows twice as far apart"}}}),
               {{Axis::Across, 4 * kStroke}, {Axis::Down, kRows}},
               1,
               1},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int a = v[0], rows = v[1], tall = v[2];
                for (int centre = 40; centre <= 240; centre += rows) {
                  Stroke z;
                  for (int t = kLeft - 16; t <= kRight + 16; t += a) {
                    const int step = ((t - kLeft + 16) / a) % 4;
                    const int offset = step == 0 ? a * tall : step == 2 ? -a * tall : 0;
                    z.push_back({t, centre + offset});
                  }
                  out.push_back(z);
                }
                return out;
              });
}

Item A7() {
  // Two families of diagonals (0: both, 1: the rising one only, 2: the falling one only).
  constexpr int spacing = 24;
  return Make({7,
               "a lattice of diamonds",
               {"spacing", "families"},
               {spacing, 0},
               {{-12, 0}, {0, -12}, {-6, -6}},
               Combined({spacing, 0}, {{{{{1, 1}}, "the falling lines missing"},
                                        {{{1, 2}}, "the rising lines missing"},
                                        {{{1, 3}}, "upright lines in place of the falling ones"}},
                                       {{{{0, spacing / 2}}, "diamonds half as big"}}}),
               {{Axis::Across, spacing, 1}, {Axis::Across, spacing, -1}},
               1,
               1},
              [](const Values& v) {
                std::vector<Stroke> out;
                if (v[1] != 2) Lines(out, kRising, v[0], 100);
                if (v[1] == 0 || v[1] == 2) Lines(out, kFalling, v[0], 4);
                if (v[1] == 3) Lines(out, kVertical, v[0], 22);
                return out;
              });
}

Item A8() {
  // Rows of waves, each row a quarter wave on from the row above (`lean` 1), back (-1), or in
  // step (0). A row down is the next row: moved on a quarter wave.
  constexpr int kWave = 32, kRows = 11;
  return Make({8,
               "rows of waves, each row a step on",
               {"wave length", "row spacing", "lean", "height"},
               {kWave, kRows, 1, 32},
               {{-16, 0}, {0, -5}, {-16, -5}},
               Combined({kWave, kRows, 1, 32},
                        {{{{{2, -1}}, "each row a step back"}, {{{2, 0}}, "the rows in step"}},
                         {{{{0, 2 * kWave}}, "waves twice as long"}},
                         {{{{1, 2 * kRows}}, "rows twice as far apart"}}}),
               {{Axis::Down, kRows}, {Axis::Across, kWave, -kWave / 4, kRows}},
               2,
               2},
              [](const Values& v) {
                std::vector<Stroke> out;
                const double wave = v[0];
                int row = 0;
                for (int centre = 60; centre <= 230; centre += v[1], ++row) {
                  Stroke w;
                  for (int x = kLeft; x <= kRight; x += 2) {
                    const double phase = 2 * std::numbers::pi * (x - v[2] * row * wave / 4) / wave;
                    w.push_back({x, Round(centre + v[3] / 10.0 * std::sin(phase))});
                  }
                  out.push_back(w);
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

Item A9() {
  // Rows of small triangles 16 pixels apart pointing right; every other row points left and is
  // moved on by half a step; the rows repeat every second row.
  constexpr int kStep = 16, kRows = 12;
  return Make({9,
               "rows of pointers, every other row turned back",
               {"step", "row spacing", "second rows"},
               {kStep, kRows, 1},
               {{-8, 0}, {0, -12}, {-8, -12}},
               Combined({kStep, kRows, 1}, {{{{{2, 0}}, "every row pointing right"},
                                             {{{2, 2}}, "the turned rows not moved on"}},
                                            {{{{0, 2 * kStep}}, "pointers twice as far apart"}},
                                            {{{{1, 2 * kRows}}, "rows twice as far apart"}}}),
               {{Axis::Across, kStep}, {Axis::Down, 2 * kRows}},
               2,
               2},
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

Item A10() {
  // Motifs at the points of a grid 20 x 15 pixels, two kinds in a chequer. A motif on, across
  // or down, is of the other kind: a piece taken a motif across has the kinds swapped.
  constexpr int kAcross = 20, kDown = 15;
  return Make(
      {10,
       "crosses and rings in a chequer",
       {"across", "down", "first motif", "second motif"},
       {kAcross, kDown, 0, 1},
       {{-20, 0}, {0, -15}, {-10, 0}, {-10, -7}},
       Combined({kAcross, kDown, 0, 1},
                {{{{{3, 2}}, "boxes in place of the rings"}, {{{3, 0}}, "crosses only"}},
                 {{{{2, 3}}, "diagonal crosses in place of the upright ones"}}}),
       {{Axis::Across, kAcross}, {Axis::Down, kDown}, {Axis::Across, 2 * kAcross, kAcross, kDown}},
       3,
       2},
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

Item A11() {
  // Courses `course` pixels high with a joint every `length` pixels; every other course moved on
  // by `stagger` pixels. A course down is the next course's joints: moved on by the stagger.
  constexpr int kCourse = 10, kLength = 20, kStagger = 10;
  return Make({11,
               "a brick wall",
               {"course height", "brick length", "stagger"},
               {kCourse, kLength, kStagger},
               {{-10, 0}, {0, -5}, {-10, -5}},
               Combined({kCourse, kLength, kStagger},
                        {{{{{2, 0}}, "the joints of all courses in line"},
                          {{{2, 5}}, "every other course moved on a quarter brick"}},
                         {{{{0, 2 * kCourse}}, "courses twice as high"}}}),
               {{Axis::Down, kCourse}, {Axis::Across, kLength, -kStagger, kCourse}},
               3,
               2},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int course = v[0], length = v[1], stagger = v[2];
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

Item A12() {
  // Squares 32 x 24 pixels, each hatched one way or the other in a chequer (hatching 0: the two
  // diagonals, 1: across and down, 2: every square the same way). A square on, across or down,
  // is hatched the other way: a piece taken a square across has the hatching swapped.
  constexpr int width = 32, height = 24;
  return Make(
      {12,
       "a chequerboard of hatching",
       {"square width", "square height", "hatching"},
       {width, height, 0},
       {{-32, 0}, {0, -24}, {-16, 0}, {-16, -12}},
       {{{width, height, 1}, "hatched across and down"},
        {{width, height, 2}, "every square hatched the same way"}},
       {{Axis::Across, width}, {Axis::Down, height}, {Axis::Across, 2 * width, width, height}},
       3,
       2},
      [](const Values& v) {
        std::vector<Stroke> out;
        const int w = v[0], h = v[1], lo = 3;
        Lines(out, kVertical, w, 22);
        Lines(out, kHorizontal, h, 69);
        for (int j = -4; 69 + j * h <= kBottom; ++j) {
          for (int i = -4; 22 + i * w <= kRight; ++i) {
            const int x0 = 22 + i * w, y0 = 69 + j * h;
            const int kind = v[2] == 2 ? 0 : (i + j + 8) % 2;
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

}  // namespace

std::vector<Item> SetA() {
  std::vector<Item> items = {A1(), A2(), A3(), A4(),  A5(),  A6(),
                             A7(), A8(), A9(), A10(), A11(), A12()};
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
