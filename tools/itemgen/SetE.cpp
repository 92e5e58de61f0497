// Set E: figure arithmetic on sets of strokes. Each item has a small vocabulary of strokes
// (bars, rings, boxes); a cell holds some of them. Along each row the third cell is the first
// two added, the first without the second, what the two have in common, or the strokes in
// exactly one of the two; in the last items every stroke appears in exactly two cells of each
// row and each column. The options are the answer with whole groups of strokes put wrong.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "tools/itemgen/Sets.h"
#include "tools/itemgen/Shapes.h"

namespace peklar::itemgen {

namespace {

enum Stroke3 { kH, kV, kRise, kFall, kRing, kBox, kTop, kBottom, kLeft, kRight, kLargeRing };

const char* StrokeName(Stroke3 s) {
  constexpr std::array<const char*, 11> names = {
      "bar across", "bar down",   "rising diagonal", "falling diagonal", "ring",      "box",
      "top bar",    "bottom bar", "left bar",        "right bar",        "large ring"};
  return names[s];
}

// The strokes in visual units round the cell's centre (76 x 41 pixels: 38 across and 27 up or
// down to the outline); each keeps clear of the outline and of strokes parallel to it.
Figure StrokeFigure(Stroke3 s) {
  auto bar = [](double u1, double w1, double u2, double w2) {
    return Figure{{{{u1, w1}, {u2, w2}}, false}};
  };
  switch (s) {
    case kH:
      return bar(-28, 0, 28, 0);
    case kV:
      return bar(0, -17, 0, 17);
    case kRise:
      return bar(-24, -18, 24, 18);
    case kFall:
      return bar(-24, 18, 24, -18);
    case kRing:
      return Transformed(Circle(), 8.5);
    case kBox:
      return Transformed(Square(), 12 / 0.78);
    case kTop:
      return bar(-22, 23, 22, 23);
    case kBottom:
      return bar(-22, -23, 22, -23);
    case kLeft:
      return bar(-31, -17, -31, 17);
    case kRight:
      return bar(31, -17, 31, 17);
    // Round, so that no bar through the centre runs into a corner of it.
    case kLargeRing:
      return Transformed(Circle(40), 20);
  }
  return {};
}

struct StrokeItemDesign {
  int number;
  std::string title;
  RuleKind rule;
  std::vector<Stroke3> vocabulary;
  std::array<std::vector<Stroke3>, 9> cells;   // the last is the answer
  std::array<std::vector<Stroke3>, 3> groups;  // each put wrong as a whole
  std::array<const char*, 3> wrong;
};

int IndexOf(const std::vector<Stroke3>& vocabulary, Stroke3 s) {
  const auto it = std::find(vocabulary.begin(), vocabulary.end(), s);
  if (it == vocabulary.end())
    throw std::logic_error(std::string(StrokeName(s)) + " not in the vocabulary");
  return static_cast<int>(it - vocabulary.begin());
}

Values Bits(const StrokeItemDesign& s, const std::vector<Stroke3>& strokes) {
  Values v(s.vocabulary.size(), 0);
  for (Stroke3 k : strokes) v[IndexOf(s.vocabulary, k)] = 1;
  return v;
}

Item Make(const StrokeItemDesign& s) {
  ItemDesign design;
  design.number = s.number;
  design.title = s.title;
  for (Stroke3 k : s.vocabulary) design.attributes.push_back(StrokeName(k));
  for (const auto& cell : s.cells) design.cells.push_back(Bits(s, cell));
  design.rules = {{s.rule, -1, Along::Rows}};
  if (s.rule == RuleKind::Distribution2) design.rules.push_back({s.rule, -1, Along::Columns});
  const Values& answer = design.cells.back();
  for (std::size_t g = 0; g < s.groups.size(); ++g) {
    Factor f;
    f.wrong = s.wrong[g];
    for (Stroke3 k : s.groups[g]) {
      const int index = IndexOf(s.vocabulary, k);
      f.changes.push_back({index, 1 - answer[index]});
    }
    design.factors.push_back(f);
  }
  const std::vector<Stroke3> vocabulary = s.vocabulary;
  return MakeItem(design, [vocabulary](const Values& v, int w, int h) {
    Picture p;
    for (std::size_t k = 0; k < vocabulary.size(); ++k) {
      if (v[k] != 0) p.Add(Place(StrokeFigure(vocabulary[k]), (w - 1) / 2.0, (h - 1) / 2.0));
    }
    return p;
  });
}

// Cells of a distribution of two: a stroke on square 1 or 2 with offset k is missing from the
// cells where (square + k) mod 3 = 0, once in every row and column; the two squares are
// orthogonal, so no two cells hold the same strokes.
struct Placed {
  Stroke3 stroke;
  int square, offset;
};

std::array<std::vector<Stroke3>, 9> TwoOfThree(std::initializer_list<Placed> strokes) {
  std::array<std::vector<Stroke3>, 9> cells;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      for (const Placed& p : strokes) {
        const int square = p.square == 1 ? (r + c) % 3 : (2 * r + c) % 3;
        if ((square + p.offset) % 3 != 0) cells[r * 3 + c].push_back(p.stroke);
      }
    }
  }
  return cells;
}

