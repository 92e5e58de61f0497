// itemdoc: writes docs/ITEMS.md, the description of the item bank, from the rule model.
//   itemdoc FILE
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/itemgen/ItemDoc.h"
#include "tools/itemgen/Sets.h"

int main(int argc, char** argv) {
  using namespace peklar::itemgen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: itemdoc FILE\n");
    return 2;
  }
  try {
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ItemsMarkdown(Bank());
    out.close();
    if (!out) {
      std::fprintf(stderr, "itemdoc: cannot write %s\n", argv[1]);
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "itemdoc: %s\n", e.what());
    return 1;
  }
}
