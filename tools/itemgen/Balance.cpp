#include "tools/itemgen/Balance.h"

#include <algorithm>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Build.h"

namespace peklar::itemgen {

namespace {

constexpr int kPasses = 50;
constexpr double kOverLimit = 1000;

}  // namespace

void BalanceSet(std::vector<Item>& items) {
  if (items.empty()) return;
  const int first = items.front().model.number;
  const bool patterns = items.front().model.grid == 1;
  const bool arithmetic = first >= 49;
  const double chance = 1.0 / Shape(items.front().model.layout).options;
  const double n = static_cast<double>(items.size());
  std::vector<std::size_t> in(items.size(), 0);
  auto objective = [&](const std::vector<std::size_t>& use) {
    Shares rate{};
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Shares& s = items[i].alternatives[use[i]].shares;
      for (int k = 0; k < kStrategyCount; ++k) rate[k] += s[k] / n;
    }
    double cost = 0;
    for (Strategy strategy : kStrategies) {
      const int k = static_cast<int>(strategy);
      if (patterns && ExemptForPatterns(strategy)) continue;
      const double limit =
          arithmetic && strategy == Strategy::MedianInk ? chance : kAuditLimit * chance;
      cost += (rate[k] - chance) * (rate[k] - chance);
      cost += kOverLimit * std::max(0.0, rate[k] - limit);
    }
    return cost;
  };
  double cost = objective(in);
  for (int pass = 0; pass < kPasses; ++pass) {
    bool changed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::vector<std::size_t> trial = in;
      for (std::size_t a = 0; a < items[i].alternatives.size(); ++a) {
        trial[i] = a;
        const double c = objective(trial);
        if (c < cost - 1e-12) {
          cost = c;
          in[i] = a;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (in[i] != 0) UseChoice(items[i], in[i]);
  }
}

}  // namespace peklar::itemgen
