#include <algorithm>
#include <stdexcept>

#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

std::vector<Item> Bank() {
  std::vector<Item> bank;
  for (auto set : {SetA, SetB, SetC, SetD, SetE}) {
    for (Item& item : set()) bank.push_back(std::move(item));
  }
  BalanceBank(bank);
  // Each set in the order of how hard its items look, the designed difficulty breaking ties:
  // the items are numbered by it (the answer positions and everything else stay with the
  // item).
  for (std::size_t first = 0; first < bank.size(); first += 12) {
    const auto begin = bank.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(begin, begin + 12, [](const Item& a, const Item& b) {
      if (a.model.looks != b.model.looks) return a.model.looks < b.model.looks;
      return a.model.difficulty.score < b.model.difficulty.score;
    });
    for (std::size_t i = first; i < first + 12; ++i) bank[i].model.number = static_cast<int>(i) + 1;
  }
  for (std::size_t i = 0; i < bank.size(); ++i) {
    if (bank[i].model.number != static_cast<int>(i) + 1) {
      throw std::logic_error("item " + std::to_string(bank[i].model.number) + " out of place");
    }
  }
  return bank;
}

}  // namespace peklar::itemgen
