#pragma once

#include <cstdint>

#include "platform/PairGlyphs.h"

// The glyph store as the source of the platform's pair glyphs (platform/PairGlyphs.h): what the
// line entry shows while Chinese text is typed, and the input method's pre-edit text. The main
// sequence installs it.
namespace peklar {

// The pair's glyph from the store, fetched as the text painter fetches it (open, fetch, close);
// false when a failure got in the way.
bool GlyphFromStore(std::uint8_t lead, std::uint8_t trail, PairGlyph& glyph);

}  // namespace peklar