std::vector<Stroke3> VocabularyOf(std::initializer_list<Placed> strokes) {
  std::vector<Stroke3> v;
  for (const Placed& p : strokes) v.push_back(p.stroke);
  return v;
}

Item Distribution(int number, const std::string& title, std::initializer_list<Placed> strokes,
                  std::array<std::vector<Stroke3>, 3> groups, std::array<const char*, 3> wrong) {
  return Make({number, title, RuleKind::Distribution2, VocabularyOf(strokes), TwoOfThree(strokes),
               groups, wrong});
}

constexpr RuleKind kAdd = RuleKind::Addition, kSubtract = RuleKind::Subtraction,
                   kIntersect = RuleKind::Intersection, kExclusive = RuleKind::ExclusiveUnion;

}  // namespace

std::vector<Item> SetE() {
  std::vector<Item> items;
  items.push_back(Make({49,
                        "the first two cells added make the third",
                        kAdd,
                        {kH, kV, kBox, kRise, kRing, kTop, kBottom},
                        {{{kH},
                          {kV},
                          {kH, kV},
                          {kBox},
                          {kRise},
                          {kBox, kRise},
                          {kRing, kTop},
                          {kBottom},
                          {kRing, kTop, kBottom}}},
                        {{{kTop}, {kBottom}, {kH}}},
                        {"first cell's bar missing", "second cell's bar missing", "a bar added"}}));
  items.push_back(Make({50,
                        "added, strokes the two cells share drawn once",
                        kAdd,
                        {kH, kV, kRing, kRise, kFall, kBox, kTop, kBottom, kLargeRing},
                        {{{kH, kRing},
                          {kV, kRing},
                          {kH, kV, kRing},
                          {kRise, kBox},
                          {kFall, kBox},
                          {kRise, kFall, kBox},
                          {kTop, kLargeRing, kH},
                          {kBottom, kLargeRing},
                          {kTop, kBottom, kLargeRing, kH}}},
                        {{{kTop}, {kBottom}, {kLargeRing}}},
                        {"first cell's bar missing", "second cell's bar missing",
                         "the shared large ring left out"}}));
  items.push_back(Make({51,
                        "the second cell taken away from the first",
                        kSubtract,
                        {kH, kV, kRing, kBox, kRise, kFall, kLargeRing, kTop, kBottom},
                        {{{kH, kV, kRing},
                          {kRing},
                          {kH, kV},
                          {kBox, kRise, kFall},
                          {kRise},
                          {kBox, kFall},
                          {kLargeRing, kTop, kBottom},
                          {kTop},
                          {kLargeRing, kBottom}}},
                        {{{kTop}, {kBottom}, {kH}}},
                        {"not taken away", "too much taken away", "a bar added"}}));
  items.push_back(Make({52,
                        "taken away, over overlapping figures",
                        kSubtract,
                        {kRing, kBox, kH, kV, kLargeRing, kRise, kFall, kTop, kLeft, kRight},
                        {{{kRing, kBox, kH, kV},
                          {kBox, kV},
                          {kRing, kH},
                          {kLargeRing, kRise, kFall, kTop},
                          {kRise, kTop},
                          {kLargeRing, kFall},
                          {kRing, kLargeRing, kLeft, kRight, kH},
                          {kLargeRing, kLeft},
                          {kRing, kRight, kH}}},
                        {{{kLargeRing}, {kH}, {kRing}}},
                        {"large ring not taken away", "bar across missing", "ring missing"}}));
  items.push_back(
      Make({53,
            "the third cell keeps what the first two share",
            kIntersect,
            {kH, kV, kRing, kBox, kRise, kTop, kBottom, kFall, kLeft, kRight},
            {{{kH, kV},
              {kV, kRing},
              {kV},
              {kBox, kRise, kLeft},
              {kRise, kLeft, kRight},
              {kRise, kLeft},
              {kRing, kFall, kTop},
              {kFall, kTop, kBottom},
              {kFall, kTop}}},
            {{{kRing}, {kBottom}, {kTop}}},
            {"first cell's own ring kept", "second cell's own bar kept", "a shared bar missing"}}));
  items.push_back(
      Make({54,
            "what the two share, among more strokes",
            kIntersect,
            {kH, kV, kRise, kRing, kFall, kBox, kTop, kBottom, kLeft, kRight, kLargeRing},
            {{{kH, kV, kRise, kRing},
              {kH, kFall, kRing, kBox},
              {kH, kRing},
              {kTop, kBottom, kLeft, kV},
              {kTop, kRight, kV, kRise},
              {kTop, kV},
              {kBox, kLargeRing, kH, kRight},
              {kBox, kLeft, kLargeRing, kTop},
              {kBox, kLargeRing}}},
            {{{kH}, {kTop}, {kLargeRing}}},
            {"first cell's own bar kept", "second cell's own bar kept",
             "the shared large ring missing"}}));
  items.push_back(Make({55,
                        "strokes in exactly one of the first two cells",
                        kExclusive,
                        {kH, kV, kRise, kBox, kRing, kTop, kFall, kBottom},
                        {{{kH, kV},
                          {kV, kRise},
                          {kH, kRise},
                          {kBox, kRing},
                          {kRing, kTop},
                          {kBox, kTop},
                          {kFall, kH, kBottom},
                          {kH, kTop},
                          {kFall, kBottom, kTop}}},
                        {{{kFall}, {kTop}, {kH}}},
                        {"first cell's own stroke missing", "second cell's own stroke missing",
                         "the shared bar kept"}}));
  items.push_back(Make({56,
                        "exactly one of the two, among more strokes",
                        kExclusive,
                        {kH, kV, kRing, kTop, kBox, kRise, kFall, kLeft, kRight, kBottom},
                        {{{kH, kV, kRing, kTop},
                          {kV, kRing, kBox},
                          {kH, kTop, kBox},
                          {kRise, kFall, kLeft},
                          {kFall, kRight, kBottom},
                          {kRise, kLeft, kRight, kBottom},
                          {kBox, kRise, kLeft, kBottom},
                          {kRise, kLeft, kTop, kRing},
                          {kBox, kBottom, kTop, kRing}}},
                        {{{kBottom}, {kTop}, {kRise, kLeft}}},
                        {"first cell's own bar missing", "second cell's own bar missing",
                         "the shared strokes kept"}}));
  items.push_back(Make({57,
                        "exactly one of the two, over overlapping figures",
                        kExclusive,
                        {kRing, kLargeRing, kBox, kH, kRise, kFall, kV},
                        {{{kRing, kLargeRing},
                          {kLargeRing, kBox},
                          {kRing, kBox},
                          {kBox, kH, kRise},
                          {kH, kRing, kFall},
                          {kBox, kRise, kRing, kFall},
                          {kLargeRing, kV, kFall},
                          {kRing, kV, kBox, kFall},
                          {kLargeRing, kRing, kBox}}},
                        {{{kLargeRing}, {kRing}, {kFall}}},
                        {"first cell's large ring missing", "second cell's ring missing",
                         "the shared diagonal kept"}}));
  items.push_back(Distribution(58, "every stroke in two of the three cells of each row and column",
                               {{kRing, 1, 0}, {kBox, 1, 1}, {kH, 2, 0}, {kRise, 2, 1}},
                               {{{kRing}, {kRise}, {kH}}},
                               {"ring missing", "diagonal missing", "bar across a third time"}));
  items.push_back(Distribution(
      59, "two of three, with six strokes",
      {{kRing, 1, 0}, {kBox, 1, 1}, {kTop, 1, 2}, {kH, 2, 0}, {kV, 2, 1}, {kBottom, 2, 2}},
      {{{kRing}, {kBottom}, {kH}}},
      {"ring missing", "bottom bar missing", "bar across a third time"}));
  items.push_back(Distribution(
      60, "two of three, over overlapping figures",
      {{kRing, 1, 0}, {kLargeRing, 1, 1}, {kBox, 1, 2}, {kRise, 2, 0}, {kFall, 2, 1}, {kH, 2, 2}},
      {{{kRing}, {kFall}, {kBox}}},
      {"ring missing", "falling diagonal missing", "box a third time"}));
  return items;
}

}  // namespace peklar::itemgen
