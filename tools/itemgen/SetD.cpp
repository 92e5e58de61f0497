#include "tools/itemgen/Sets.h"

namespace peklar::itemgen {

std::vector<Item> SetD() {
  return {};
}

}  // namespace peklar::itemgen
