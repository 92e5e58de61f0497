/*
 * Converts a percentile to a deviation IQ through the normal distribution, settles which
 * reliability a report may use, and finds the age range of a norms line. DeviationIqOf yields a
 * figure or a bound; BandOf widens only a figure, using a reliability such as ReliabilityOf
 * supplies. The functions keep no state, so they depend on each other only through the values
 * handed on.
 */
#include "tools/report/Scales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "scoring/Norms.h"
#include "tools/norms/AgeGroups.h"
#include "tools/report/Texts.h"

namespace peklar::report {

// Using erfc of -z, not 1 minus a value near 1, keeps small lower tails accurate, which the
// correction step in NormalQuantile needs.
double NormalBelow(double z) {
  return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

double NormalQuantile(double p) {
  // Acklam's rational approximations (relative error below 1.2e-9), then one step of Halley's
  // method on Φ(z) - p, which brings the error to that of erfc.
  constexpr std::array<double, 6> a{-3.969683028665376e+01, 2.209460984245205e+02,
                                    -2.759285104469687e+02, 1.383577518672690e+02,
                                    -3.066479806614716e+01, 2.506628277459239e+00};
  constexpr std::array<double, 5> b{-5.447609879822406e+01, 1.615858368580409e+02,
                                    -1.556989798598866e+02, 6.680131188771972e+01,
                                    -1.328068155288572e+01};
  constexpr std::array<double, 6> c{-7.784894002430293e-03, -3.223964580411365e-01,
                                    -2.400758277161838e+00, -2.549732539343734e+00,
                                    4.374664141464968e+00,  2.938163982698783e+00};
  constexpr std::array<double, 4> d{7.784695709041462e-03, 3.224671290700398e-01,
                                    2.445134137142996e+00, 3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  double z = 0;
  // Both tails share one formula by symmetry: p = 0.99 is computed as 0.01, giving q of about 3.03
  // and z of about -2.33, and the sign is then turned. At p = 0 or 1 the logarithm leads to a
  // result that is not a number.
  if (p < kLow || p > 1 - kLow) {
    const double q = std::sqrt(-2 * std::log(p < kLow ? p : 1 - p));
    z = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    if (p > 1 - kLow) z = -z;
  } else {
    const double q = p - 0.5;
    const double r = q * q;
    z = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  }
  const double e = NormalBelow(z) - p;
  // The error divided by the normal density at z, which is the plain Newton step; the next line
  // adds Halley's second-order term.
  const double u = e * std::sqrt(2 * M_PI) * std::exp(z * z / 2);
  return z - u / (1 + z * u / 2);
}

int DeviationIq::Rounded() const {
  return static_cast<int>(std::lround(value));
}

std::string DeviationIq::Text() const {
  switch (kind) {
    case Kind::Below:
      return "低于 " + std::to_string(kLowestIqBound) + " below " + std::to_string(kLowestIqBound);
    case Kind::Above:
      return "高于 " + std::to_string(kHighestIqBound) + " above " +
             std::to_string(kHighestIqBound);
    case Kind::Value:
      break;
  }
  return std::to_string(Rounded());
}

DeviationIq DeviationIqOf(int percentile) {
  // Both ends are taken out before the quantile, which is not finite there. Percentile 90 gets
  // past them and gives 100 + 15 × 1.2816 = 119.22, shown as 119.
  if (percentile <= 0) return {DeviationIq::Kind::Below, kLowestIqBound};
  if (percentile >= 100) return {DeviationIq::Kind::Above, kHighestIqBound};
  return {DeviationIq::Kind::Value, 100 + 15 * NormalQuantile(percentile / 100.0)};
}

Reliability ReliabilityOf(std::optional<double> given, int completedSessions,
                          std::optional<double> kr20) {
  if (given) return {given, "给定 given with the norms (--reliability)"};
  // Tested before the KR-20, so a small sample is reported as too small whatever its KR-20 is.
  if (completedSessions < kLeastSessionsForKr20) {
    return {std::nullopt, "所读记录中已完成的测验少于 " + std::to_string(kLeastSessionsForKr20) +
                              " 个，信度未知 the reliability is not known: fewer than " +
                              std::to_string(kLeastSessionsForKr20) +
                              " completed tests in the records read (" +
                              std::to_string(completedSessions) + "), and none given"};
  }
  if (!kr20 || *kr20 <= 0) {
    return {std::nullopt, "所读记录的 KR-20 不大于 0 the KR-20 of the records read is not above 0"};
  }
  return {kr20, "所读记录中 " + std::to_string(completedSessions) +
                    " 个已完成测验的 KR-20 the KR-20 of the " + std::to_string(completedSessions) +
                    " completed tests read"};
}

std::optional<Band> BandOf(const DeviationIq& iq, double reliability) {
  // The negated comparisons also refuse a reliability that is not a number.
  if (iq.kind != DeviationIq::Kind::Value || !(reliability > 0) || !(reliability < 1)) {
    return std::nullopt;
  }
  const double half = 1.645 * 15 * std::sqrt(1 - reliability);
  const double low = iq.value - half, high = iq.value + half;
  const auto percentile = [](double value) {
    // Works from the unrounded ends: 90.13 gives percentile 26, while the rounded 90 would give
    // 25.
    return static_cast<int>(std::lround(100 * NormalBelow((value - 100) / 15)));
  };
  return Band{static_cast<int>(std::lround(low)), static_cast<int>(std::lround(high)),
              percentile(low), percentile(high)};
}

AgeGroupUsed AgeGroupOf(double decimalAge) {
  // The decimal age as the program holds it: hundredths, in single precision.
  const float age = static_cast<float>(std::floor(decimalAge * 100 + 0.5) / 100);
  // The group is then looked up by this line, not by age, so the range shown belongs to the norms
  // actually used.
  const int line = NormsRow(age);
  for (const norms::AgeGroup& group : norms::AgeGroups()) {
    if (group.line != line) continue;
    const auto years = [](int hundredths) { return Fixed(hundredths / 100.0, 2); };
    if (group.lowest == norms::kNoEnd) {
      // The highest age is inclusive and in hundredths, so 599 is worded as below 6.00.
      return {line, years(group.highest + 1) + " 以下 below " + years(group.highest + 1)};
    }
    if (group.highest == norms::kNoEnd) {
      return {line, years(group.lowest) + " 以上 and above"};
    }
    return {line, years(group.lowest) + "–" + years(group.highest)};
  }
  return {line, "?"};
}

}  // namespace peklar::report
