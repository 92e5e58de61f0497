/*
 * Checks the measuring of drawn options, the statistics built on those measures and the two
 * learners, on small inputs whose results can be worked out by hand. Drawing tests outline
 * rectangles with Boxes and pass the bitmaps to FeatureRows, TolerantDifference or AuditFeatures,
 * while the statistical tests skip drawing and make rows with RowOf, where ink alone varies. The
 * learner and audit tests plant a cue by modular arithmetic instead of random numbers, so their
 * data is the same on every run.
 */
#include "tools/itemgen/Features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace peklar::itemgen {
namespace {

// A picture of `w` x `h` with the given rectangles outlined.
Bitmap Boxes(int w, int h, std::initializer_list<Rect> boxes) {
  Bitmap b(w, h);
  for (const Rect& r : boxes) {
    // Both ends are included, so {5, 5, 14, 12} gives a box 10 pixels wide and 8 high. Corners are
    // set twice but are still one pixel of ink.
    for (int x = r.x1; x <= r.x2; ++x) b.Set(x, r.y1), b.Set(x, r.y2);
    for (int y = r.y1; y <= r.y2; ++y) b.Set(r.x1, y), b.Set(r.x2, y);
  }
  return b;
}

// The row is zeroed first, so options made this way tie in every feature except ink.
FeatureRow RowOf(double ink) {
  FeatureRow r{};
  r[static_cast<std::size_t>(Feature::Ink)] = ink;
  return r;
}

TEST(Features, CountInkPartsEnclosedRegionsAndTheBox) {
  DrawnItem item;
  item.options = {Boxes(40, 30, {{5, 5, 14, 12}, {20, 5, 30, 20}}),
                  Boxes(40, 30, {{5, 5, 14, 12}})};
  // The only cell is a copy of option 1, which is what makes that option's distance to the nearest
  // cell exactly zero.
  item.cells = {item.options[1]};
  const std::vector<FeatureRow> rows = FeatureRows(item);
  auto at = [&](int option, Feature f) {
    return rows[static_cast<std::size_t>(option)][static_cast<std::size_t>(f)];
  };
  EXPECT_EQ(at(0, Feature::Parts), 2);
  EXPECT_EQ(at(0, Feature::Enclosed), 2);
  EXPECT_EQ(at(1, Feature::Enclosed), 1);
  // The 10 x 8 outline has two rows of 10 and, between them, two columns of 6: 32 pixels.
  EXPECT_EQ(at(1, Feature::Ink), 2 * 10 + 2 * 6);
  // Width and height span both rectangles and the gap between them: x from 5 to 30 is 26 pixels, y
  // from 5 to 20 is 16.
  EXPECT_EQ(at(0, Feature::Width), 26);
  EXPECT_EQ(at(0, Feature::Height), 16);
  EXPECT_EQ(at(1, Feature::OffNearestCell), 0);  // a copy of the cell
  EXPECT_GT(at(0, Feature::OffNearestCell), 0);
  EXPECT_EQ(at(1, Feature::Ends), 0);  // closed outlines have no ends
}

TEST(Features, LeaveAnOutlineOut) {
  DrawnItem item;
  item.framed = true;
  // The first rectangle runs along the edge of the 40 x 30 bitmap and acts as the frame. With it
  // left out, option 0 keeps one part and option 1 has no ink at all.
  item.options = {Boxes(40, 30, {{0, 0, 39, 29}, {10, 10, 20, 20}}),
                  Boxes(40, 30, {{0, 0, 39, 29}})};
  const std::vector<FeatureRow> rows = FeatureRows(item);
  EXPECT_EQ(rows[0][static_cast<std::size_t>(Feature::Parts)], 1);
  EXPECT_EQ(rows[1][static_cast<std::size_t>(Feature::Ink)], 0);
}

TEST(PickShare, SharesTiesOutAndFindsTheMedian) {
  const std::vector<FeatureRow> rows = {RowOf(5), RowOf(9), RowOf(9), RowOf(1), RowOf(6)};
  const int ink = static_cast<int>(Feature::Ink);
  // The value 9 is shared by options 1 and 2, so a key among them earns 1/2, and a key outside the
  // tie earns nothing.
  EXPECT_DOUBLE_EQ(PickShare(rows, ink, Pick::Largest, 1), 0.5);
  EXPECT_DOUBLE_EQ(PickShare(rows, ink, Pick::Largest, 0), 0.0);
  EXPECT_DOUBLE_EQ(PickShare(rows, ink, Pick::Smallest, 3), 1.0);
  // Sorted, the inks are 1, 5, 6, 9, 9; the middle one belongs to option 4 alone.
  EXPECT_DOUBLE_EQ(PickShare(rows, ink, Pick::Median, 4), 1.0);  // median 6
  const PickTie tie = PickTies(rows, ink, Pick::Largest, 2);
  EXPECT_EQ(tie.tied, 2);
  EXPECT_TRUE(tie.key);
}

// The exact tail against every placement of the keys, enumerated.
TEST(ExactTail, MatchesEveryPlacementOfTheKeys) {
  const std::vector<PickTie> ties = {{1, true}, {2, true}, {1, false}, {3, true}};
  const std::vector<int> options = {6, 6, 8, 8};
  // The shares are 1, 1/2, 1 and 1/3, so sums run from 0 to 2.8333. The observed values include
  // sums that occur exactly, where the tail has to count the equal case.
  for (double observed : {0.0, 0.5, 1.0, 1.3333333333, 1.5, 1.8333333333, 2.5, 2.8333333333}) {
    double tail = 0;
    // Each bit of the mask says whether the key of that item falls among its tied options. For an
    // observed 2.5 only the masks with the first three items on qualify, giving 1/6 * 1/3 * 1/8 =
    // 1/144. The key flags in ties play no part here.
    for (int mask = 0; mask < 16; ++mask) {
      double p = 1, sum = 0;
      for (std::size_t i = 0; i < ties.size(); ++i) {
        const double hit = static_cast<double>(ties[i].tied) / options[i];
        const bool on = (mask >> i) & 1;
        p *= on ? hit : 1 - hit;
        if (on) sum += 1.0 / ties[i].tied;
      }
      // The margin lets a sum count as equal despite rounding; 1.3333333333 and its like are also
      // cut off after ten decimals.
      if (sum >= observed - 1e-9) tail += p;
    }
    EXPECT_NEAR(ExactTail(ties, options, observed), tail, 1e-12) << observed;
  }
  // Twelve sure misses and a hit at chance 1/8 in each of twelve items: P(at least 3 hits).
  const std::vector<PickTie> twelve(12, {1, true});
  const std::vector<int> eight(12, 8);
  double atMostTwo = 0;
  for (int k = 0; k <= 2; ++k) {
    // tgamma(n + 1) is n!, so the quotient is the binomial coefficient, 66 for k = 2, and the sum
    // is the chance of 0, 1 or 2 hits.
    atMostTwo += std::tgamma(13) / (std::tgamma(k + 1) * std::tgamma(13 - k)) *
                 std::pow(1.0 / 8, k) * std::pow(7.0 / 8, 12 - k);
  }
  EXPECT_NEAR(ExactTail(twelve, eight, 3), 1 - atMostTwo, 1e-12);
}

TEST(TolerantDifference, IgnoresALineMovedByAPixel) {
  const Bitmap a = Boxes(60, 40, {{10, 10, 40, 30}});
  const Bitmap moved = Boxes(60, 40, {{11, 10, 41, 30}});
  const Bitmap bigger = Boxes(60, 40, {{6, 6, 44, 34}});
  EXPECT_EQ(TolerantDifference(a, moved), 0);
  EXPECT_EQ(TolerantDifference(a, a), 0);
  // The sides lie 4 pixels apart, beyond the tolerance, so the ink of both pictures counts in
  // full: 100 + 132.
  EXPECT_EQ(TolerantDifference(a, bigger), a.Count() + bigger.Count());
}

TEST(KeyExtremes, FindsTheKeyAloneAtAnEndButNotATie) {
  const std::vector<FeatureRow> alone = {RowOf(100), RowOf(50), RowOf(60)};
  const std::vector<FeatureRow> tied = {RowOf(100), RowOf(99), RowOf(60)};  // within 6 %
  const std::vector<FeatureRow> inside = {RowOf(70), RowOf(99), RowOf(60)};
  auto inkExtreme = [](const std::vector<FeatureRow>& rows) {
    // Option 0 is the key. Only ink is looked for in the result, because the other features are
    // equal in all rows.
    for (Feature f : KeyExtremes(rows, 0)) {
      if (f == Feature::Ink) return true;
    }
    return false;
  };
  EXPECT_TRUE(inkExtreme(alone));
  EXPECT_FALSE(inkExtreme(tied));
  EXPECT_FALSE(inkExtreme(inside));
}

// Items whose key is always the option of most ink: both learners, trained on some, find the
// key in the others; with the key placed without regard to ink, they do not.
TEST(Learners, FindAPlantedCueAndNoneWhereThereIsNone) {
  std::vector<std::vector<FeatureRow>> rows;
  std::vector<int> keys, blind;
  std::vector<bool> train;
  for (int i = 0; i < 40; ++i) {
    std::vector<FeatureRow> item;
    // For k from 0 to 5, k * 7 has different remainders modulo 11, so no two options of an item
    // share an ink value and the largest is unique.
    for (int k = 0; k < 6; ++k) item.push_back(RowOf(10 + (k * 7 + i * 3) % 11));
    std::size_t most = 0;
    for (std::size_t k = 1; k < item.size(); ++k) {
      // Index 0 is read as ink, so the planted key depends on Feature::Ink being the first
      // feature.
      if (item[k][0] > item[most][0]) most = k;
    }
    rows.push_back(item);
    keys.push_back(static_cast<int>(most));
    // These keys cycle through the six positions without looking at ink.
    blind.push_back((i * 5) % 6);
    train.push_back(i < 28);
  }
  auto held = [&](const std::vector<double>& shares) {
    double sum = 0;
    // Averages over the twelve items kept out of training. The 28 here and in the train flags must
    // stay the same, or trained items would enter the score.
    for (int i = 28; i < 40; ++i) sum += shares[static_cast<std::size_t>(i)];
    return sum / 12;
  };
  EXPECT_GT(held(LogisticHeldOut(rows, keys, train)), 0.9);
  EXPECT_GT(held(TreeHeldOut(rows, keys, train)), 0.9);
  // Two runs on the same input must agree exactly, not just closely.
  EXPECT_EQ(LogisticHeldOut(rows, keys, train), LogisticHeldOut(rows, keys, train));
  EXPECT_LT(held(TreeHeldOut(rows, blind, train)), 0.5);
}

}  // namespace
}  // namespace peklar::itemgen

