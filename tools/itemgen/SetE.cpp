#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

std::vector<Item> SetE() {
  return {};
}

}  // namespace peklar::itemgen
