#include "tools/itemgen/Audit.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tools/itemgen/Build.h"
#include "tools/itemgen/FigureCell.h"
#include "tools/itemgen/Geometry.h"

namespace peklar::itemgen {
namespace {

double ShareOf(const Shares& s, Strategy strategy) {
  return s[static_cast<std::size_t>(strategy)];
}

// A table of options given by their ink, values and flags; distances from the values' first
// entry, so that the medoid is the option whose first value is in the middle.
FeatureTable Table(std::vector<OptionFeatures> options) {
  FeatureTable t;
  t.options = std::move(options);
  const std::size_t n = t.options.size();
  t.distance.assign(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      t.distance[i][j] = std::abs(t.options[i].values[0] - t.options[j].values[0]) / 10.0;
    }
  }
  return t;
}

OptionFeatures Option(int value, int ink, bool copy = false, bool foreign = false,
                      bool absent = false, double nearness = 1) {
  OptionFeatures f;
  f.values = {value};
  f.ink = ink;
  f.copy = copy;
  f.foreign = foreign;
  f.absent = absent;
  f.nearness = nearness;
  return f;
}

std::vector<int> All(int n) {
  std::vector<int> all(static_cast<std::size_t>(n));
  std::iota(all.begin(), all.end(), 0);
  return all;
}

TEST(KeyShares, PickStrategiesShareTiesAndFiltersGuessAmongWhatTheyKeep) {
  // Values 1..6: option 2 (value 3) and option 3 (value 4) are the medoids; inks 10..60 with
  // options 2 and 3 in the middle.
  const FeatureTable t =
      Table({Option(1, 10, true), Option(2, 20), Option(3, 30, false, true), Option(4, 40),
             Option(5, 50, false, false, true), Option(6, 60, false, false, false, 0.5)});
  const Shares key2 = KeyShares(t, All(6), 2);
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::Medoid), 0.5);     // tied with option 3
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::MedianInk), 0.5);  // 30 and 40 round 35
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::MostInk), 0.0);
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::DropCopies), 0.2);   // option 0 dropped
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::DropForeign), 0.0);  // the key itself is foreign
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::KeepFound), 0.0);    // only option 0 is found
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::DropCopiesAndAbsent), 0.25);
  // Every value is one of a kind: all options agree with the others equally.
  EXPECT_DOUBLE_EQ(ShareOf(key2, Strategy::CommonestValues), 1.0 / 6);
  const Shares key5 = KeyShares(t, All(6), 5);
  EXPECT_DOUBLE_EQ(ShareOf(key5, Strategy::NearestNeighbours), 1.0);
  EXPECT_DOUBLE_EQ(ShareOf(key5, Strategy::OddOneOut), 0.5);  // 6 is as far out as 1
  EXPECT_DOUBLE_EQ(ShareOf(key5, Strategy::MostInk), 1.0);
  // A filter that keeps nothing guesses among all.
  const FeatureTable found = Table({Option(1, 10, true), Option(2, 20, true), Option(3, 30, true)});
  EXPECT_DOUBLE_EQ(ShareOf(KeyShares(found, All(3), 1), Strategy::DropCopies), 1.0 / 3);
}

// An answer kept clear of every options-only pick is found by dropping the picks.
TEST(KeyShares, DroppingEveryPickFindsAnAnswerThatNoPickReaches) {
  const FeatureTable t =
      Table({Option(1, 10), Option(2, 22), Option(3, 35), Option(4, 36), Option(9, 90)});
  // Picks: the medoid and the median ink option 2, the odd one out and the most ink option 4,
  // the least ink option 0; the commonest values tie everywhere and pick none. Options 1 and
  // 3 are left.
  const Shares s = KeyShares(t, All(5), 1);
  EXPECT_DOUBLE_EQ(ShareOf(s, Strategy::Medoid), 0.0);
  EXPECT_DOUBLE_EQ(ShareOf(s, Strategy::DropEveryPick), 0.5);
  EXPECT_DOUBLE_EQ(ShareOf(KeyShares(t, All(5), 2), Strategy::DropEveryPick), 0.0);
}

