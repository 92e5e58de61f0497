#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

std::vector<Item> SetC() {
  return {};
}

}  // namespace peklar::itemgen
