// itemdoc: writes docs/ITEMS.md, the description of the item bank, from the rule model, with
// the audits, the answer positions over a day's seeds and the panel's answers (PANEL, a CSV
// file; see Panel.h).
//   itemdoc FILE [PANEL]
#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/itemgen/ItemDoc.h"
#include "tools/itemgen/Sets.h"

int main(int argc, char** argv) {
  using namespace peklar::itemgen;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: itemdoc FILE [PANEL]\n");
    return 2;
  }
  try {
    const std::vector<Item> bank = Bank();
    std::array<int, 61> answers{};
    for (const Item& item : bank)
      answers[static_cast<std::size_t>(item.model.number)] = item.model.answer;
    std::vector<Panel> panels;
    if (argc == 3) {
      std::ifstream in(argv[2], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "itemdoc: cannot read %s\n", argv[2]);
        return 1;
      }
      panels = ReadPanels(std::string(std::istreambuf_iterator<char>(in), {}));
      bool bad = false;
      for (const Panel& panel : panels) {
        for (const std::string& p : panel.problems) {
          std::fprintf(stderr, "itemdoc: %s: %s\n", argv[2], p.c_str());
          bad = true;
        }
      }
      if (bad) return 1;
    }
    const PositionCounts positions = MeasureAnswerPositions(answers, kOpeningDraws);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ItemsMarkdown(bank, positions, panels);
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
