#pragma once

#include "tools/norms/NormsFileText.h"

// An illustrative model of raw scores on a 60-item matrix test over the life span; it stands
// in for norms until results of real participants replace it (docs/DATA.md).
//
// Scores are modelled on the logit of the fraction correct, x = ln(s / (60 - s)), which keeps
// them inside 0-60 and squeezes the upper tail near the ceiling as real scores are squeezed:
//   median  M(t) = 51 - 41 exp(-(t - 5) / 5) - 0.01 max(0, t - 30)^2   (t: age in years)
//   spread  sigma(t) = 0.60 + 0.20 clamp((t - 8) / 12, 0, 1)           (logit standard deviation)
//   anchor  S_p(t) = 60 / (1 + exp(-(ln(M / (60 - M)) + z_p sigma)))  rounded
// where z_p is the standard normal quantile of percentile p. Growth is fast in childhood and
// levels off in early adulthood; from 30 on a slowly quickening decline sets in.
namespace peklar::norms {

double ModelMedian(double age);
double ModelSpread(double age);
// The unrounded anchor at percentile kPercentiles[k].
double ModelScore(double age, std::size_t k);
// The seven anchors at `age`, rounded to whole raw scores.
Anchors ModelAnchors(double age);
// How close the unrounded anchor of any group comes to a rounding boundary (x.5); the file
// is reproducible across maths libraries only while this is well above their last-bit errors.
double ClosestToRoundingBoundary();

}  // namespace peklar::norms
