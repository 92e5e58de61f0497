// Set A: continuous patterns. One pattern fills the whole panel and repeats across it; the
// answer cell is cut out of it, and the answer is the piece of the pattern that fills it, so
// that every line and every figure runs on across the cell's edges. The set is the test's
// entry: its patterns are coarse, few lines or figures widely spaced, and the wrong options
// differ from the answer in kind (another orientation, figure or spacing, a line or a figure
// missing or added, zig-zags flattened, rows twice as far apart), each from the others as
// well, so that a child sees at a glance which piece belongs. Only the later items add pieces
// of the pattern itself taken half a repeat out of step, which show in the rows or figures
// that fail to run on across the edges. Difficulty rises with what the pattern holds and with
// how alike the wrong pieces are to the answer.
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

// The figures of the figure patterns, 15 pixels across and 11 down (about as tall as wide on
// the screen's tall pixels), drawn as lines round their centre.
enum MotifKind { kRing, kBox, kCross, kSaltire, kPointRight, kPointLeft, kPointUp };

void Motif(std::vector<Stroke>& out, int kind, int x, int y) {
  switch (kind) {
    case kRing: {
      Stroke ring;
      for (int i = 0; i <= 16; ++i) {
        const double a = 2 * std::numbers::pi * i / 16;
        ring.push_back({Round(x + 7 * std::cos(a)), Round(y + 5 * std::sin(a))});
      }
      out.push_back(ring);
      break;
    }
    case kBox:
      out.push_back(
          {{x - 6, y - 5}, {x + 6, y - 5}, {x + 6, y + 5}, {x - 6, y + 5}, {x - 6, y - 5}});
      break;
    case kCross:
      out.push_back({{x - 7, y}, {x + 7, y}});
      out.push_back({{x, y - 5}, {x, y + 5}});
      break;
    case kSaltire:
      out.push_back({{x - 6, y - 5}, {x + 6, y + 5}});
      out.push_back({{x - 6, y + 5}, {x + 6, y - 5}});
      break;
    case kPointRight:
      out.push_back({{x - 6, y - 5}, {x + 7, y}, {x - 6, y + 5}, {x - 6, y - 5}});
      break;
    case kPointLeft:
      out.push_back({{x + 6, y - 5}, {x - 7, y}, {x + 6, y + 5}, {x + 6, y - 5}});
      break;
    default:  // pointing up
      out.push_back({{x - 7, y + 5}, {x, y - 5}, {x + 7, y + 5}, {x - 7, y + 5}});
      break;
  }
}

// Rows of figures: values figure, spacing across, spacing of the rows, the figure of every
// other row (-1: all alike), a figure missing, a figure added. The figures stand at
// x = 34 + k * across, y = 163 + j * rows: the answer cell holds three of a row and two rows
// whole, and no figure is cut by its edges or by the panel's. A figure missing is the one in
// the middle of the cell's upper row; one added stands halfway between it and the next.
const std::vector<std::string> kFigureParameters = {"figure",        "across",  "rows",
                                                    "second figure", "missing", "added"};
constexpr int kFigureX = 34, kFigureY = 163, kFigureAcross = 40, kFigureRows = 30;

std::vector<Stroke> FigureRows(const Values& v) {
  std::vector<Stroke> out;
  const int across = v[1], rows = v[2];
  for (int j = -8; kFigureY + j * rows <= kBottom; ++j) {
    const int y = kFigureY + j * rows;
    if (y < kTop) continue;
    const int kind = v[3] >= 0 && (j % 2 + 2) % 2 == 1 ? v[3] : v[0];
    for (int k = -8; kFigureX + k * across <= kRight; ++k) {
      const int x = kFigureX + k * across;
      if (x < kLeft) continue;
      const bool middle = j == 0 && x == kHoleX + 1;
      if (middle && v[4] != 0) continue;
      Motif(out, kind, x, y);
      if (middle && v[5] != 0) Motif(out, kind, x + across / 2, y);
    }
  }
  return out;
}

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
                         {{{{1, spacing / 2}}, "twice as close"}},
                         {{{{2, 1}}, "a line missing"}}}),
               {{Axis::Down, spacing}},
               0,
               0},
              [](const Values& v) { return LinePattern(v, 79, 0); });
}

