#pragma once

// Shared by the text tests: a fresh current directory per test, the virtual host in graphics
// mode, small glyph stores written byte by byte, and the program's own glyph store.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "text/GlyphStoreFormat.h"

namespace peklar::testing {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const char* name) {
  return std::filesystem::exists(name);
}
inline long SizeOf(const char* name) {
  return static_cast<long>(std::filesystem::file_size(name));
}

// Index entry k (1-based) as the file holds it; 0 past its end.
inline std::int16_t IndexEntry(long k) {
  const std::vector<std::uint8_t> index = ReadBytes(kGlyphIndexFile);
  const std::size_t at = static_cast<std::size_t>(k - 1) * kIndexRecordLength;
  if (at + 1 >= index.size()) return 0;
  return static_cast<std::int16_t>(index[at] | index[at + 1] << 8);
}

// Bitmap record n (1-based) as the file holds it.
inline GlyphBitmap BitmapRecord(long n) {
  const std::vector<std::uint8_t> bitmaps = ReadBytes(kGlyphBitmapFile);
  GlyphBitmap record{};
  for (std::size_t i = 0; i < record.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kBitmapRecordLength + i;
    if (at < bitmaps.size()) record[i] = bitmaps[at];
  }
  return record;
}

// Writes a store: an index of `indexRecords` entries, all 0 but those given (record number ->
// entry), and the bitmap records in order.
inline void WriteStore(const std::map<long, std::int16_t>& entries,
                       const std::vector<GlyphBitmap>& bitmaps, long indexRecords = kIndexRecords) {
  std::vector<std::uint8_t> index(static_cast<std::size_t>(indexRecords) * kIndexRecordLength, 0);
  for (const auto& [k, entry] : entries) {
    const auto bits = static_cast<std::uint16_t>(entry);
    const auto at = static_cast<std::size_t>((k - 1) * kIndexRecordLength);
    index[at] = static_cast<std::uint8_t>(bits & 0xFF);
    index[at + 1] = static_cast<std::uint8_t>(bits >> 8);
  }
  WriteBytes(kGlyphIndexFile, index);
  std::vector<std::uint8_t> data;
  for (const GlyphBitmap& b : bitmaps) data.insert(data.end(), b.begin(), b.end());
  WriteBytes(kGlyphBitmapFile, data);
}

// A glyph of 32 non-zero bytes that differs for each seed.
inline GlyphBitmap PatternGlyph(std::uint8_t seed) {
  GlyphBitmap glyph{};
  for (std::size_t i = 0; i < glyph.size(); ++i) {
    glyph[i] = static_cast<std::uint8_t>(seed + 7 * i + 1);
    if (glyph[i] == 0) glyph[i] = 0x5A;
  }
  return glyph;
}

inline bool IsBlank(const GlyphBitmap& glyph) {
  for (const std::uint8_t byte : glyph) {
    if (byte != 0) return false;
  }
  return true;
}

// The glyph store that the build assembles into the run-time data, copied into the run directory.
inline void CopyProgramGlyphStore(const ScopedRunDirectory& directory) {
  directory.Copy(PEKLAR_DATA_DIR, {kGlyphIndexFile, kGlyphBitmapFile});
}

// A test in its own directory on a fresh virtual host with the graphics mode open; failures
// travel (the general error page mode) unless the test switches to SkipFailures.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::ErrorPage);
    OpenGraphicsMode();
    SetPixelCoordinates();
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  ScopedVirtualHost host_;
  ScopedRunDirectory directory_;
};

}  // namespace peklar::testing
