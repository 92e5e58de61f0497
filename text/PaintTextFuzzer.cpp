// Feeds arbitrary bytes to PaintText under SkipFailures, with a small, damaged glyph store in a
// directory of its own: a short index (records past its end read as 0), an entry past the end of
// the bitmap file, a negative entry and a truncated last bitmap record. The first two bytes are
// the text attribute, the next two the cursor; the rest is the text.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/TextOutput.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "text/GlyphStoreFormat.h"
#include "text/PaintText.h"

namespace {

using namespace peklar;

constexpr long kShortIndexRecords = 1500;
constexpr std::size_t kMaxText = 600;

void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteDamagedStore() {
  std::vector<std::uint8_t> index(kShortIndexRecords * kIndexRecordLength, 0);
  const auto set = [&](long k, std::int16_t entry) {
    const auto at = static_cast<std::size_t>(2 * (k - 1));
    index[at] = static_cast<std::uint8_t>(entry & 0xFF);
    index[at + 1] = static_cast<std::uint8_t>((entry >> 8) & 0xFF);
  };
  set(GlyphRecordNumber(0xA1, 0xA1), 1);
  set(GlyphRecordNumber(0xB0, 0xA1), 2);
  set(GlyphRecordNumber(0xB0, 0xA2), 3);    // truncated: 8 of its 32 bytes are there
  set(GlyphRecordNumber(0xB0, 0xA3), 500);  // past the end of the bitmap file
  set(GlyphRecordNumber(0xB0, 0xA4), -7);
  set(GlyphRecordNumber(0xA6, 0xBC), 32767);
  std::vector<std::uint8_t> bitmaps(2 * kBitmapRecordLength + 8);
  for (std::size_t i = 0; i < bitmaps.size(); ++i)
    bitmaps[i] = static_cast<std::uint8_t>(i * 37 + 11);
  WriteFile(kGlyphIndexFile, index);
  WriteFile(kGlyphBitmapFile, bitmaps);
}

// The fuzzer's own working directory, made once, kept current, removed at exit. Corpus paths
// given to the fuzzer must therefore be absolute.
void EnterWorkingDirectory() {
  static const peklar::testing::ScopedRunDirectory directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  EnterWorkingDirectory();
  WriteDamagedStore();
  VirtualHost::Options options;
  options.maxSeconds = 1e12;  // magnified text costs virtual time; no run is to be cut short
  ScopedVirtualHost host(options);
  SetFailureMode(FailureMode::SkipFailures);
  OpenGraphicsMode();
  SetPixelCoordinates();
  textAttr = static_cast<std::int16_t>(data[0] | data[1] << 8);
  Locate(1 + data[2] % kTextRows, 1 + data[3] % kTextColumns);
  const std::size_t length = std::min(size - 4, kMaxText);
  PaintText(std::string_view(reinterpret_cast<const char*>(data + 4), length));
  return 0;
}