namespace peklar::itemgen {
namespace {

// A bank whose answer is always the option of the largest box: the audit names that pick in
// every set, and the learners trained on four sets find the fifth's answers.
TEST(AuditFeatures, FailsABankWhoseAnswerIsTheLargestOption) {
  std::vector<DrawnItem> bank;
  for (int n = 1; n <= 60; ++n) {
    DrawnItem item;
    item.number = n;
    const int options = n < 25 ? 6 : 8;
    for (int k = 0; k < options; ++k) {
      // 5 has no common factor with 6 or 8, so the remainders take each value from 0 to options -
      // 1 once and exactly one box is largest. For n = 1 the key is k = 2: 11 % 6 = 5, size 19.
      const int size = 4 + (k * 5 + n) % options * 3;
      item.options.push_back(Boxes(60, 40, {{5, 5, 5 + size, 5 + size / 2}}));
      if ((k * 5 + n) % options == options - 1) item.key = k;
    }
    item.cells = {item.options[0]};
    bank.push_back(item);
  }
  const FeatureAudit audit = AuditFeatures(bank);
  auto names = [&](const std::string& words) {
    return std::any_of(audit.problems.begin(), audit.problems.end(),
                       [&](const std::string& p) { return p.find(words) != std::string::npos; });
  };
  for (const char* set : {"set A", "set B", "set C", "set D", "set E"}) {
    // The search is for literal text, so rewording the audit's messages means changing these
    // strings too.
    EXPECT_TRUE(names(std::string(set) + ": the largest ink finds the answer at 1.000"));
  }
  EXPECT_TRUE(names("set C: the logistic regression trained on the other sets"));
  EXPECT_TRUE(names("set D: the decision tree trained on the other sets"));
  ASSERT_EQ(audit.picks.size(), static_cast<std::size_t>(kFeatureCount));
  const FeatureSetRate& r = audit.picks[static_cast<std::size_t>(Feature::Ink)][0][2];
  EXPECT_DOUBLE_EQ(r.rate, 1.0);
  // Twelve items of eight options, each hit by a pick without ties, have probability (1/8)^12,
  // about 1.5e-11; the tolerance is far below that.
  EXPECT_NEAR(r.p, std::pow(1.0 / 8, 12), 1e-20);
  // A part of a bank is measured, and held to nothing.
  const std::vector<DrawnItem> part(bank.begin(), bank.begin() + 5);
  EXPECT_TRUE(AuditFeatures(part).problems.empty());
}

}  // namespace
}  // namespace peklar::itemgen
