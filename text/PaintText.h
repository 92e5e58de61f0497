#pragma once

#include <cstdint>
#include <string_view>

// The text painter: one string of mixed ASCII and GB2312 bytes at the text cursor, in the colour
// and magnification that the program-wide text attribute selects.
namespace peklar {

// colour x 100 + x-scale x 10 + y-scale; every screen sets it before it paints. 0 at start.
inline std::int16_t textAttr = 0;

struct TextAttrParts {
  int colour;
  int xScale;
  int yScale;
};

// Truncating integer division, as the screens' codes are packed.
constexpr TextAttrParts DecodeTextAttr(int code) {
  const int colour = code / 100;
  return {colour, code / 10 - 10 * colour, code - 10 * (code / 10)};
}

// Paints `text` with textAttr: a byte of 160 or more and the byte after it are one GB2312 pair,
// painted from the glyph store (1 x 1 combined with the screen by XOR, magnified drawn opaque);
// a blank moves the cursor on without painting; any other byte goes through PrintText. Leaves
// the foreground set to the decoded colour and the cursor after the text.
void PaintText(std::string_view text);

// The screens' way of placing text: Locate (row, column), set textAttr to `attr`, PaintText.
// PaintAt takes the GB2312 bytes; Paint takes a text written in UTF-8 in the sources.
void PaintAt(int row, int column, int attr, std::string_view gb);
void Paint(int row, int column, int attr, std::string_view utf8);

}  // namespace peklar
