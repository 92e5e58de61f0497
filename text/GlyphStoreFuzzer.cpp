// Arbitrary bytes as the glyph store's two files: the first two bytes give the length of the
// index file (little-endian), the bytes after it up to that length are "HZIDX.LIB", the rest
// "HZSML.LIB". The store is opened, the codes of the first 200 index records and a few others are
// fetched, and every fetched bitmap and both files afterwards must be what the store's rules give,
// worked out here from the bytes alone: a positive entry reads its record (completed with zero
// bytes past the end of the file), any other entry appends a blank record at the rounded length
// of the bitmap file divided by 32, plus 1, and names it; an empty index is made anew (8247 zero
// entries) and the bitmap file deleted first; codes past the index write nothing.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/Failure.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "text/GlyphStore.h"
#include "text/GlyphStoreFormat.h"

namespace {

using namespace peklar;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxIndex = 2 * kIndexRecords + 64;
constexpr std::size_t kMaxBitmaps = 65536;
constexpr long kCodesFetched = 200;

void WriteFile(const char* name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The store as its rules change it.
struct Model {
  Bytes index, bitmaps;

  std::int16_t Entry(long k) const {
    const std::size_t at = static_cast<std::size_t>(2 * (k - 1));
    const unsigned low = at < index.size() ? index[at] : 0;
    const unsigned high = at + 1 < index.size() ? index[at + 1] : 0;
    return static_cast<std::int16_t>(low | (high << 8));
  }
  void SetEntry(long k, std::int16_t value) {
    const std::size_t at = static_cast<std::size_t>(2 * (k - 1));
    if (index.size() < at + 2) index.resize(at + 2, 0);
    index[at] = static_cast<std::uint8_t>(value & 0xFF);
    index[at + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
  }
  GlyphBitmap Fetch(long k) {
    GlyphBitmap bitmap{};
    if (k > kIndexRecords) return bitmap;
    const std::int16_t e = Entry(k);
    if (e > 0) {
      for (std::size_t i = 0; i < bitmap.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(e - 1) * kBitmapRecordLength + i;
        bitmap[i] = at < bitmaps.size() ? bitmaps[at] : 0;
      }
      return bitmap;
    }
    std::fesetround(FE_TONEAREST);
    const double m = std::nearbyint(static_cast<double>(bitmaps.size()) / kBitmapRecordLength + 1);
    if (m > 32767) return bitmap;  // no 16-bit record number: the step is abandoned
    const std::size_t start = static_cast<std::size_t>(m - 1) * kBitmapRecordLength;
    if (bitmaps.size() < start + kBitmapRecordLength)
      bitmaps.resize(start + kBitmapRecordLength, 0);
    std::fill_n(bitmaps.begin() + static_cast<long>(start), kBitmapRecordLength, 0);
    SetEntry(k, static_cast<std::int16_t>(m));
    return bitmap;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const peklar::testing::ScopedRunDirectory directory;
  static ScopedVirtualHost host;
  if (size < 2) return 0;
  const std::size_t indexLength =
      std::min(std::size_t{data[0]} | std::size_t{data[1]} << 8, size - 2);
  if (indexLength > kMaxIndex || size - 2 - indexLength > kMaxBitmaps) return 0;
  Model model;
  model.index.assign(data + 2, data + 2 + indexLength);
  model.bitmaps.assign(data + 2 + indexLength, data + size);
  WriteFile(kGlyphIndexFile, model.index);
  WriteFile(kGlyphBitmapFile, model.bitmaps);
  if (model.index.empty()) {
    model.index.assign(2 * kIndexRecords, 0);
    model.bitmaps.clear();
  }

  std::vector<long> codes;
  for (long k = 1; k <= kCodesFetched; ++k) codes.push_back(k);
  for (long k : {498L, 1411L, 8178L, 8247L, 8248L, 8300L}) codes.push_back(k);
  codes.push_back(1);  // a second time: appended once only

  SetFailureMode(FailureMode::SkipFailures);
  OpenGlyphStore();
  for (const long k : codes) {
    const int lead = static_cast<int>(161 + (k - 1) / 94);
    const int trail = static_cast<int>(161 + (k - 1) % 94);
    GlyphBitmap bitmap;
    bitmap.fill(0x5A);
    FetchGlyph(lead, trail, bitmap);
    if (bitmap != model.Fetch(k)) std::abort();
  }
  CloseGlyphStore();
  if (ReadFile(kGlyphIndexFile) != model.index) std::abort();
  if (ReadFile(kGlyphBitmapFile) != model.bitmaps) std::abort();
  return 0;
}