Item A3() {
  // A shift down moves the lines across as far: x + y is what a line keeps. The lines are far
  // enough apart that twice as close is plain at a glance.
  constexpr int spacing = 44;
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
                  {{{4, kHorizontal}, {5, 30}}, "crossed by lines across"}}}),
       {{Axis::Across, spacing, 1}},
       0,
       0},
      [](const Values& v) { return LinePattern(v, 90, 12); });
}

Item A4() {
  // Squares 40 pixels across and 30 down (about square on the screen); the lines keep 3 pixels
  // and more from the answer cell's frame and from the panel's.
  constexpr int across = 40, down = 30;
  return Make({4,
               "a grid of large squares",
               kGridParameters,
               {kVertical, across, 0, 0, kHorizontal, down},
               {},
               Combined({kVertical, across, 0, 0, kHorizontal, down},
                        {{{{{4, -1}}, "the lines across missing"},
                          {{{0, kHorizontal}, {1, down}, {4, -1}}, "the upright lines missing"},
                          {{{4, kRising}, {5, across}}, "slanting lines in place of lines across"}},
                         {{{{1, across / 2}, {5, down / 2}}, "squares half as big"}},
                         {{{{3, 1}}, "an upright line added"}}}),
               {{Axis::Across, across}, {Axis::Down, down}},
               0,
               1},
              [](const Values& v) { return LinePattern(v, 22, 72); });
}

Item A5() {
  return Make({5,
               "rows of rings",
               kFigureParameters,
               {kRing, kFigureAcross, kFigureRows, -1, 0, 0},
               {},
               Combined({kRing, kFigureAcross, kFigureRows, -1, 0, 0},
                        {{{{{0, kBox}}, "boxes in place of the rings"},
                          {{{0, kCross}}, "crosses in place of the rings"}},
                         {{{{1, kFigureAcross / 2}}, "twice as close"}},
                         {{{{4, 1}}, "a ring missing"}, {{{5, 1}}, "a ring added"}},
                         {{{{2, 2 * kFigureRows}}, "rows twice as far apart"}}}),
               {{Axis::Across, kFigureAcross}, {Axis::Down, kFigureRows}},
               0,
               1},
              FigureRows);
}

Item A6() {
  return Make({6,
               "rows of triangles pointing right",
               kFigureParameters,
               {kPointRight, kFigureAcross, kFigureRows, -1, 0, 0},
               {},
               Combined({kPointRight, kFigureAcross, kFigureRows, -1, 0, 0},
                        {{{{{0, kPointLeft}}, "pointing left"},
                          {{{0, kPointUp}}, "pointing up"},
                          {{{0, kRing}}, "rings in place of the triangles"}},
                         {{{{1, kFigureAcross / 2}}, "twice as close"}},
                         {{{{4, 1}}, "a triangle missing"}},
                         {{{{2, 2 * kFigureRows}}, "rows twice as far apart"}}}),
               {{Axis::Across, kFigureAcross}, {Axis::Down, kFigureRows}},
               0,
               1},
              FigureRows);
}

Item A7() {
  // Rows of rings and rows of crosses in turn. A piece a row up has them the other way round:
  // crosses run on from the rings beside the cell.
  return Make({7,
               "rows of rings and rows of crosses in turn",
               kFigureParameters,
               {kRing, kFigureAcross, kFigureRows, kCross, 0, 0},
               {{0, -kFigureRows}},
               Combined({kRing, kFigureAcross, kFigureRows, kCross, 0, 0},
                        {{{{{3, -1}}, "rings only"},
                          {{{0, kCross}}, "crosses only"},
                          {{{0, kBox}}, "boxes in place of the rings"}},
                         {{{{1, kFigureAcross / 2}}, "twice as close"}},
                         {{{{4, 1}}, "a ring missing"}}}),
               {{Axis::Across, kFigureAcross}, {Axis::Down, 2 * kFigureRows}},
               1,
               2},
              FigureRows);
}

