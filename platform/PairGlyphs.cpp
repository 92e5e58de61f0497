#include "platform/PairGlyphs.h"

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

}  // namespace peklar
