// Arbitrary bytes as the top-ten file, then LoadTopTen; the list is saved and the saved file
// must read back item for item as the table it was written from.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Failure.h"
#include "platform/InputFiles.h"
#include "platform/NumberedFiles.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "topten/TopTenTable.h"

namespace {

std::string Quotable(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace peklar;
  static const peklar::testing::ScopedRunDirectory directory;
  static ScopedVirtualHost host;  // the save's medium probe asks the host
  std::filesystem::remove("peklar.b10");
  std::ofstream("PEKLAR.B10", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  topTenTable = TopTenTable{};
  LoadTopTen();
  SaveTopTen();
  OpenForInput(1, "PEKLAR.B10");
  for (int r = 1; r <= kListRows; ++r) {
    const TopTenRow& row = topTenTable.Row(r);
    if (ReadItem(1) != Quotable(row.name)) std::abort();
    if (ReadNumberItem(1) != row.count) std::abort();
    if (ReadItem(1) != Quotable(row.date)) std::abort();
  }
  if (!EndOfFile(1)) std::abort();
  Close(1);
  return 0;
}