Item A8() {
  // Rows of zig-zags 30 pixels apart: strokes of `half` pixels across rising and falling by
  // twice `height`. Values: height, half a zig, row spacing, upright (1: columns of zig-zags).
  constexpr int kHeight = 6, kHalf = 12, kRows = 30;
  return Make(
      {8,
       "rows of zig-zag lines",
       {"height", "half a zig", "row spacing", "upright"},
       {kHeight, kHalf, kRows, 0},
       {},
       Combined({kHeight, kHalf, kRows, 0},
                {{{{{0, 0}}, "straight lines"}, {{{0, 2 * kHeight}}, "zig-zags twice as tall"}},
                 {{{{1, 2 * kHalf}}, "zig-zags twice as long"}},
                 {{{{2, 2 * kRows}}, "rows twice as far apart"}},
                 {{{{3, 1}}, "upright zig-zags"}}}),
       {{Axis::Across, 2 * kHalf}, {Axis::Down, kRows}},
       0,
       1},
      [](const Values& v) {
        std::vector<Stroke> out;
        const int height = v[0], half = v[1], rows = v[2];
        if (v[3] == 0) {
          for (int centre = kFigureY - 4 * rows; centre <= kBottom; centre += rows) {
            if (centre < kTop) continue;
            Stroke z;
            for (int k = -2; 13 + k * half <= kRight + half; ++k) {
              z.push_back({13 + k * half, centre + ((k % 2 + 2) % 2 == 0 ? -height : height)});
            }
            out.push_back(z);
          }
        } else {
          for (int centre = kFigureX - 4 * kFigureAcross; centre <= kRight;
               centre += kFigureAcross) {
            if (centre < kLeft) continue;
            Stroke z;
            for (int k = -2; 60 + k * half <= kBottom + half; ++k) {
              z.push_back({centre + ((k % 2 + 2) % 2 == 0 ? -height : height), 60 + k * half});
            }
            out.push_back(z);
          }
        }
        return out;
      });
}

Item A9() {
  // Two families of diagonals 48 apart (families 0: both, 1: the rising one only, 2: the
  // falling one only, 3: upright lines in place of the falling ones, 4: lines across in place
  // of the rising ones).
  constexpr int spacing = 48;
  return Make({9,
               "a lattice of large diamonds",
               {"spacing", "families"},
               {spacing, 0},
               {},
               Combined({spacing, 0}, {{{{{1, 1}}, "the falling lines missing"},
                                        {{{1, 2}}, "the rising lines missing"},
                                        {{{1, 3}}, "upright lines in place of the falling ones"},
                                        {{{1, 4}}, "lines across in place of the rising ones"}},
                                       {{{{0, spacing / 2}}, "diamonds half as big"}}}),
               {{Axis::Across, spacing, 1}, {Axis::Across, spacing, -1}},
               0,
               1},
              [](const Values& v) {
                std::vector<Stroke> out;
                if (v[1] == 0 || v[1] == 1 || v[1] == 3) Lines(out, kRising, v[0], 100);
                if (v[1] == 0 || v[1] == 2 || v[1] == 4) Lines(out, kFalling, v[0], 4);
                if (v[1] == 3) Lines(out, kVertical, v[0], 26);
                if (v[1] == 4) Lines(out, kHorizontal, v[0], 76);
                return out;
              });
}

Item A10() {
  // Rows of triangles 38 pixels apart pointing right; every other row points left and is moved
  // on by half a step (second rows 1; 0: pointing right as well, 3: pointing up); the rows
  // repeat every second row. A piece a row up has the rows pointing the other way.
  constexpr int kStep = 38, kRows = 28;
  return Make({10,
               "rows of triangles, every other row turned back",
               {"step", "row spacing", "second rows"},
               {kStep, kRows, 1},
               {{0, -kRows}},
               Combined({kStep, kRows, 1}, {{{{{2, 0}}, "every row pointing right"},
                                             {{{2, 3}}, "every other row pointing up"}},
                                            {{{{0, 2 * kStep}}, "triangles twice as far apart"}},
                                            {{{{1, 2 * kRows}}, "rows twice as far apart"}}}),
               {{Axis::Across, kStep}, {Axis::Down, 2 * kRows}},
               1,
               2},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int step = v[0], rows = v[1];
                for (int k = -6; 81 + k * rows <= kBottom; ++k) {
                  const int y = 81 + k * rows;
                  if (y < kTop) continue;
                  const bool turned = (k % 2 + 2) % 2 == 1 && v[2] != 0;
                  const int kind = !turned ? kPointRight : v[2] == 3 ? kPointUp : kPointLeft;
                  for (int x = 6 + (turned ? step / 2 : 0); x <= kRight + 8; x += step) {
                    Motif(out, kind, x, y);
                  }
                }
                return out;
              });
}

