#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/virtual/ScratchDirectory.h"
#include "tools/itemgen/FigureFile.h"
#include "tools/itemgen/ItemChecks.h"

// Writing the bank's figure files, all or nothing: they are written into a fresh directory
// inside the target, every item is checked there (the program's DrawItem reads them from it),
// and only when every item and the bank's audit pass are they moved into the target.
namespace peklar::itemgen {

struct BankCheck {
  std::vector<ItemCheck> items;
  BankAudit audit;
  FeatureAudit features;              // the general audit, from the pictures DrawItem drew
  std::vector<std::string> problems;  // every problem, each naming its item or the bank
  bool Passed() const { return problems.empty(); }
};

// Checks files in `directory` (A1.FIG ... E12.FIG) against the bank. The program opens figure
// files for writing too, so the files are copied to a scratch directory first.
BankCheck CheckBankFiles(const std::vector<Item>& bank, const std::filesystem::path& directory);

// Writes the figure files of the bank into `target`. Returns the check; when it did not pass
// nothing in `target` has been touched.
BankCheck GenerateBank(const std::vector<Item>& bank, const std::filesystem::path& target);

Bytes ReadBytes(const std::filesystem::path& path);

}  // namespace peklar::itemgen
