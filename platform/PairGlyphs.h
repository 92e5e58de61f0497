#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The 16 x 16 glyphs of GB2312 pairs for what the platform itself shows of typed text: the line
// entry's echo and the input method's pre-edit text. The glyphs are the program's own glyph
// store, which stands above the platform; the program installs a source for them. A glyph is
// 32 bytes, two a row from the top, the most significant bit the leftmost pixel.
namespace peklar {

using PairGlyph = std::array<std::uint8_t, 32>;
// Fills `glyph` with the pair's glyph; false when it cannot be had.
using PairGlyphSource = bool (*)(std::uint8_t lead, std::uint8_t trail, PairGlyph& glyph);

void SetPairGlyphSource(PairGlyphSource source);  // nullptr: none
// The pair's glyph, or nothing without a source or when the source cannot give it.
std::optional<PairGlyph> PairGlyphOf(std::uint8_t lead, std::uint8_t trail);

}  // namespace peklar
