// itemgen: writes the 60 figure files of the item bank into a directory.
//   itemgen DIRECTORY
// Every item is checked before anything is written; an item that fails is named and no file
// is written at all.
#include <cstdio>
#include <exception>

#include "tools/itemgen/Generator.h"
#include "tools/itemgen/Sets.h"

int main(int argc, char** argv) {
  using namespace peklar::itemgen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: itemgen DIRECTORY\n");
    return 2;
  }
  try {
    const BankCheck result = GenerateBank(Bank(), argv[1]);
    if (!result.Passed()) {
      for (const std::string& p : result.problems) std::fprintf(stderr, "itemgen: %s\n", p.c_str());
      std::fprintf(stderr, "itemgen: refused; no file written\n");
      return 1;
    }
    std::printf("itemgen: wrote 60 figure files to %s\n", argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "itemgen: %s\n", e.what());
    return 1;
  }
}
