#include "text/PairGlyphSource.h"

#include <algorithm>

#include "platform/Failure.h"
#include "text/GlyphStore.h"

namespace peklar {

bool GlyphFromStore(std::uint8_t lead, std::uint8_t trail, PairGlyph& glyph) {
  GlyphBitmap bitmap{};
  try {
    OpenGlyphStore();
    FetchGlyph(lead, trail, bitmap);
    CloseGlyphStore();
  } catch (const RuntimeFailure&) {
    // Outside SkipFailures a failure is not skipped inside the store; the echo goes without.
    AbandonGlyphStore();
    return false;
  }
  static_assert(sizeof(GlyphBitmap) == sizeof(PairGlyph));
  std::copy(bitmap.begin(), bitmap.end(), glyph.begin());
  return true;
}

}  // namespace peklar
