/*
 * Turns the text of a Unifont .hex file into a map from code point to 16 x 16 bitmap. ReadUnifont
 * hands each line to ParseUnifontLine, which gives up the whole line at a bad digit or a wrong
 * length, so no half-filled bitmap gets into the map.
 */
#include "tools/glyphstore/UnifontHex.h"

#include <string>
#include <string_view>

namespace peklar {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Needs `at + 1` to lie inside `digits`; ParseUnifontLine sees to that by checking the length
// first.
std::optional<unsigned> HexByte(std::string_view digits, std::size_t at) {
  const int high = HexDigit(digits[at]);
  const int low = HexDigit(digits[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned>(high * 16 + low);
}

}  // namespace

std::optional<std::pair<char32_t, GlyphBitmap>> ParseUnifontLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::size_t colon = line.find(':');
  // At most six digits are let through, so the code cannot overflow 32 bits.
  if (colon == 0 || colon == std::string_view::npos || colon > 6) return std::nullopt;
  char32_t code = 0;
  for (const char c : line.substr(0, colon)) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    code = code * 16 + static_cast<char32_t>(d);
  }
  const std::string_view digits = line.substr(colon + 1);
  const bool wide = digits.size() == 64;
  if (!wide && digits.size() != 32) return std::nullopt;

  GlyphBitmap bitmap{};
  for (std::size_t row = 0; row < 16; ++row) {
    if (wide) {
      const auto left = HexByte(digits, 4 * row);
      const auto right = HexByte(digits, 4 * row + 2);
      if (!left || !right) return std::nullopt;
      bitmap[2 * row] = static_cast<std::uint8_t>(*left);
      bitmap[2 * row + 1] = static_cast<std::uint8_t>(*right);
    } else {
      const auto pixels = HexByte(digits, 2 * row);
      if (!pixels) return std::nullopt;
      // Pixels 0-7 of the narrow glyph become pixels 4-11 of the cell.
      bitmap[2 * row] = static_cast<std::uint8_t>(*pixels >> 4);
      // A narrow row of 0xFF becomes 0x0F 0xF0; the mask drops the bits that the left byte already
      // holds.
      bitmap[2 * row + 1] = static_cast<std::uint8_t>((*pixels << 4) & 0xFF);
    }
  }
  return std::pair{code, bitmap};
}

UnifontGlyphs ReadUnifont(std::istream& in) {
  UnifontGlyphs glyphs;
  std::string line;
  while (std::getline(in, line)) {
    // insert keeps the first glyph when a code point comes twice.
    if (auto glyph = ParseUnifontLine(line)) glyphs.insert(*glyph);
  }
  return glyphs;
}

}  // namespace peklar
