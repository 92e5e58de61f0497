#pragma once

#include <array>
#include <cstdint>

// The layout of the two glyph store files, shared by the store (text/GlyphStore.cpp) and the tool
// that builds them (tools/glyphstore), which must not need the text library.
//
// "HZIDX.LIB": 2-byte records, each a little-endian signed 16-bit number of the bitmap record
// that holds a code's glyph (0 or less: no bitmap yet). "HZSML.LIB": 32-byte records, one 16 x 16
// glyph each, two bytes a row, top row first, the most significant bit the leftmost pixel.
namespace peklar {

inline constexpr const char* kGlyphIndexFile = "HZIDX.LIB";
inline constexpr const char* kGlyphBitmapFile = "HZSML.LIB";
constexpr int kIndexRecordLength = 2;
constexpr int kBitmapRecordLength = 32;

// A new index holds rows 1-87 of GB2312 completely and cells 1-69 of row 88.
constexpr int kIndexRecords = 8247;

using GlyphBitmap = std::array<std::uint8_t, kBitmapRecordLength>;

// The index record of the pair (lead, trail): (row - 1) x 94 + cell with row = lead - 160 and
// cell = trail - 160, in 16-bit signed arithmetic. For bytes 0-255 the result lies within
// -15294 ... 8931, so nothing overflows; pairs outside GB2312 give 0, negative numbers or numbers
// past the index.
constexpr std::int16_t GlyphRecordNumber(int lead, int trail) {
  return static_cast<std::int16_t>((lead - 161) * 94 + (trail - 160));
}

}  // namespace peklar
