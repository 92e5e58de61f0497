#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/record/ResultsFile.h"

// The figures of a group of sessions. The score is the number correct of the 15 positions.
// Each test draws its 15 items from a bank of 60 (3 of the 12 of each set), so the sessions of a
// group have answered different items: KR-20 is taken over the 15 positions, and the item
// figures over the sessions that were shown each bank item. Only completed tests count; the
// others are counted apart. docs/REPORTS.md gives the formulas.
namespace peklar::report {

struct ItemStats {
  int item = 0;                           // 1-60
  int shown = 0;                          // sessions that were shown it
  std::optional<double> proportionRight;  // none when shown = 0
  std::optional<double> pointBiserial;    // none when it cannot be computed (see below)
  std::optional<double> meanSeconds;
};

struct GroupStats {
  int sessions = 0;                    // completed tests
  int abandoned = 0, interrupted = 0;  // tests not completed, left out of every figure
  std::array<int, 16> histogram{};     // sessions with 0 ... 15 correct
  std::optional<double> mean;
  std::optional<double> sampleSd;      // divisor n - 1; none below 2 sessions
  std::optional<double> populationSd;  // divisor n
  std::optional<double> kr20;          // none below 2 sessions or with no spread of scores
  std::array<double, record::kPositions> positionProportionRight{};
  std::vector<ItemStats> items;  // the 60 bank items, in order
  int illustrativeNorms = 0;     // sessions scored with the shipped illustrative norms
  int otherNorms = 0;            // with other norms
  int normsUnknown = 0;          // version 1 rows, which do not say
};

// The figures gathered one session at a time, in memory that does not grow with the group: sums
// of whole numbers, so that the figures are exact whatever the order and the size.
class GroupAccumulator {
 public:
  void Add(const record::Session& session);
  GroupStats Result() const;

 private:
  struct ItemSums {
    std::int64_t shown = 0, right = 0;
    std::int64_t rest = 0, restSquares = 0, restOfRight = 0;  // the rest scores Y
    double seconds = 0;
  };
  GroupStats counts_;
  std::int64_t sum_ = 0, sumSquares_ = 0;
  std::array<std::int64_t, record::kPositions> positionRight_{};
  std::array<ItemSums, 60> items_{};
};

GroupStats ComputeGroupStats(const std::vector<record::Session>& sessions);

// The Pearson correlation of a right/wrong item x (1/0) with the rest score y (the number
// correct without this item), in its point-biserial form (M1 - M0) / s_y * sqrt(p q), where s_y
// is the population standard deviation of y. None with fewer than 2 pairs, when everyone was
// right or everyone wrong (p q = 0), or when y does not vary.
std::optional<double> PointBiserial(const std::vector<int>& right, const std::vector<int>& rest);

}  // namespace peklar::report
