#include "text/PaintText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Failure.h"
#include "platform/Blocks.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/PairGlyphs.h"
#include "platform/TextOutput.h"
#include "text/GlyphStore.h"

namespace peklar {
namespace {

constexpr int kGlyphSize = 16;
constexpr std::uint8_t kLeadByte = 160;  // this byte and every one above starts a GB2312 pair
constexpr int kLastPairColumn = 79;      // a pair that would start further right wraps

// A magnified glyph is drawn box by box in this order within each row: the left byte from its
// least significant bit (pixel 7) up to pixel 0, then the right byte from pixel 15 down to 8.
constexpr std::array<int, kGlyphSize> kMagnifiedColumnOrder = {7,  6,  5,  4,  3,  2,  1, 0,
                                                               15, 14, 13, 12, 11, 10, 9, 8};

bool IsInk(const GlyphBitmap& bitmap, int row, int column) {
  return (bitmap[static_cast<std::size_t>(2 * row + column / 8)] & (0x80 >> (column % 8))) != 0;
}

struct Painter {
  TextAttrParts attr;
  GlyphBitmap bitmap{};
  ImageBlock block = GlyphBlock(PairGlyph{}, 0);

  void PaintSmall(int x0, int y0) {
    FillGlyphBlock(bitmap, attr.colour, block);
    Step([&] { PutBlock(x0, y0, block, PutMode::Xor); });
  }

  void PaintMagnified(int x0, int y0) {
    const int w = attr.xScale;
    const int h = attr.yScale;
    for (int r = 0; r < kGlyphSize; ++r) {
      for (const int c : kMagnifiedColumnOrder) {
        if (!IsInk(bitmap, r, c)) continue;
        const int x = x0 + w * c;
        const int y = y0 + h * r;
        Step([&] { FillBox(x, y, x + w - 1, y + h - 1, attr.colour); });
      }
    }
  }

  void PaintPair(std::uint8_t lead, std::uint8_t trail) {
    Step([&] { FetchGlyph(lead, trail, bitmap); });
    // A glyph reaches 2 pixels above its cursor cell; on row 1 that would leave the screen.
    int row = std::max(CursorRow(), 2);
    int column = CursorColumn();
    const int x0 = 8 * column - 8;
    const int y0 = 14 * row - 16;
    if (attr.xScale == 1 && attr.yScale == 1) {
      PaintSmall(x0, y0);
    } else {
      PaintMagnified(x0, y0);
    }
    column += 2 * attr.xScale;
    if (column > kLastPairColumn) {
      column = 1;
      row += 2;
    }
    Step([&] { Locate(row, column); });
  }

  void Walk(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const auto byte = static_cast<std::uint8_t>(text[i]);
      if (byte >= kLeadByte) {
        if (i + 1 == text.size()) {
          // The trail byte of the last lead cannot be read: taking the character code of an
          // empty text. Nothing is painted for the lead byte and the cursor stays.
          Step([] { Raise(kIllegalFunctionCall); });
          break;
        }
        PaintPair(byte, static_cast<std::uint8_t>(text[i + 1]));
        i += 2;
      } else if (byte == ' ') {
        Step([] { Locate(CursorRow(), CursorColumn() + 1); });
        ++i;
      } else {
        Step([&] { PrintText(text.substr(i, 1), LineEnd::No); });
        ++i;
      }
    }
  }
};

}  // namespace

void PaintText(std::string_view text) {
  Painter painter{DecodeTextAttr(textAttr)};
  Step([&] { SetForeground(painter.attr.colour); });
  try {
    OpenGlyphStore();
    painter.Walk(text);
  } catch (...) {
    // The failure travels on to the main sequence; the store's files are not left open.
    AbandonGlyphStore();
    throw;
  }
  CloseGlyphStore();
}

void PaintAt(int row, int column, int attr, std::string_view gb) {
  Locate(row, column);
  textAttr = static_cast<std::int16_t>(attr);
  PaintText(gb);
}

void Paint(int row, int column, int attr, std::string_view utf8) {
  PaintAt(row, column, attr, Gb(utf8));
}

}  // namespace peklar
