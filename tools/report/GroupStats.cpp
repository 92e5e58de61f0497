/*
 * Turns test sessions into group figures in two stages: Add folds one session into running sums
 * and counters, and Result derives the means, spreads, KR-20 and item figures from them. Sessions
 * themselves are not kept, so a new figure needs its own sum in Add. Result works on a copy of the
 * counters and changes nothing, so it can be called between Adds. PointBiserial reduces raw pairs
 * to the same sums and shares the formula and its guards with the accumulator.
 */
#include "tools/report/GroupStats.h"

#include <cmath>

namespace peklar::report {

namespace {

// Must equal the length of items_ in the header, which is written there as a plain 60: Add and
// Result index that array up to this number.
constexpr int kBankItems = 60;

// The point-biserial correlation from the sums over the n sessions shown an item: of the rest
// scores Y, of their squares, and of the Y of those right.
std::optional<double> PointBiserialOfSums(std::int64_t n, std::int64_t right, std::int64_t sumY,
                                          std::int64_t sumY2, std::int64_t sumYRight) {
  // With nobody right or nobody wrong, one of the two means below would divide by zero.
  if (n < 2 || right == 0 || right == n) return std::nullopt;
  // n² times the population variance of Y, exact in whole numbers.
  const std::int64_t spread = n * sumY2 - sumY * sumY;
  if (spread <= 0) return std::nullopt;
  const double count = static_cast<double>(n);
  // Rest scores 2 1 0 0 give sums 3 and 5, so spread = 4 × 5 − 3² = 11 and s_y = √11 / 4 = 0.829.
  const double sy = std::sqrt(static_cast<double>(spread)) / count;
  const double p = static_cast<double>(right) / count;
  const double m1 = static_cast<double>(sumYRight) / static_cast<double>(right);
  const double m0 = static_cast<double>(sumY - sumYRight) / static_cast<double>(n - right);
  return (m1 - m0) / sy * std::sqrt(p * (1 - p));
}

}  // namespace

std::optional<double> PointBiserial(const std::vector<int>& right, const std::vector<int>& rest) {
  if (rest.size() != right.size()) return std::nullopt;
  std::int64_t countRight = 0, sumY = 0, sumY2 = 0, sumYRight = 0;
  for (std::size_t i = 0; i < right.size(); ++i) {
    sumY += rest[i];
    // Widened before multiplying, so the product is formed in 64 bits.
    sumY2 += static_cast<std::int64_t>(rest[i]) * rest[i];
    if (right[i]) {
      ++countRight;
      sumYRight += rest[i];
    }
  }
  return PointBiserialOfSums(static_cast<std::int64_t>(right.size()), countRight, sumY, sumY2,
                             sumYRight);
}

void GroupAccumulator::Add(const record::Session& s) {
  switch (s.status) {
    case RecordStatus::Abandoned:
      ++counts_.abandoned;
      return;
    case RecordStatus::Interrupted:
      ++counts_.interrupted;
      return;
    case RecordStatus::Completed:
      break;
  }
  ++counts_.sessions;
  const int x = s.numberCorrect;
  // The score is used directly as an index, so it must lie in 0 to 15.
  ++counts_.histogram[static_cast<std::size_t>(x)];
  sum_ += x;
  sumSquares_ += x * x;
  if (!s.normsIllustrative) {
    ++counts_.normsUnknown;
  } else if (*s.normsIllustrative) {
    ++counts_.illustrativeNorms;
  } else {
    ++counts_.otherNorms;
  }
  for (std::size_t j = 0; j < s.positions.size(); ++j) {
    const record::Position& p = s.positions[j];
    positionRight_[j] += p.right ? 1 : 0;
    // The position was counted just above, so an item number outside the bank still enters KR-20
    // but no item figure.
    if (p.item < 1 || p.item > kBankItems) continue;
    ItemSums& item = items_[static_cast<std::size_t>(p.item - 1)];
    // The item's own point is taken out, or it would correlate with itself: a score of 3 leaves 2
    // if this item was right, 3 if wrong.
    const std::int64_t rest = x - (p.right ? 1 : 0);
    ++item.shown;
    item.right += p.right ? 1 : 0;
    item.rest += rest;
    item.restSquares += rest * rest;
    item.restOfRight += p.right ? rest : 0;
    item.seconds += p.seconds;
  }
}

GroupStats GroupAccumulator::Result() const {
  GroupStats g = counts_;
  const std::int64_t n = g.sessions;
  const double count = static_cast<double>(n);
  // n² times the population variance of the scores, exact in whole numbers.
  const std::int64_t spread = n * sumSquares_ - sum_ * sum_;
  // Scores 3 2 1 0 have sum 6 and squares 14: spread = 4 × 14 − 36 = 20, population variance 20 /
  // 16 = 1.25, sample variance 20 / 12 = 1.67.
  if (n >= 1) {
    g.mean = static_cast<double>(sum_) / count;
    g.populationSd = std::sqrt(static_cast<double>(spread)) / count;
  }
  if (n >= 2) g.sampleSd = std::sqrt(static_cast<double>(spread) / (count * (count - 1)));

  // KR-20 = k / (k - 1) * (1 - sum of p_j q_j / variance), over the k = 15 positions, with the
  // population variance of the scores (divisor n), as p_j q_j are population variances too.
  double sumPq = 0;
  for (std::size_t j = 0; j < positionRight_.size(); ++j) {
    const double p = n > 0 ? static_cast<double>(positionRight_[j]) / count : 0;
    g.positionProportionRight[j] = p;
    sumPq += p * (1 - p);
  }
  // Equal scores have a spread of 0, which would be the divisor in KR-20.
  if (n >= 2 && spread > 0) {
    const double variance = static_cast<double>(spread) / (count * count);
    const double k = record::kPositions;
    g.kr20 = k / (k - 1) * (1 - sumPq / variance);
  }

  // Items nobody was shown get an entry too, with empty figures, so that items[i - 1] is bank item
  // i.
  for (int item = 1; item <= kBankItems; ++item) {
    const ItemSums& sums = items_[static_cast<std::size_t>(item - 1)];
    ItemStats stats;
    stats.item = item;
    stats.shown = static_cast<int>(sums.shown);
    if (sums.shown > 0) {
      stats.proportionRight = static_cast<double>(sums.right) / static_cast<double>(sums.shown);
      stats.meanSeconds = sums.seconds / static_cast<double>(sums.shown);
      stats.pointBiserial = PointBiserialOfSums(sums.shown, sums.right, sums.rest, sums.restSquares,
                                                sums.restOfRight);
    }
    g.items.push_back(stats);
  }
  return g;
}

GroupStats ComputeGroupStats(const std::vector<record::Session>& sessions) {
  GroupAccumulator group;
  for (const record::Session& s : sessions) group.Add(s);
  return group.Result();
}

}  // namespace peklar::report