Item A11() {
  // Courses `course` pixels high with a joint every `length` pixels; every other course moved on
  // by `stagger` pixels. A course down is the next course's joints: moved on by the stagger.
  constexpr int kCourse = 20, kLength = 40, kStagger = 20;
  return Make(
      {11,
       "a wall of large bricks",
       {"course height", "brick length", "stagger"},
       {kCourse, kLength, kStagger},
       {{-kLength / 2, 0}},
       Combined({kCourse, kLength, kStagger}, {{{{{2, 0}}, "the joints of all courses in line"}},
                                               {{{{0, 2 * kCourse}}, "courses twice as high"}},
                                               {{{{1, 2 * kLength}}, "bricks twice as long"}}}),
       {{Axis::Down, kCourse}, {Axis::Across, kLength, -kStagger, kCourse}},
       1,
       2},
      [](const Values& v) {
        std::vector<Stroke> out;
        const int course = v[0], length = v[1], stagger = v[2];
        Lines(out, kHorizontal, course, 153);
        for (int top = 153 - 6 * course, k = 0; top <= kBottom; top += course, ++k) {
          const int x0 = 183 - 6 * length + (k % 2 == 1 ? stagger : 0);
          for (int x = x0; x <= kRight; x += length) {
            if (x >= kLeft) out.push_back({{x, top + 1}, {x, top + course - 1}});
          }
        }
        return out;
      });
}

Item A12() {
  // Rows of waves 20 pixels apart, each row a quarter wave on from the row above (`lean` 1),
  // back (-1), or in step (0): the crests run in slanting lines. A row down is the next row:
  // moved on a quarter wave. A piece half a wave across has its crests where the troughs
  // should be.
  constexpr int kWave = 48, kRows = 20;
  return Make({12,
               "rows of waves, each row a step on",
               {"wave length", "row spacing", "lean", "height"},
               {kWave, kRows, 1, 50},
               {{-kWave / 2, 0}},
               Combined({kWave, kRows, 1, 50},
                        {{{{{2, -1}}, "each row a step back"}, {{{2, 0}}, "the rows in step"}},
                         {{{{0, 2 * kWave}}, "waves twice as long"}},
                         {{{{1, 2 * kRows}}, "rows twice as far apart"}}}),
               {{Axis::Down, kRows}, {Axis::Across, kWave, -kWave / 4, kRows}},
               2,
               2},
              [](const Values& v) {
                std::vector<Stroke> out;
                const int wave = v[0];
                int row = 0;
                for (int centre = 58; centre <= 236; centre += v[1], ++row) {
                  // Rows that would reach the panel's frame are left out: a crest along it
                  // would merge with it (the repeats are checked clear of the frame).
                  if (centre - 8 < kPatternPanel.y1 || centre + 8 > kPatternPanel.y2) continue;
                  Stroke w;
                  for (int x = kLeft; x <= kRight; x += 2) {
                    // The phase in whole pixels of the wave, so that a shift by whole waves
                    // draws the very same points.
                    const int t = ((x - v[2] * row * wave / 4) % wave + wave) % wave;
                    const double phase = 2 * std::numbers::pi * t / wave;
                    w.push_back({x, Round(centre + v[3] / 10.0 * std::sin(phase))});
                  }
                  out.push_back(w);
                }
                return out;
              });
}

}  // namespace

std::vector<Item> SetA() {
  std::vector<Item> items = {A1(), A2(), A3(), A4(),  A5(),  A6(),
                             A7(), A8(), A9(), A10(), A11(), A12()};
  // How hard each looks (ItemModel::looks), as the confirmation panel rated them; for items 2
  // (lines across, wrong pieces now of another kind or spacing only) and 11 (bricks, no
  // quarter stagger), remade since, as designed on the same scale.
  SetLooks(items, {1.5, 1.5, 2.25, 2.0, 1.0, 1.0, 1.0, 2.0, 1.25, 1.25, 3.0, 3.75});
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
