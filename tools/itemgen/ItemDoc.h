#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/ItemModel.h"

// docs/ITEMS.md: every item's rules, answer and the design of its options, and the audit.
namespace peklar::itemgen {

std::string ItemsMarkdown(const std::vector<Item>& bank);

}  // namespace peklar::itemgen
