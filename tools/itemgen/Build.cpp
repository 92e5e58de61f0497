#include "tools/itemgen/Build.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace peklar::itemgen {

namespace {

// A small deterministic generator: the same bank every time, on every platform.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

template <class T>
void Shuffle(std::vector<T>& v, Lcg& rng) {
  for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng.Below(static_cast<int>(i))]);
}

Values PanelParameters(const Values& values) {
  return Values(values.begin(), values.end() - kPatchExtras);
}

bool InRect(const Rect& r, const Point& p) {
  return r.Contains(p.x, p.y);
}

Rect Inside(const Rect& r) {
  return {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

}  // namespace

Design FactorialDesign(int item, const Values& answer, const std::vector<Factor>& factors,
                       const std::vector<std::pair<Values, std::string>>& extras,
                       int answerPosition) {
  std::vector<std::pair<Values, std::string>> wrongs;
  for (unsigned mask = 1; mask < (1u << factors.size()); ++mask) {
    Values v = answer;
    std::string note;
    for (std::size_t f = 0; f < factors.size(); ++f) {
      if ((mask & (1u << f)) == 0) continue;
      for (const auto& [attribute, value] : factors[f].changes) v[attribute] = value;
      note += (note.empty() ? "" : ", ") + factors[f].wrong;
    }
    wrongs.push_back({v, note});
  }
  wrongs.insert(wrongs.end(), extras.begin(), extras.end());
  Lcg rng(static_cast<std::uint32_t>(item));
  Shuffle(wrongs, rng);
  Design design;
  for (auto& [values, note] : wrongs) {
    if (static_cast<int>(design.options.size()) == answerPosition - 1) {
      design.options.push_back(answer);
      design.notes.push_back("answer");
    }
    design.options.push_back(values);
    design.notes.push_back(note);
  }
  if (static_cast<int>(design.options.size()) == answerPosition - 1) {
    design.options.push_back(answer);
    design.notes.push_back("answer");
  }
  return design;
}

int AnswerPosition(int item) {
  // Each layout's items take the positions in blocks that hold every position once, each block
  // in its own shuffled order.
  const bool six = item < 25;
  const int n = six ? 6 : 8;
  const int index = six ? item - 1 : item - 25;
  Lcg rng(static_cast<std::uint32_t>(1000 + index / n + (six ? 0 : 100)));
  std::vector<int> block(n);
  for (int k = 0; k < n; ++k) block[k] = k + 1;
  Shuffle(block, rng);
  return block[index % n];
}

Picture CellOutline(int width, int height) {
  Picture p;
  p.Add({{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}});
  return p;
}

Item MakeGridItem(ItemModel model, const CellArtist& artist) {
  const LayoutShape& shape = Shape(model.layout);
  const int w = shape.cellWidth, h = shape.cellHeight;
  auto cellPicture = [&](const Values& v) {
    Picture p = CellOutline(w, h);
    p.Add(artist(v, w, h));
    return p;
  };
  Item item;
  const int g = model.grid;
  for (int r = 0; r < g; ++r) {
    for (int c = 0; c < g; ++c) {
      const Rect cell = MatrixCell(model.layout, r, c);
      const Picture placed = Translated(cellPicture(model.cells[r * g + c]), cell.x1, cell.y1);
      item.completed.Add(placed);
      if (r == g - 1 && c == g - 1) continue;
      item.matrix.Add(placed);
    }
  }
  for (const Values& v : model.options) item.options.push_back(cellPicture(v));
  item.model = std::move(model);
  return item;
}

Picture PatternPatch(const PatternArtist& artist, const Values& values, Layout layout) {
  const Rect hole = Shape(layout).answerCell;
  const int n = static_cast<int>(values.size());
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
      if (mirrored) p.x = hole.Width() - 1 - p.x;
    }
    picture.Add(s);
  }
  return picture;
}

Item MakePatternItem(ItemModel model, const PatternArtist& artist) {
  if (model.grid != 1) throw std::logic_error("a pattern item has one panel");
  const Rect hole = Shape(model.layout).answerCell;
  const Rect panel = Inside(kPatternPanel);
  Item item;
  const std::vector<Stroke> inPanel =
      PiecesInside(artist(PanelParameters(model.cells.front())),
                   [&](const Point& p) { return InRect(panel, p); });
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
  item.completed.Add(
      Translated(PatternPatch(artist, model.cells.front(), model.layout), hole.x1, hole.y1));
  for (const Values& v : model.options)
    item.options.push_back(PatternPatch(artist, v, model.layout));
  item.model = std::move(model);
  return item;
}

namespace {

ItemModel ModelOf(const ItemDesign& design, int grid) {
  ItemModel m;
  m.number = design.number;
  m.layout = design.number < 25 ? Layout::Six : Layout::Eight;
  m.grid = grid;
  m.attributes = design.attributes;
  m.cells = design.cells;
  m.rules = design.rules;
  m.title = design.title;
  const Design d = FactorialDesign(design.number, design.cells.back(), design.factors,
                                   design.extras, AnswerPosition(design.number));
  m.options = d.options;
  m.optionNotes = d.notes;
  m.answer = AnswerPosition(design.number);
  std::string text = std::to_string(1u << design.factors.size()) + " combinations of ";
  for (std::size_t f = 0; f < design.factors.size(); ++f) {
    text += (f ? (f + 1 == design.factors.size() ? " and " : ", ") : "") + design.factors[f].wrong;
  }
  text += " (each right or wrong)";
  for (std::size_t e = 0; e < design.extras.size(); ++e) {
    text += (e == 0 ? ", plus: " : "; ") + design.extras[e].second;
  }
  m.distractors = text;
  return m;
}

}  // namespace

Item MakeItem(const ItemDesign& design, const CellArtist& artist) {
  return MakeGridItem(ModelOf(design, design.number < 25 ? 2 : 3), artist);
}

Item MakeItem(const ItemDesign& design, const PatternArtist& artist) {
  return MakePatternItem(ModelOf(design, 1), artist);
}

}  // namespace peklar::itemgen
