#include "tools/itemgen/Rules.h"

#include <gtest/gtest.h>

namespace peklar::itemgen {
namespace {

// A 3 x 3 model of one attribute: the rows as given, the last value the missing cell's.
ItemModel OneAttribute(std::vector<int> grid, std::vector<int> options, Rule rule) {
  ItemModel m;
  m.grid = 3;
  m.attributes = {"a"};
  for (int v : grid) m.cells.push_back({v});
  for (int v : options) m.options.push_back({v});
  m.rules = {rule};
  return m;
}

constexpr Rule kRowProgression{RuleKind::Progression, 0, Along::Rows};

TEST(SatisfyingOptions, OnlyTheOptionThatKeepsEveryRule) {
  struct Case {
    std::vector<int> grid, options;
    Rule rule;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{1, 2, 3, 2, 3, 4, 3, 4, 5}, {4, 5, 6}, kRowProgression, {2}},
      // Two options with the same value both keep the rule: the design is broken.
      {{1, 2, 3, 2, 3, 4, 3, 4, 5}, {5, 4, 5}, kRowProgression, {1, 3}},
      // Steps must be the same in every row.
      {{1, 2, 3, 1, 3, 5, 3, 4, 5}, {5}, kRowProgression, {}},
      {{0, 90, 180, 90, 180, 270, 180, 270, 0},
       {0, 360, 270},
       {RuleKind::Progression, 0, Along::Rows, 360},
       {1, 2}},
      {{1, 2, 3, 2, 3, 1, 3, 1, 2}, {1, 2, 3}, {RuleKind::Distribution3, 0, Along::Rows}, {2}},
      {{7, 7, 7, 4, 4, 4, 2, 2, 2}, {2, 7}, {RuleKind::Constant, 0, Along::Rows}, {1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SatisfyingOptions(OneAttribute(c.grid, c.options, c.rule)), c.expected);
  }
}

TEST(SatisfyingOptions, AnalogyCarriesTheRowsChangeDownTheColumn) {
  ItemModel m;
  m.grid = 2;
  m.attributes = {"turn", "shape"};
  m.cells = {{0, 1}, {90, 1}, {0, 2}, {90, 2}};
  m.options = {{90, 2}, {0, 2}, {90, 1}, {450, 2}};
  m.rules = {{RuleKind::Analogy, 0, Along::Rows, 360}, {RuleKind::Analogy, 1}};
  EXPECT_EQ(SatisfyingOptions(m), (std::vector<int>{1, 4}));  // 450 is 90 turned once more
}

TEST(DefensibleOptions, FindsASecondReadingOfTheMatrix) {
  // Rows 1 2 3 / 1 2 3 / 2 3 ?: a progression asks for 4, a distribution of three for 1.
  const ItemModel m = OneAttribute({1, 2, 3, 1, 2, 3, 2, 3, 4}, {4, 1, 5}, kRowProgression);
  EXPECT_EQ(SatisfyingOptions(m), (std::vector<int>{1}));
  EXPECT_EQ(DefensibleOptions(m), (std::vector<int>{1, 2}));
  // With rows that rule the distribution out, only the progression's answer stands.
  const ItemModel clear = OneAttribute({1, 2, 3, 2, 3, 4, 2, 3, 4}, {4, 1, 5}, kRowProgression);
  EXPECT_EQ(DefensibleOptions(clear), (std::vector<int>{1}));
}

// Element sets: each value is one element, present (1) or not.
ItemModel Sets(std::vector<Values> grid, std::vector<Values> options, RuleKind kind) {
  ItemModel m;
  m.grid = 3;
  m.attributes = {"p", "q", "r", "s"};
  m.cells = std::move(grid);
  m.options = std::move(options);
  m.rules = {{kind, -1, Along::Rows}};
  return m;
}

TEST(SetRules, EachOperationAsksForItsOwnSet) {
  // Rows where the first two cells share an element tell addition from exclusive union.
  const std::vector<Values> first = {{1, 1, 0, 0}, {0, 1, 1, 0}};
  struct Case {
    RuleKind kind;
    Values third;  // of the complete rows, from first[0] and first[1]
  };
  const Case cases[] = {
      {RuleKind::Addition, {1, 1, 1, 0}},
      {RuleKind::Subtraction, {1, 0, 0, 0}},
      {RuleKind::Intersection, {0, 1, 0, 0}},
      {RuleKind::ExclusiveUnion, {1, 0, 1, 0}},
  };
  const std::vector<Values> options = {{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 1, 0}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<Values> grid;
    for (int row = 0; row < 3; ++row) {
      grid.push_back(first[0]);
      grid.push_back(first[1]);
      grid.push_back(cases[i].third);
    }
    const ItemModel m = Sets(grid, options, cases[i].kind);
    EXPECT_EQ(SatisfyingOptions(m), (std::vector<int>{static_cast<int>(i) + 1}));
    EXPECT_EQ(DefensibleOptions(m), (std::vector<int>{static_cast<int>(i) + 1}));
  }
}

TEST(SetRules, DistributionOfTwoPutsEveryElementInTwoCellsOfALine) {
  // Element e is missing from the cells where (row + column + e) mod 3 = 0.
  std::vector<Values> grid;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      Values v;
      for (int e = 0; e < 4; ++e) v.push_back((r + c + e) % 3 != 0);
      grid.push_back(v);
    }
  }
  const Values answer = grid.back();
  Values extra = answer;
  extra[1] = 1 - extra[1];
  ItemModel m = Sets(grid, {extra, answer}, RuleKind::Distribution2);
  EXPECT_EQ(SatisfyingOptions(m), (std::vector<int>{2}));
}

}  // namespace
}  // namespace peklar::itemgen