TEST(SummariseAudit, HoldsEverySetToItsLimitButSetAsNearestNeighbours) {
  // Twelve items of set A where the nearest-neighbour pick always finds the answer, and twelve
  // of set B where the medoid shares it in seven.
  std::vector<Shares> shares(24, Shares{});
  for (Shares& s : shares) s.fill(1.0 / 6);
  for (std::size_t i = 0; i < 12; ++i) {
    shares[i][static_cast<std::size_t>(Strategy::NearestNeighbours)] = 1;
  }
  for (std::size_t i = 12; i < 24; ++i) {
    shares[i][static_cast<std::size_t>(Strategy::Medoid)] = i % 2 == 1 || i == 12 ? 0.5 : 0;
  }
  std::vector<int> items(24);
  std::iota(items.begin(), items.end(), 1);
  const BankAudit audit = SummariseAudit(items, shares);
  ASSERT_EQ(audit.sets.size(), 2u);
  EXPECT_EQ(audit.sets[0].set, 'A');
  EXPECT_NEAR(audit.sets[1].rate[static_cast<std::size_t>(Strategy::Medoid)], 3.5 / 12, 1e-12);
  ASSERT_EQ(audit.problems.size(), 1u);
  EXPECT_NE(audit.problems.front().find("set B: \"medoid\""), std::string::npos);
}

TEST(SummariseAudit, WantsSetEsAnswerAtTheMedianInkNoMoreThanByChance) {
  std::vector<Shares> shares(12, Shares{});
  for (Shares& s : shares) s.fill(1.0 / 8);
  // Four items with the answer one of the two options of median ink: 2 / 12, over 1/8.
  for (std::size_t i = 0; i < 4; ++i)
    shares[i][static_cast<std::size_t>(Strategy::MedianInk)] = 0.5;
  for (std::size_t i = 4; i < 12; ++i) shares[i][static_cast<std::size_t>(Strategy::MedianInk)] = 0;
  auto from = [](int first) {
    std::vector<int> items(12);
    std::iota(items.begin(), items.end(), first);
    return items;
  };
  const BankAudit e = SummariseAudit(from(49), shares);
  ASSERT_EQ(e.problems.size(), 1u);
  EXPECT_NE(e.problems.front().find("median-ink"), std::string::npos);
  // The same rates in set D are within its limit, and a set not all there is not held to it.
  EXPECT_TRUE(SummariseAudit(from(37), shares).problems.empty());
  std::vector<Shares> part(shares.begin(), shares.begin() + 4);
  EXPECT_TRUE(SummariseAudit({49, 50, 51, 52}, part).problems.empty());
}

// The pixel view of a small 3 x 3 matrix whose cells hold dashed and solid circles and
// squares: an option of the same kinds at another size is found in it, a star is not.
TEST(FeaturesOf, TellsAShapeTheMatrixNeverShowsFromAShownOneAtAnotherSize) {
  ItemModel m;
  m.layout = Layout::Eight;
  m.grid = 3;
  m.attributes = {"shape", "size", "line"};
  m.kinds = {AttributeKind::Shape, AttributeKind::Size, AttributeKind::Line};
  const int shapes[] = {static_cast<int>(ShapeKind::Circle), static_cast<int>(ShapeKind::Square)};
  const LayoutShape& shape = Shape(m.layout);
  auto draw = [&](const Values& v) {
    Picture p = CellOutline(shape.cellWidth, shape.cellHeight);
    FigureGroup g{.shape = static_cast<ShapeKind>(v[0]), .radius = static_cast<double>(v[1])};
    g.style = v[2] ? LineStyle::Dashed : LineStyle::Solid;
    p.Add(DrawFigures(g, shape.cellWidth, shape.cellHeight));
    return p;
  };
  Picture matrix;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const Values v{shapes[(r + c) % 2], 10 + 4 * c, r % 2};
      m.cells.push_back(v);
      const Rect cell = MatrixCell(m.layout, r, c);
      if (r < 2 || c < 2) matrix.Add(Translated(draw(v), cell.x1, cell.y1));
    }
  }
  const MatrixPixels pixels = MatrixPixelsOf(m, matrix.strokes);
  auto features = [&](const Values& v) {
    return FeaturesOf(m, pixels, Rasterize(draw(v), shape.cellWidth, shape.cellHeight), v);
  };
  const OptionFeatures dashedSquare = features({shapes[1], 14, 1});
  EXPECT_FALSE(dashedSquare.foreign) << dashedSquare.foreignShare;
  EXPECT_FALSE(dashedSquare.absent);
  const OptionFeatures star = features({static_cast<int>(ShapeKind::Star), 14, 0});
  EXPECT_TRUE(star.foreign) << star.foreignShare;
  EXPECT_TRUE(star.absent);
  // A cell's own values give a copy of it.
  EXPECT_TRUE(features(m.cells[4]).copy);
}

}  // namespace
}  // namespace peklar::itemgen
