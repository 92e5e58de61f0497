/*
 * Turns an ItemDesign into a finished Item by drawing the matrix, choosing the options and
 * recording the figures the difficulty is computed from. The two MakeItem overloads draw the
 * matrix from cells or from one continuous pattern, then both hand over to ChooseAndDraw, which
 * needs the finished matrix because the choice of options and the crowding are worked out from its
 * pixels. UseChoice is the last step and can be called again later, since the item keeps its
 * alternatives and its option drawer.
 */
#include "tools/itemgen/Build.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "platform/DisplayState.h"
#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Difficulty.h"
#include "tools/itemgen/Lcg.h"
#include "tools/itemgen/Raster.h"

namespace peklar::itemgen {

namespace {

// The artist gets the values without the trailing mirror and shift, so `values` must hold at least
// kPatchExtras entries: {5, 2, 0, 0, 0} becomes {5, 2}.
Values PanelParameters(const Values& values) {
  return Values(values.begin(), values.end() - kPatchExtras);
}

bool InRect(const Rect& r, const Point& p) {
  return r.Contains(p.x, p.y);
}

// Rect bounds are inclusive, so moving each edge by one pixel drops a one-pixel outline: columns
// 10..19 become 11..18.
Rect Inside(const Rect& r) {
  return {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

ItemModel ModelOf(const ItemDesign& design, int grid) {
  ItemModel m;
  m.number = design.number;
  m.layout = design.number < 25 ? Layout::Six : Layout::Eight;
  m.grid = grid;
  m.attributes = design.attributes;
  m.kinds = design.kinds;
  // Kinds left out at the end of the design count as Other, and surplus ones are dropped, so that
  // kinds and attributes share one index.
  m.kinds.resize(m.attributes.size(), AttributeKind::Other);
  m.cells = design.cells;
  m.rules = design.rules;
  m.title = design.title;
  m.overlap = design.overlap;
  m.repeats = design.repeats;
  m.pieceSubtlety = design.subtlety;
  m.texture = design.texture;
  return m;
}

// How much the shown cells hold: separate figures per grid cell (inside its outline), or the
// share of a pattern panel in ink. Ink within kFigureReach pixels is one figure: the dashes of
// a dashed outline, a doubled outline, a figure and what it holds.
constexpr int kFigureReach = 4;
struct Load {
  double figures = 0, ink = 0;
};

// Measures the drawn screen rather than the strokes, so overlapping lines count once. A pattern
// yields only an ink share; a grid yields the averages of its shown cells.
Load Crowding(const ItemModel& m, const Picture& matrix) {
  const Bitmap screen = Rasterize(matrix, kScreenWidth, kScreenHeight);
  if (m.grid == 1) {
    const Rect panel = Inside(kPatternPanel);
    const Rect hole = Shape(m.layout).answerCell;
    int ink = 0, area = 0;
    for (int y = panel.y1; y <= panel.y2; ++y) {
      for (int x = panel.x1; x <= panel.x2; ++x) {
        // The answer cell is blank in the matrix; counting its pixels in the area would dilute the
        // ink share.
        if (hole.Contains(x, y)) continue;
        ++area;
        ink += screen.At(x, y);
      }
    }
    return {0, static_cast<double>(ink) / area};
  }
  Load load;
  int cells = 0;
  for (int r = 0; r < m.grid; ++r) {
    for (int c = 0; c < m.grid; ++c) {
      // The last cell is the missing one, so the averages below divide by 3 for a 2 x 2 grid and
      // by 8 for a 3 x 3 one.
      if (r == m.grid - 1 && c == m.grid - 1) continue;
      const Rect inside = Inside(MatrixCell(m.layout, r, c));
      load.figures += Pieces(screen, inside, kFigureReach);
      load.ink +=
          static_cast<double>(Crop(screen, inside).Count()) / (inside.Width() * inside.Height());
      ++cells;
    }
  }
  load.figures /= cells;
  load.ink /= cells;
  return load;
}

// Chooses the options of a model whose matrix is drawn, and draws them.
void ChooseAndDraw(Item& item, const std::vector<Candidate>& candidates, const OptionDrawer& draw) {
  ItemModel& m = item.model;
  const MatrixPixels matrix = MatrixPixelsOf(m, item.matrix.strokes);
  const std::vector<Candidate> pool =
      candidates.empty() ? CombinationsOfShownValues(m) : candidates;
  item.alternatives = ChooseOptions(m, matrix, pool, draw, AnswerPosition(m.number));
  // Has to be set before UseChoice below, which draws the options through it.
  item.drawOption = draw;
  if (m.grid == 1) {
    for (std::size_t a = 0; a < m.attributes.size(); ++a) {
      const AttributeKind kind = KindOf(m, static_cast<int>(a));
      // A pattern has a single cell, which holds the answer's values. An attribute varies when at
      // least one candidate in the pool differs from it there, so each shift attribute is counted
      // once however many candidates use it.
      const bool varies = std::any_of(pool.begin(), pool.end(), [&](const Candidate& c) {
        return c.values[a] != m.cells.front()[a];
      });
      if (varies && kind == AttributeKind::Patch) ++m.pieceShifts;
      if (varies && kind == AttributeKind::Pattern) m.pieceVariants = true;
    }
  }
  // Crowding and ink must be in the model before UseChoice, because DesignedDifficulty reads both.
  const Load load = Crowding(m, item.matrix);
  m.crowding = load.figures;
  m.ink = load.ink;
  m.distractors = std::to_string(pool.size()) + " candidates";
  UseChoice(item, 0);
}

}  // namespace

// An index out of range makes at() throw before anything in the item has changed. Otherwise the
// options, notes, answer, problems and pictures are all replaced together, so they describe the
// same choice.
void UseChoice(Item& item, std::size_t alternative) {
  const OptionChoice& choice = item.alternatives.at(alternative);
  item.inUse = alternative;
  ItemModel& m = item.model;
  m.options = choice.options;
  m.optionNotes = choice.notes;
  m.answer = choice.answer;
  item.problems = choice.problems;
  item.options.clear();
  for (const Values& v : m.options) item.options.push_back(item.drawOption(v));
  m.difficulty = DesignedDifficulty(m);
}

void SetLooks(std::vector<Item>& items, const std::vector<double>& looks) {
  // The sizes are compared first, so a mismatch throws with no item altered.
  if (looks.size() != items.size()) throw std::logic_error("a look for every item of the set");
  for (std::size_t i = 0; i < items.size(); ++i) items[i].model.looks = looks[i];
}

int AnswerPosition(int item) {
  // Each layout's items take the positions in blocks that hold every position once, each block
  // in its own shuffled order.
  const bool six = item < 25;
  const std::size_t n = six ? 6 : 8;
  // Zero-based place within the layout's own items, which start at 1 and at 25; `item` must be at
  // least 1.
  const auto index = static_cast<std::size_t>(six ? item - 1 : item - 25);
  // The seed depends only on the block and the layout, so every item of a block rebuilds the same
  // shuffle and takes its own entry. Item 8 has index 7, hence seed 1001 and entry 1; item 33 has
  // index 8, hence seed 1101 and entry 0. The added 100 keeps the two layouts' seeds apart.
  Lcg rng(static_cast<std::uint32_t>(1000 + index / n + (six ? 0 : 100)));
  std::vector<int> block(n);
  std::iota(block.begin(), block.end(), 1);
  Shuffle(block, rng);
  return block[index % n];
}

Picture CellOutline(int width, int height) {
  Picture p;
  p.Add({{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}});
  return p;
}

// Cuts out the pattern under the answer cell moved by (dx, dy). The strokes are clipped to the
// panel first, so a source reaching past the panel's edge shows nothing there.
Picture PatternPatch(const PatternArtist& artist, const Values& values, Layout layout) {
  const Rect hole = Shape(layout).answerCell;
  const std::size_t n = values.size();
  const bool mirrored = values[n - 3] != 0;
  const int dx = values[n - 2], dy = values[n - 1];
  const Rect panel = Inside(kPatternPanel);
  const Rect source{hole.x1 + dx, hole.y1 + dy, hole.x2 + dx, hole.y2 + dy};
  const std::vector<Stroke> inPanel = PiecesInside(
      artist(PanelParameters(values)), [&](const Point& p) { return InRect(panel, p); });
  const std::vector<Stroke> patch =
      PiecesInside(inPanel, [&](const Point& p) { return InRect(source, p); });
  Picture picture;
  for (Stroke s : patch) {
    for (Point& p : s) {
      p.x -= source.x1;
      p.y -= source.y1;
      // Mirroring works on box-local x, so it must follow the subtraction above: in a box 40 wide,
      // x = 3 becomes 36.
      if (mirrored) p.x = hole.Width() - 1 - p.x;
    }
    picture.Add(s);
  }
  return picture;
}

Item MakeItem(const ItemDesign& design, const CellArtist& artist) {
  Item item;
  item.model = ModelOf(design, design.number < 25 ? 2 : 3);
  const ItemModel& model = item.model;
  const LayoutShape& shape = Shape(model.layout);
  const int w = shape.cellWidth, h = shape.cellHeight;
  // Captures by value, since the item keeps this drawer after the function has returned.
  auto cellPicture = [artist, w, h](const Values& v) {
    Picture p = CellOutline(w, h);
    p.Add(artist(v, w, h));
    return p;
  };
  const int g = model.grid;
  for (int r = 0; r < g; ++r) {
    for (int c = 0; c < g; ++c) {
      const Rect cell = MatrixCell(model.layout, r, c);
      // Cells are stored row by row, so `design.cells` needs g * g entries; in a 2 x 2 grid, row
      // 1, column 0 is entry 2.
      const Picture placed = Translated(
          cellPicture(model.cells[static_cast<std::size_t>(r * g + c)]), cell.x1, cell.y1);
      item.completed.Add(placed);
      // The missing cell goes into the completed picture only; the matrix lacks even its outline.
      if (r == g - 1 && c == g - 1) continue;
      item.matrix.Add(placed);
    }
  }
  ChooseAndDraw(item, design.candidates, cellPicture);
  return item;
}

Item MakeItem(const ItemDesign& design, const PatternArtist& artist) {
  Item item;
  item.model = ModelOf(design, 1);
  const ItemModel& model = item.model;
  const Rect hole = Shape(model.layout).answerCell;
  const Rect panel = Inside(kPatternPanel);
  const std::vector<Stroke> inPanel =
      PiecesInside(artist(PanelParameters(model.cells.front())),
                   [&](const Point& p) { return InRect(panel, p); });
  // The outline has to be the matrix's first stroke, because the uncut picture takes it from the
  // front below.
  item.matrix.Add({{kPatternPanel.x1, kPatternPanel.y1},
                   {kPatternPanel.x2, kPatternPanel.y1},
                   {kPatternPanel.x2, kPatternPanel.y2},
                   {kPatternPanel.x1, kPatternPanel.y2},
                   {kPatternPanel.x1, kPatternPanel.y1}});
  for (const Stroke& s : PiecesInside(inPanel, [&](const Point& p) { return !InRect(hole, p); })) {
    item.matrix.Add(s);
  }
  item.uncut.Add(item.matrix.strokes.front());  // the panel's outline
  for (const Stroke& s : inPanel) item.uncut.Add(s);
  item.completed = item.matrix;
  // The gap is filled through the same function that draws the options, so the completed picture
  // shows the answer's own patch, including its mirror and shift values.
  item.completed.Add(
      Translated(PatternPatch(artist, model.cells.front(), model.layout), hole.x1, hole.y1));
  // A copy, so that the drawer kept in the item holds no reference to this function's local model.
  const Layout layout = model.layout;
  ChooseAndDraw(item, design.candidates,
                [artist, layout](const Values& v) { return PatternPatch(artist, v, layout); });
  return item;
}

}  // namespace peklar::itemgen
