#include "tools/itemgen/Generator.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/itemgen/ItemFeatures.h"

namespace peklar::itemgen {

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the stream is tested afterwards; a write that fails only at the
  // flush would otherwise go unnoticed.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ItemName(int item) {
  return "item " + std::to_string(item) + " (" + FigureFileName(item) + ")";
}

}  // namespace

// A file that cannot be opened gives the same empty result as an empty one, so callers that care
// must test for existence themselves.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BankCheck CheckBankFiles(const std::vector<Item>& bank, const fs::path& directory) {
  BankCheck result;
  const ScratchDirectory scratch(fs::temp_directory_path());
  for (const Item& item : bank) {
    const std::string name = FigureFileName(item.model.number);
    const fs::path file = directory / name;
    Bytes bytes = ReadBytes(file);
    if (fs::exists(file)) fs::copy_file(file, scratch.path() / name);
    ItemCheck check = CheckItem(item, bytes, scratch.path().string());
    check.item = item.model.number;
    if (!fs::exists(file)) check.problems.insert(check.problems.begin(), "file missing");
    for (const std::string& p : check.problems)
      result.problems.push_back(ItemName(item.model.number) + ": " + p);
    result.items.push_back(std::move(check));
  }
  std::vector<Shares> shares;
  std::vector<std::vector<Shares>> placements;
  std::vector<int> numbers;
  for (const ItemCheck& c : result.items) {
    shares.push_back(c.shares);
    placements.push_back(c.placements);
    numbers.push_back(c.item);
  }
  result.audit = SummariseAudit(numbers, shares, placements);
  for (const std::string& p : result.audit.problems) result.problems.push_back("bank: " + p);
  // The general audit, from every item as DrawItem drew it. An item that failed before it was
  // drawn (its problems are named already) is measured on the model's pictures instead, so that
  // the report still shows the whole audit.
  std::vector<DrawnItem> drawn;
  for (std::size_t i = 0; i < result.items.size(); ++i) {
    const ItemCheck& c = result.items[i];
    drawn.push_back(c.drawn.options.empty() ? ModelDrawnItem(bank[i]) : c.drawn);
  }
  if (!drawn.empty()) {
    result.features = AuditFeatures(drawn);
    for (const std::string& p : result.features.problems) result.problems.push_back("bank: " + p);
  }
  return result;
}

BankCheck GenerateBank(const std::vector<Item>& bank, const fs::path& target) {
  fs::create_directories(target);
  const ScratchDirectory staging(target);
  BankCheck result;
  for (const Item& item : bank) {
    // Caught per item, so one run names every item that cannot be encoded or written.
    try {
      WriteBytes(staging.path() / FigureFileName(item.model.number),
                 EncodeDrawing({item.model.layout, item.model.answer, item.matrix, item.options}));
    } catch (const std::exception& e) {
      result.problems.push_back(ItemName(item.model.number) + ": " + e.what());
    }
  }
  if (!result.Passed()) return result;
  // Replacing result loses nothing, since it holds no problems at this point.
  result = CheckBankFiles(bank, staging.path());
  if (!result.Passed()) return result;
  // The staging directory sits inside the target, on the same file system, so each move is a
  // rename that replaces the old file whole.
  for (const Item& item : bank) {
    const std::string name = FigureFileName(item.model.number);
    fs::rename(staging.path() / name, target / name);
  }
  return result;
}

}  // namespace peklar::itemgen
