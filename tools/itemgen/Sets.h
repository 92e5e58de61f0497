#pragma once

#include <vector>

#include "tools/itemgen/Balance.h"
#include "tools/itemgen/Build.h"

// The five sets of the bank, twelve items each, easiest first.
namespace peklar::itemgen {

std::vector<Item> SetA();  // items 1-12: continuous patterns
std::vector<Item> SetB();  // items 13-24: 2 x 2 analogies
std::vector<Item> SetC();  // items 25-36: progressions
std::vector<Item> SetD();  // items 37-48: distributions of three values
std::vector<Item> SetE();  // items 49-60: figure arithmetic

// The whole bank, items 1-60 in order.
std::vector<Item> Bank();

}  // namespace peklar::itemgen
