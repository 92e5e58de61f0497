// itemcheck: checks the figure files in a directory against the item bank and prints a
// report: per item its records, the smallest difference between two options as drawn, its
// designed difficulty and any problem; then the audit, set by set.
//   itemcheck DIRECTORY
#include <cstdio>
#include <exception>

#include "tools/itemgen/Generator.h"
#include "tools/itemgen/ItemDoc.h"
#include "tools/itemgen/Sets.h"

int main(int argc, char** argv) {
  using namespace peklar::itemgen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: itemcheck DIRECTORY\n");
    return 2;
  }
  try {
    const std::vector<Item> bank = Bank();
    const BankCheck result = CheckBankFiles(bank, argv[1]);
    std::printf("item  file      records  min-diff  cut  answer  difficulty  result\n");
    for (std::size_t i = 0; i < result.items.size(); ++i) {
      const ItemCheck& c = result.items[i];
      std::printf("%4d  %-8s  %7d  %8d  %3d  %6d  %10.2f  %s\n", c.item,
                  FigureFileName(c.item).c_str(), c.records, c.minOptionDifference, c.cutPixels,
                  bank[i].model.answer, bank[i].model.difficulty.score,
                  c.problems.empty() ? "ok" : "FAILED");
      for (const std::string& p : c.problems) std::printf("      %s\n", p.c_str());
    }
    std::printf("\n%s\n", AuditTable(result.audit).c_str());
    std::printf("\n%s\n%s\n", FeatureAuditTable(result.features).c_str(),
                LearnerTable(result.features).c_str());
    for (const std::string& p : result.problems) std::printf("%s\n", p.c_str());
    std::printf("%s\n", result.Passed() ? "all items pass" : "CHECK FAILED");
    return result.Passed() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "itemcheck: %s\n", e.what());
    return 1;
  }
}
