/*
 * Derives the anchors from age alone by closed formulas. ModelScore shifts the logit of
 * ModelMedian by a quantile times ModelSpread and maps the result back into 0-60; ModelAnchors
 * rounds it. ClosestToRoundingBoundary measures the same unrounded scores at the groups' typical
 * ages.
 */
#include "tools/norms/NormsModel.h"

#include <algorithm>
#include <cmath>

#include "tools/norms/AgeGroups.h"

namespace peklar::norms {

namespace {

constexpr double kFullScale = 60;
// Standard normal quantiles of the 5th to 95th percentiles.
constexpr std::array<double, 7> kQuantiles{
    -1.6448536269514722, -1.2815515655446004, -0.6744897501960817, 0.0,
    0.6744897501960817,  1.2815515655446004,  1.6448536269514722};

}  // namespace

double ModelMedian(double age) {
  const double growth = 51 - 41 * std::exp(-(age - 5) / 5);
  const double decline = 0.01 * std::pow(std::max(0.0, age - 30), 2);
  return growth - decline;
}

double ModelSpread(double age) {
  return 0.60 + 0.20 * std::clamp((age - 8) / 12, 0.0, 1.0);
}

double ModelScore(double age, std::size_t k) {
  const double median = ModelMedian(age);
  // The median must lie strictly between 0 and 60 or the logarithm is not finite; ModelMedian
  // keeps to that from about age 4 to 101.
  const double logit = std::log(median / (kFullScale - median)) + kQuantiles[k] * ModelSpread(age);
  return kFullScale / (1 + std::exp(-logit));
}

Anchors ModelAnchors(double age) {
  Anchors anchors{};
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    anchors[k] = static_cast<int>(std::lround(ModelScore(age, k)));
  }
  return anchors;
}

double ClosestToRoundingBoundary() {
  double closest = 1;
  for (const AgeGroup& group : AgeGroups()) {
    for (std::size_t k = 0; k < kQuantiles.size(); ++k) {
      const double score = ModelScore(group.typicalAge, k);
      // A score of 20.4 gives 0.1; a whole score gives 0.5, the largest distance possible.
      closest = std::min(closest, std::abs(score - std::floor(score) - 0.5));
    }
  }
  return closest;
}

}  // namespace peklar::norms