namespace peklar::itemgen {
namespace {

ItemModel Poses(std::vector<Values> cells) {
  ItemModel m;
  m.grid = 2;
  m.attributes = {"turn", "mirror"};
  m.kinds = {AttributeKind::Turn, AttributeKind::Mirror};
  m.cells = std::move(cells);
  m.rules = {{RuleKind::Analogy, 0, Along::Rows, 360}, {RuleKind::Analogy, 1}};
  return m;
}

// A quarter turn along the row and a mirror down the column: turning the mirrored figure is not
// mirroring the turned one, so the two readings ask for different poses. A half turn commutes
// with the mirror, and the readings agree.
TEST(AnalogyPoseReadings, TellsWhereATurnAndAMirrorDoNotCommute) {
  const auto quarter = AnalogyPoseReadings(Poses({{0, 0}, {90, 0}, {0, 1}, {90, 1}}));
  ASSERT_EQ(quarter.size(), 1u);
  EXPECT_EQ(quarter[0].alongRow, (Values{90, 1}));     // mirror, then turn
  EXPECT_EQ(quarter[0].downColumn, (Values{270, 1}));  // turn, then mirror
  const auto half = AnalogyPoseReadings(Poses({{0, 0}, {180, 0}, {0, 1}, {180, 1}}));
  ASSERT_EQ(half.size(), 1u);
  EXPECT_EQ(half[0].alongRow, half[0].downColumn);
  // Items without both a turn and a mirror have one reading.
  ItemModel plain = Poses({{0, 0}, {90, 0}, {0, 1}, {90, 1}});
  plain.kinds = {AttributeKind::Turn, AttributeKind::Other};
  EXPECT_TRUE(AnalogyPoseReadings(plain).empty());
}

// A set rule over some of the attributes leaves the others to the attribute rules: the
// strokes p and q add along the rows while the first attribute is distributed.
TEST(SetRules, GovernOnlyTheirElementGroup) {
  ItemModel m;
  m.grid = 3;
  m.attributes = {"shape", "p", "q"};
  // The second row has both strokes p in its first two cells: addition keeps p, the exclusive
  // union would not.
  const int shapes[3][3] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
  const int p[3][3] = {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int q[3][3] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.cells.push_back({shapes[r][c], p[r][c], q[r][c]});
  }
  m.rules = {{RuleKind::Distribution3, 0}, {RuleKind::Addition, -1, Along::Rows, 0, {1, 2}}};
  m.options = {{2, 1, 1}, {1, 1, 1}, {2, 0, 1}};
  EXPECT_EQ(SatisfyingOptions(m), (std::vector<int>{1}));
  EXPECT_EQ(DefensibleOptions(m), (std::vector<int>{1}));
}

}  // namespace
}  // namespace peklar::itemgen
