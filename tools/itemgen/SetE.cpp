// Set E: figure arithmetic on sets of strokes, beside another rule. Each cell holds some strokes
// of the item's vocabulary (bars, rings, a box) on its right and a small figure on its left.
// Along each row the third cell's strokes are the first two cells' added, the first's without
// the second's, the ones the two share, or those in exactly one of the two; in the last items
// two groups of strokes follow two such rules at once. The small figure follows a rule of its
// own: a distribution of three shapes, or one, two, three of it along the row. The wrong
// options are the answer with strokes the matrix shows added or taken away, and small figures
// the matrix shows.
#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "tools/itemgen/Codes.h"
#include "tools/itemgen/Sets.h"
#include "tools/itemgen/Shapes.h"

namespace peklar::itemgen {

namespace {

using namespace code;

// The enumerators double as indices into the names in StrokeName, so the two lists must keep the
// same order. A new stroke needs a name there and a case in StrokeFigure.
enum Stroke3 { kH, kV, kRise, kFall, kRing, kBox, kTop, kBottom, kLeft, kRight, kLargeRing };

// The names serve as attribute names, in the notes on wrong options and in IndexOf's error. The
// array's length is written out: with too few names the last entries would be null pointers.
const char* StrokeName(Stroke3 s) {
  constexpr std::array<const char*, 11> names = {
      "bar across", "bar down",   "rising diagonal", "falling diagonal", "ring",      "box",
      "top bar",    "bottom bar", "left bar",        "right bar",        "large ring"};
  return names[s];
}

// Where the strokes sit: right of the cell's centre, clear of the small figure on the left.
// The bars at the top and bottom keep 5 pixels and more from the cell's outline, and the large
// ring keeps 3 pixels and more from them and from the box, so that no two run into one.
constexpr double kStrokesAt = 11;  // visual units right of the cell's centre
constexpr double kFigureAt = -26;  // the small figure's centre
constexpr double kFigureRadius = 7;

// The strokes in visual units round their centre; each keeps clear of the outline, of the
// small figure and of strokes parallel to it by 3 pixels and more.
Figure StrokeFigure(Stroke3 s) {
  auto bar = [](double u1, double w1, double u2, double w2) {
    return Figure{{{{u1, w1}, {u2, w2}}, false}};
  };
  switch (s) {
    case kH:
      return bar(-17, 0, 17, 0);
    case kV:
      return bar(0, -15, 0, 15);
    case kRise:
      return bar(-16, -14, 16, 14);
    case kFall:
      return bar(-16, 14, 16, -14);
    case kRing:
      return Transformed(Circle(), 6);
    case kBox:
      return Transformed(Square(), 10 / 0.78);
    case kTop:
      return bar(-14, 20, 14, 20);
    case kBottom:
      return bar(-14, -20, 14, -20);
    case kLeft:
      return bar(-21, -13, -21, 13);
    case kRight:
      return bar(21, -13, 21, 13);
    case kLargeRing:
      return Transformed(Circle(48), 15);
  }
  return {};
}

// Decides three things together in Make: how the numbers in figure are read, which rule the small
// figure follows (a distribution for Shapes, a progression for Count) and how it is drawn.
enum class Side { Shapes, Count };

// Each stroke of a group must be in the item's vocabulary, or IndexOf throws. Where an item has
// two rules, their groups share no stroke and together cover the vocabulary, so each stroke
// follows exactly one rule.
struct SetRule {
  RuleKind kind;
  std::vector<Stroke3> group;  // empty: the whole vocabulary
};

// The items below fill this by position, so the order of the fields must not change. They leave
// out overlap, which may be omitted because it comes last and has a default.
struct StrokeItemDesign {
  int number;
  std::string title;
  std::vector<Stroke3> vocabulary;
  // Row by row: cells 0 to 2 are the first row, and 2, 5 and 8 are the results of the rules. The
  // answer is written out by hand like the others, so an edit to one cell of a row calls for
  // checking its third cell.
  std::array<std::vector<Stroke3>, 9> cells;  // the last is the answer
  std::vector<SetRule> setRules;
  Side side;
  std::array<int, 9> figure;  // the small figure: a shape code, or how many
  bool overlap = false;
};

// Returns the stroke's place in this item's vocabulary, which is not its enumerator value: kTop is
// 6 in the enum and in item 49, but 4 in item 50.
int IndexOf(const std::vector<Stroke3>& vocabulary, Stroke3 s) {
  const auto it = std::find(vocabulary.begin(), vocabulary.end(), s);
  // A stroke used in a cell or a group but left out of the vocabulary stops the building of the
  // set here, with its name in the message, rather than giving an index past the end.
  if (it == vocabulary.end())
    throw std::logic_error(std::string(StrokeName(s)) + " not in the vocabulary");
  return static_cast<int>(it - vocabulary.begin());
}

// Values: the small figure first, then one per stroke of the vocabulary.
Values CellValues(const StrokeItemDesign& s, int cell) {
  Values v(s.vocabulary.size() + 1, 0);
  const auto at = static_cast<std::size_t>(cell);
  v[0] = s.figure[at];
  for (Stroke3 k : s.cells[at]) v[1 + static_cast<std::size_t>(IndexOf(s.vocabulary, k))] = 1;
  return v;
}

// The answer with one to three strokes that change in the matrix put the other way, with each
// small figure the matrix shows.
std::vector<Candidate> Candidates(const StrokeItemDesign& s, const ItemModel& m) {
  const Values& key = m.cells.back();
  std::vector<int> changing;
  for (std::size_t e = 1; e < key.size(); ++e) {
    bool on = false, off = false;
    for (std::size_t c = 0; c + 1 < m.cells.size(); ++c) (m.cells[c][e] ? on : off) = true;
    if (on && off) changing.push_back(static_cast<int>(e));
  }
  std::vector<int> figures;
  for (std::size_t c = 0; c + 1 < m.cells.size(); ++c) {
    if (std::find(figures.begin(), figures.end(), m.cells[c][0]) == figures.end())
      figures.push_back(m.cells[c][0]);
  }
  std::vector<Candidate> candidates;
  const std::size_t n = changing.size();
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (std::popcount(mask) > 3) continue;
    for (int figure : figures) {
      Candidate c{key, ""};
      c.values[0] = figure;
      if (figure != key[0]) c.note = s.side == Side::Shapes ? "small figure wrong" : "dots wrong";
      for (std::size_t i = 0; i < n; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        const auto e = static_cast<std::size_t>(changing[i]);
        c.values[e] = 1 - key[e];
        c.note += (c.note.empty() ? "" : ", ") + std::string(key[e] ? "no " : "a ") +
                  StrokeName(s.vocabulary[e - 1]);
      }
      if (c.values != key) candidates.push_back(c);
    }
  }
  return candidates;
}

Item Make(const StrokeItemDesign& s) {
  ItemDesign d;
  d.number = s.number;
  d.title = s.title;
  d.attributes.push_back(s.side == Side::Shapes ? "small figure" : "number of dots");
  d.kinds.push_back(s.side == Side::Shapes ? AttributeKind::Shape : AttributeKind::Number);
  for (Stroke3 k : s.vocabulary) {
    d.attributes.push_back(StrokeName(k));
    d.kinds.push_back(AttributeKind::Element);
  }
  for (int c = 0; c < 9; ++c) d.cells.push_back(CellValues(s, c));
  d.rules.push_back({s.side == Side::Shapes ? RuleKind::Distribution3 : RuleKind::Progression, 0});
  for (const SetRule& r : s.setRules) {
    Rule rule{r.kind, -1, Along::Rows};
    const std::vector<Stroke3>& group = r.group.empty() ? s.vocabulary : r.group;
    for (Stroke3 k : group) rule.elements.push_back(1 + IndexOf(s.vocabulary, k));
    d.rules.push_back(rule);
  }
  d.overlap = s.overlap;
  {
    ItemModel probe;
    probe.cells = d.cells;
    d.candidates = Candidates(s, probe);
  }
  const std::vector<Stroke3> vocabulary = s.vocabulary;
  const Side side = s.side;
  return MakeItem(d, [vocabulary, side](const Values& v, int w, int h) {
    Picture p;
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (std::size_t k = 0; k < vocabulary.size(); ++k) {
      if (v[k + 1] != 0) p.Add(Place(StrokeFigure(vocabulary[k]), cx + kStrokesAt, cy));
    }
    if (side == Side::Shapes) {
      p.Add(DrawFigures(
          {.shape = static_cast<ShapeKind>(v[0]), .radius = kFigureRadius, .du = kFigureAt}, w, h));
    } else {
      p.Add(DrawFigures({.shape = ShapeKind::Circle,
                         .radius = 4,
                         .count = v[0],
                         .du = kFigureAt,
                         .perRow = 1,
                         .rowSpacing = 13},
                        w, h));
    }
    return p;
  });
}

constexpr RuleKind kAdd = RuleKind::Addition, kSubtract = RuleKind::Subtraction,
                   kIntersect = RuleKind::Intersection, kExclusive = RuleKind::ExclusiveUnion;

// The small figure's shapes, distributed: circle, square, triangle in every row.
constexpr std::array<int, 9> kShapesLeft = {kCircle, kSquare,   kTriangle, kSquare, kTriangle,
                                            kCircle, kTriangle, kCircle,   kSquare};
constexpr std::array<int, 9> kShapesRight = {kDiamond, kCircle, kSquare, kSquare, kDiamond,
                                             kCircle,  kCircle, kSquare, kDiamond};
// One, two, three dots along each row.
constexpr std::array<int, 9> kDots = {1, 2, 3, 1, 2, 3, 1, 2, 3};

}  // namespace

