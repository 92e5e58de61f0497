// itemdoc: writes docs/ITEMS.md, the description of the item bank, from the rule model, with
// the audit and the answer positions over a day's seeds.
//   itemdoc FILE
#include <array>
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
    const std::vector<Item> bank = Bank();
    std::array<int, 61> answers{};
    for (const Item& item : bank) {
      answers[static_cast<std::size_t>(item.model.number)] = item.model.answer;
    }
    const PositionCounts positions = MeasureAnswerPositions(answers, kOpeningDraws);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ItemsMarkdown(bank, positions);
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
