#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Blocks.h"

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

// The 16 x 16 image block that shows `glyph` in `colour` when put by exclusive-or, as the text
// painter puts a glyph at 1 x 1: width and height words, then per row four 2-byte strips for
// the planes of colour bits 1, 2, 4, 8, the glyph's row in the planes of the colour and zero in
// the others. The Fill form writes into a block made by GlyphBlock, for a painter that puts one
// glyph after another.
ImageBlock GlyphBlock(const PairGlyph& glyph, int colour);
void FillGlyphBlock(const PairGlyph& glyph, int colour, ImageBlock& block);

}  // namespace peklar
