#pragma once

#include <optional>
#include <string>

#include "tools/record/ResultsFile.h"

// What the reports say beside the program's own figures: the deviation IQ of a percentile, the
// 90 % band of a result, the age group whose norms the program used. docs/REPORTS.md gives the
// formulas.
namespace peklar::report {

// The standard normal distribution: its quantile z of a probability p (0 < p < 1), and the
// probability below z.
double NormalQuantile(double p);
double NormalBelow(double z);

// The deviation IQ (mean 100, SD 15) of a percentile P: 100 + 15 z(P / 100), for P from 1 to 99.
// A percentile of 0 or less says only that the result lies below the first percentile, one of
// 100 or more only that it lies above the 99th: the IQ is then a bound, below 65 or above 135
// (the deviation IQs of percentiles 1 and 99).
struct DeviationIq {
  enum class Kind { Value, Below, Above };
  Kind kind = Kind::Value;
  double value = 0;  // unrounded, for the band; for a bound, the bound
  int Rounded() const;
  // "112", "低于 65 below 65", "高于 135 above 135".
  std::string Text() const;
};
DeviationIq DeviationIqOf(int percentile);
inline constexpr int kLowestIqBound = 65, kHighestIqBound = 135;

// The program's IQ figure of a percentile, the formula it is made by: rounded(P × 0.7 + 64.35).
inline constexpr const char* kProgramIqFormula = "round(P × 0.7 + 64.35)";

// Where the reliability of the 90 % band comes from.
struct Reliability {
  std::optional<double> value;  // none: no band
  std::string source;           // how it was found, or why there is none
};
// The reliability the reports use: `given` (--reliability, from the norms' documentation) when
// there is one, else the KR-20 of the completed tests read when there are at least
// kLeastSessionsForKr20 of them and it is above 0; otherwise none, and why.
inline constexpr int kLeastSessionsForKr20 = 30;
Reliability ReliabilityOf(std::optional<double> given, int completedSessions,
                          std::optional<double> kr20);

// The 90 % band of a deviation IQ: IQ ± 1.645 × 15 × √(1 − r), and the percentiles of its ends.
struct Band {
  int lowIq, highIq;
  int lowPercentile, highPercentile;  // 0-100, as Φ gives them, rounded
};
std::optional<Band> BandOf(const DeviationIq& iq, double reliability);

// The norms line the program read for the session's decimal age (NormsRow), and its age range:
// "20.00–29.99", "6.00 以下 below 6.00", "70.00 以上 and above".
struct AgeGroupUsed {
  int line;
  std::string ages;
};
AgeGroupUsed AgeGroupOf(double decimalAge);

}  // namespace peklar::report
