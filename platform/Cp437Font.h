#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 8 x 14 shapes of the 256 code page 437 characters, as the display's text cells draw them:
// 14 bytes per character, one byte a row from the top, the most significant bit the leftmost
// pixel. The table is generated at build time by tools/cp437font.
namespace peklar {

constexpr int kFontRows = 14;

inline const std::array<std::uint8_t, 256 * kFontRows>& Cp437Font() {
  static constexpr std::array<std::uint8_t, 256 * kFontRows> kTable = {
#include "Cp437Font.inc"
  };
  return kTable;
}

// Row `line` (0 at the top) of the character's shape.
inline std::uint8_t Cp437Row(std::uint8_t character, int line) {
  return Cp437Font()[std::size_t{character} * kFontRows + static_cast<std::size_t>(line)];
}

}  // namespace peklar
