/*
 * Fetches glyphs through one installed function and turns them into four-plane image blocks. The
 * source is shared by all callers and stays in force until it is replaced.
 */
#include "platform/PairGlyphs.h"

#include <cstddef>

namespace peklar {

namespace {
PairGlyphSource installedSource = nullptr;
}  // namespace

void SetPairGlyphSource(PairGlyphSource source) {
  installedSource = source;
}

std::optional<PairGlyph> PairGlyphOf(std::uint8_t lead, std::uint8_t trail) {
  if (installedSource == nullptr) return std::nullopt;
  PairGlyph glyph{};
  if (!installedSource(lead, trail, glyph)) return std::nullopt;
  return glyph;
}

ImageBlock GlyphBlock(const PairGlyph& glyph, int colour) {
  constexpr int kSize = 16;
  // 4 header bytes and 16 rows of four 2-byte strips: 132 bytes.
  ImageBlock block(4 + kSize * 4 * 2, 0);
  block[0] = kSize;
  block[2] = kSize;
  FillGlyphBlock(glyph, colour, block);
  return block;
}

void FillGlyphBlock(const PairGlyph& glyph, int colour, ImageBlock& block) {
  for (std::size_t row = 0; row < 16; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      const bool inColour = (colour & (1 << plane)) != 0;
      const std::size_t strip = 4 + 8 * row + 2 * static_cast<std::size_t>(plane);
      // Zeros are written too, because a reused block may still hold another glyph or colour.
      block[strip] = inColour ? glyph[2 * row] : 0;
      block[strip + 1] = inColour ? glyph[2 * row + 1] : 0;
    }
  }
}

}  // namespace peklar
