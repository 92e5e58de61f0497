#include <stdexcept>

#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

std::vector<Item> Bank() {
  std::vector<Item> bank;
  for (auto set : {SetA, SetB, SetC, SetD, SetE}) {
    for (Item& item : set()) bank.push_back(std::move(item));
  }
  BalanceBank(bank);
  for (std::size_t i = 0; i < bank.size(); ++i) {
    if (bank[i].model.number != static_cast<int>(i) + 1) {
      throw std::logic_error("item " + std::to_string(bank[i].model.number) + " out of place");
    }
  }
  return bank;
}

}  // namespace peklar::itemgen
