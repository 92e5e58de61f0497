#include "tools/itemgen/FigureUnits.h"

#include <cmath>
#include <stdexcept>

namespace peklar::itemgen {

namespace {

// The product is exact in double precision; it never falls on a half, which the check below
// makes sure of, so rounding to nearest is unambiguous.
int RoundedProduct(int unit, float scale) {
  const double product = static_cast<double>(unit) * static_cast<double>(scale);
  if (product - std::floor(product) == 0.5) throw std::logic_error("figure unit on a half pixel");
  return static_cast<int>(std::lround(product));
}

std::optional<int> UnitFor(int offset, float scale) {
  const double exact = offset / static_cast<double>(scale);
  std::optional<int> best;
  double bestDistance = 1.0;
  for (int unit = static_cast<int>(std::floor(exact)) - 2;
       unit <= static_cast<int>(std::ceil(exact)) + 2; ++unit) {
    if (unit < 0 || unit > kMaxFigureUnit || RoundedProduct(unit, scale) != offset) continue;
    const double distance = std::fabs(unit * static_cast<double>(scale) - offset);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = unit;
    }
  }
  return best;
}

}  // namespace

int PixelOffsetX(int figureX) {
  return RoundedProduct(figureX, kScaleX);
}
int PixelOffsetY(int figureY) {
  return RoundedProduct(figureY, kScaleY);
}
std::optional<int> FigureUnitX(int offset) {
  return UnitFor(offset, kScaleX);
}
std::optional<int> FigureUnitY(int offset) {
  return UnitFor(offset, kScaleY);
}

}  // namespace peklar::itemgen
