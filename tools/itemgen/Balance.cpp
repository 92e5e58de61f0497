#include "tools/itemgen/Balance.h"

#include <algorithm>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Build.h"
#include "tools/itemgen/Features.h"

namespace peklar::itemgen {

namespace {

constexpr int kPasses = 50;
constexpr double kOverLimit = 1000;
constexpr int kSetItems = 12;
constexpr int kBankRounds = 12;
// The balancing aims a little under the limits, so that what the checker measures on the files
// (the same pictures) keeps clear of them.
constexpr double kAim = 0.999;

struct Cost {
  double cost = 0;
  double over = 0;  // summed rates above the limits
};

// The cost of a set's choices: every rate's distance from the rate of guessing, and a heavy
// price for a rate above its limit.
Cost SetCost(const std::vector<const OptionChoice*>& choices, bool patterns, bool arithmetic,
             double chance) {
  const double n = static_cast<double>(choices.size());
  Shares rate{};
  std::vector<double> picks(choices.front()->pickShares.size(), 0.0);
  for (const OptionChoice* c : choices) {
    for (std::size_t k = 0; k < kStrategyCount; ++k) rate[k] += c->shares[k] / n;
    for (std::size_t k = 0; k < picks.size(); ++k) picks[k] += c->pickShares[k] / n;
  }
  Cost cost;
  auto add = [&](double r, double limit) {
    cost.cost += (r - chance) * (r - chance);
    const double over = std::max(0.0, r - limit * kAim);
    cost.over += over;
    cost.cost += kOverLimit * over;
  };
  for (Strategy strategy : kStrategies) {
    if (patterns && ExemptForPatterns(strategy)) continue;
    const auto k = static_cast<std::size_t>(strategy);
    add(rate[k], arithmetic && strategy == Strategy::MedianInk ? chance : kAuditLimit * chance);
  }
  const std::size_t featurePicks = static_cast<std::size_t>(kFeatureCount) * kPicks.size();
  for (std::size_t k = 0; k < picks.size(); ++k) {
    // Past the feature picks: guessing among the options not alone at an extreme.
    if (k < featurePicks && patterns && ComparesWithMatrix(static_cast<Feature>(k / kPicks.size())))
      continue;
    add(picks[k], kFeatureLimit * chance);
  }
  return cost;
}

struct SetShape {
  bool patterns, arithmetic;
  double chance;
};

SetShape ShapeOfSet(const Item& first) {
  return {first.model.grid == 1, first.model.number >= 49, 1.0 / Shape(first.model.layout).options};
}

std::vector<const OptionChoice*> InUse(const std::vector<Item*>& items,
                                       const std::vector<std::size_t>& use) {
  std::vector<const OptionChoice*> choices;
  for (std::size_t i = 0; i < items.size(); ++i) choices.push_back(&items[i]->alternatives[use[i]]);
  return choices;
}

// Lowers `objective` one item's alternative at a time, taking each change that lowers it, pass
// after pass until none does (or the passes run out).
template <typename Objective>
void Descend(const std::vector<Item*>& items, std::vector<std::size_t>& use,
             const Objective& objective) {
  double cost = objective(use);
  for (int pass = 0; pass < kPasses; ++pass) {
    bool changed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::vector<std::size_t> trial = use;
      for (std::size_t a = 0; a < items[i]->alternatives.size(); ++a) {
        trial[i] = a;
        const double c = objective(trial);
        if (c < cost - 1e-12) {
          cost = c;
          use[i] = a;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
}

}  // namespace

void BalanceSet(std::vector<Item>& items) {
  if (items.empty()) return;
  const SetShape shape = ShapeOfSet(items.front());
  std::vector<Item*> pointers;
  for (Item& item : items) pointers.push_back(&item);
  std::vector<std::size_t> in(items.size(), 0);
  auto objective = [&](const std::vector<std::size_t>& use) {
    return SetCost(InUse(pointers, use), shape.patterns, shape.arithmetic, shape.chance).cost;
  };
  Descend(pointers, in, objective);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (in[i] != items[i].inUse) UseChoice(items[i], in[i]);
  }
}

void BalanceBank(std::vector<Item>& bank) {
  const std::size_t sets = bank.size() / kSetItems;
  for (int round = 0; round < kBankRounds; ++round) {
    bool clear = true;
    for (std::size_t s = 0; s < sets; ++s) {
      std::vector<std::vector<FeatureRow>> rows;
      std::vector<int> keys;
      std::vector<bool> train;
      for (std::size_t i = 0; i < bank.size(); ++i) {
        const OptionChoice& c = bank[i].alternatives[bank[i].inUse];
        rows.push_back(c.rows);
        keys.push_back(c.answer - 1);
        train.push_back(i / kSetItems != s);
      }
      const LogisticModel logistic = TrainLogistic(rows, keys, train);
      const TreeModel tree = TrainTree(rows, keys, train);
      std::vector<Item*> items;
      std::vector<std::size_t> use;
      for (std::size_t i = s * kSetItems; i < (s + 1) * kSetItems; ++i) {
        items.push_back(&bank[i]);
        use.push_back(bank[i].inUse);
      }
      const SetShape shape = ShapeOfSet(*items.front());
      auto shares = [&](std::size_t i, std::size_t a) {
        const OptionChoice& c = items[i]->alternatives[a];
        return std::pair{ModelShare(logistic, c.rows, c.answer - 1),
                         ModelShare(tree, c.rows, c.answer - 1)};
      };
      double hitsLogistic = 0, hitsTree = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const auto [l, t] = shares(i, use[i]);
        hitsLogistic += l;
        hitsTree += t;
      }
      const double limit = kFeatureLimit * shape.chance * kAim * static_cast<double>(items.size());
      if (hitsLogistic <= limit && hitsTree <= limit) continue;
      clear = false;
      // The set's choices again, by the set's cost and a heavy price for the learners' hits
      // above their limit, one item's alternative at a time while any change lowers it: the
      // learners stay as trained on the other sets.
      std::vector<std::vector<std::pair<double, double>>> found(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t a = 0; a < items[i]->alternatives.size(); ++a)
          found[i].push_back(shares(i, a));
      }
      auto objective = [&](const std::vector<std::size_t>& trial) {
        double l = 0, t = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
          l += found[i][trial[i]].first;
          t += found[i][trial[i]].second;
        }
        const Cost c = SetCost(InUse(items, trial), shape.patterns, shape.arithmetic, shape.chance);
        return c.cost + kOverLimit * (std::max(0.0, l - limit) + std::max(0.0, t - limit));
      };
      Descend(items, use, objective);
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (use[i] != items[i]->inUse) UseChoice(*items[i], use[i]);
      }
    }
    if (clear) return;
  }
}

}  // namespace peklar::itemgen
