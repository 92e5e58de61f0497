#include "tools/report/GroupStats.h"

#include <cmath>

namespace peklar::report {

namespace {

constexpr int kBankItems = 60;

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// The sum of squared deviations from the mean.
double SquaredDeviations(const std::vector<double>& values) {
  const double mean = Mean(values);
  double sum = 0;
  for (double v : values) sum += (v - mean) * (v - mean);
  return sum;
}

}  // namespace

std::optional<double> PointBiserial(const std::vector<int>& right, const std::vector<int>& rest) {
  const std::size_t n = right.size();
  if (n < 2 || rest.size() != n) return std::nullopt;
  double sumRight = 0, sumWrong = 0;
  int countRight = 0;
  std::vector<double> y;
  for (std::size_t i = 0; i < n; ++i) {
    y.push_back(rest[i]);
    if (right[i]) {
      sumRight += rest[i];
      ++countRight;
    } else {
      sumWrong += rest[i];
    }
  }
  const int countWrong = static_cast<int>(n) - countRight;
  if (countRight == 0 || countWrong == 0) return std::nullopt;
  const double sy = std::sqrt(SquaredDeviations(y) / static_cast<double>(n));
  if (sy < 1e-12) return std::nullopt;
  const double p = static_cast<double>(countRight) / static_cast<double>(n);
  const double m1 = sumRight / countRight, m0 = sumWrong / countWrong;
  return (m1 - m0) / sy * std::sqrt(p * (1 - p));
}

GroupStats ComputeGroupStats(const std::vector<record::Session>& all) {
  // The figures are of completed tests: an abandoned or interrupted one has no score.
  std::vector<record::Session> sessions;
  for (const record::Session& s : all) {
    if (s.Completed()) sessions.push_back(s);
  }
  GroupStats g;
  g.sessions = static_cast<int>(sessions.size());
  std::vector<double> scores;
  for (const record::Session& s : sessions) {
    scores.push_back(s.numberCorrect);
    ++g.histogram[static_cast<std::size_t>(s.numberCorrect)];
    if (!s.normsIllustrative) {
      ++g.normsUnknown;
    } else if (*s.normsIllustrative) {
      ++g.illustrativeNorms;
    } else {
      ++g.otherNorms;
    }
  }
  const double n = static_cast<double>(scores.size());
  if (!scores.empty()) {
    g.mean = Mean(scores);
    g.populationSd = std::sqrt(SquaredDeviations(scores) / n);
  }
  if (scores.size() >= 2) g.sampleSd = std::sqrt(SquaredDeviations(scores) / (n - 1));

  // KR-20 = k / (k - 1) * (1 - sum of p_j q_j / variance), over the k = 15 positions, with the
  // population variance of the scores (divisor n), as p_j q_j are population variances too.
  if (scores.size() >= 2) {
    double sumPq = 0;
    for (int j = 0; j < record::kPositions; ++j) {
      int right = 0;
      for (const record::Session& s : sessions)
        right += s.positions[static_cast<std::size_t>(j)].right;
      const double p = right / n;
      g.positionProportionRight[static_cast<std::size_t>(j)] = p;
      sumPq += p * (1 - p);
    }
    const double variance = SquaredDeviations(scores) / n;
    if (variance > 1e-12) {
      const double k = record::kPositions;
      g.kr20 = k / (k - 1) * (1 - sumPq / variance);
    }
  }

  for (int item = 1; item <= kBankItems; ++item) {
    ItemStats stats;
    stats.item = item;
    std::vector<int> right, rest;
    double seconds = 0;
    for (const record::Session& s : sessions) {
      for (const record::Position& p : s.positions) {
        if (p.item != item) continue;
        right.push_back(p.right ? 1 : 0);
        rest.push_back(s.numberCorrect - (p.right ? 1 : 0));
        seconds += p.seconds;
      }
    }
    stats.shown = static_cast<int>(right.size());
    if (stats.shown > 0) {
      int r = 0;
      for (int x : right) r += x;
      stats.proportionRight = static_cast<double>(r) / stats.shown;
      stats.meanSeconds = seconds / stats.shown;
      stats.pointBiserial = PointBiserial(right, rest);
    }
    g.items.push_back(stats);
  }
  return g;
}

}  // namespace peklar::report
