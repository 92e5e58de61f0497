#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "text/GlyphStoreFormat.h"

// GNU Unifont's .hex format: one glyph a line, "CODEPOINT:BITMAP" in hexadecimal, the bitmap
// 16 rows of 8 pixels (32 digits, a narrow glyph) or of 16 pixels (64 digits, a wide one), top
// row first, the most significant bit leftmost.
namespace peklar {

using UnifontGlyphs = std::map<char32_t, GlyphBitmap>;

// The glyph of one .hex line in the 16 x 16 store layout: a wide glyph as it is, a narrow one
// centred (shifted right by 4 pixels). Nothing for a line that is not a 16-row glyph.
std::optional<std::pair<char32_t, GlyphBitmap>> ParseUnifontLine(std::string_view line);

// Every glyph of a .hex file; lines that do not parse are skipped.
UnifontGlyphs ReadUnifont(std::istream& in);

}  // namespace peklar