std::vector<Item> SetE() {
  std::vector<Item> items;
  items.push_back(Make({49,
                        "the first two cells' strokes added make the third; three small shapes in "
                        "every row",
                        {kH, kV, kRing, kBox, kRise, kFall, kTop},
                        {{{kH},
                          {kV},
                          {kH, kV},
                          {kRing, kH},
                          {kBox, kH},
                          {kRing, kBox, kH},
                          {kRise, kTop},
                          {kFall},
                          {kRise, kFall, kTop}}},
                        {{kAdd, {}}},
                        Side::Shapes,
                        kShapesLeft}));
  items.push_back(Make({50,
                        "added; one, two, three dots along the row",
                        {kH, kV, kRing, kBox, kTop, kBottom, kLeft},
                        {{{kTop, kRing},
                          {kBottom, kRing},
                          {kTop, kBottom, kRing},
                          {kH},
                          {kBox, kLeft},
                          {kH, kBox, kLeft},
                          {kV, kLeft},
                          {kRing, kLeft},
                          {kV, kRing, kLeft}}},
                        {{kAdd, {}}},
                        Side::Count,
                        kDots}));
  items.push_back(Make({51,
                        "the second cell's strokes taken away from the first's; three small shapes "
                        "in every row",
                        {kH, kV, kRing, kBox, kRise, kFall, kTop, kBottom},
                        {{{kH, kV, kRing},
                          {kV},
                          {kH, kRing},
                          {kBox, kRise, kFall},
                          {kFall, kBox},
                          {kRise},
                          {kTop, kBottom, kH, kRing},
                          {kBottom, kRing},
                          {kTop, kH}}},
                        {{kSubtract, {}}},
                        Side::Shapes,
                        kShapesRight}));
  items.push_back(Make({52,
                        "taken away; one, two, three dots along the row",
                        {kH, kV, kBox, kRise, kLeft, kRight, kTop, kLargeRing},
                        {{{kLargeRing, kV, kH},
                          {kH},
                          {kLargeRing, kV},
                          {kLeft, kRight, kRise, kTop},
                          {kRight, kTop},
                          {kLeft, kRise},
                          {kBox, kV, kLeft, kTop},
                          {kV, kTop},
                          {kBox, kLeft}}},
                        {{kSubtract, {}}},
                        Side::Count,
                        kDots}));
  // Two groups of strokes, two rules: the bars add, the round figures and the box are taken
  // away.
  items.push_back(Make({53,
                        "the bars add and the round figures are taken away; three small shapes in "
                        "every row",
                        {kH, kV, kTop, kBottom, kRing, kBox, kLargeRing},
                        {{{kH, kRing, kLargeRing},
                          {kV, kRing},
                          {kH, kV, kLargeRing},
                          {kTop, kBox},
                          {kBottom, kBox, kLargeRing},
                          {kTop, kBottom},
                          {kV, kLargeRing, kRing},
                          {kH, kLargeRing},
                          {kV, kH, kRing}}},
                        {{kAdd, {kH, kV, kTop, kBottom}}, {kSubtract, {kRing, kBox, kLargeRing}}},
                        Side::Shapes,
                        kShapesLeft}));
  items.push_back(Make({54,
                        "the third cell keeps the strokes the first two share; three small shapes "
                        "in every row",
                        {kH, kV, kRing, kBox, kRise, kFall},
                        {{{kH, kV, kRing},
                          {kV, kRing, kBox},
                          {kV, kRing},
                          {kRise, kH},
                          {kH, kFall},
                          {kH},
                          {kBox, kRise, kFall},
                          {kFall, kRise, kRing},
                          {kRise, kFall}}},
                        {{kIntersect, {}}},
                        Side::Shapes,
                        kShapesLeft}));
  items.push_back(Make({55,
                        "the strokes in exactly one of the first two cells; three small shapes in "
                        "every row",
                        {kH, kV, kRing, kBox, kRise, kTop},
                        {{{kH, kV},
                          {kV, kRing},
                          {kH, kRing},
                          {kBox, kRise},
                          {kRise, kTop},
                          {kBox, kTop},
                          {kTop, kH, kRing},
                          {kH, kV, kRing},
                          {kTop, kV}}},
                        {{kExclusive, {}}},
                        Side::Shapes,
                        kShapesRight}));
  items.push_back(Make({56,
                        "in exactly one of the two; one, two, three dots along the row",
                        {kH, kV, kRing, kBox, kTop, kBottom},
                        {{{kTop, kH},
                          {kH, kBottom},
                          {kTop, kBottom},
                          {kRing, kV},
                          {kV, kBox},
                          {kRing, kBox},
                          {kBox, kV, kTop},
                          {kV, kRing},
                          {kBox, kTop, kRing}}},
                        {{kExclusive, {}}},
                        Side::Count,
                        kDots}));
  items.push_back(Make({57,
                        "what the two share; one, two, three dots along the row",
                        {kH, kV, kRing, kBox, kTop, kBottom},
                        {{{kH, kTop, kV},
                          {kTop, kH, kRing},
                          {kH, kTop},
                          {kBox, kV, kBottom},
                          {kV, kRing, kBottom},
                          {kV, kBottom},
                          {kRing, kTop, kBox},
                          {kBox, kBottom, kRing},
                          {kRing, kBox}}},
                        {{kIntersect, {}}},
                        Side::Count,
                        kDots}));
  // The last three: two groups of strokes, each with its rule, the groups plain apart: the
  // lines through the middle, and the outlines round it or the bars round the edge. A cell
  // holds at most four strokes, and no small ring among them.
  items.push_back(Make({58,
                        "the lines through the middle keep what the two share and the outlines "
                        "add; one, two, three dots along the row",
                        {kH, kV, kRise, kFall, kBox, kLargeRing},
                        {{{kH, kV, kBox},
                          {kV},
                          {kV, kBox},
                          {kRise, kFall},
                          {kFall, kLargeRing},
                          {kFall, kLargeRing},
                          {kH, kFall, kLargeRing},
                          {kH, kRise, kBox},
                          {kH, kBox, kLargeRing}}},
                        {{kIntersect, {kH, kV, kRise, kFall}}, {kAdd, {kBox, kLargeRing}}},
                        Side::Count,
                        kDots}));
  items.push_back(
      Make({59,
            "the lines through the middle of the second cell are taken away from the "
            "first's and the bars round the edge keep what the two share; one, two, "
            "three dots along the row",
            {kH, kV, kRise, kFall, kTop, kBottom, kLeft, kRight},
            {{{kH, kV, kTop},
              {kV, kTop, kRight},
              {kH, kTop},
              {kRise, kBottom, kLeft},
              {kH, kBottom},
              {kRise, kBottom},
              {kV, kFall, kRight},
              {kFall, kRight, kLeft},
              {kV, kRight}}},
            {{kSubtract, {kH, kV, kRise, kFall}}, {kIntersect, {kTop, kBottom, kLeft, kRight}}},
            Side::Count,
            kDots}));
  items.push_back(
      Make({60,
            "the lines through the middle keep what the two share and the bars round "
            "the edge of the second cell are taken away from the first's; three "
            "small shapes in every row",
            {kH, kV, kRise, kFall, kTop, kBottom, kLeft, kRight},
            {{{kH, kV, kTop},
              {kV, kTop},
              {kV},
              {kRise, kLeft},
              {kRise, kH, kRight},
              {kRise, kLeft},
              {kFall, kH, kRight},
              {kH, kTop},
              {kH, kRight}}},
            {{kIntersect, {kH, kV, kRise, kFall}}, {kSubtract, {kTop, kBottom, kLeft, kRight}}},
            Side::Shapes,
            kShapesRight}));
  // How hard each looks (ItemModel::looks), as the confirmation panel rated them.
  SetLooks(items, {2.0, 2.0, 3.0, 2.75, 3.5, 2.75, 2.5, 3.5, 2.5, 5.0, 4.25, 5.0});
  BalanceSet(items);
  return items;
}

}  // namespace peklar::itemgen
