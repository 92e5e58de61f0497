/*
 * Converts the display state into rows of 32-bit pixels for whatever channel order the caller
 * names. DrawPicture chooses by display mode between the two picture functions, which check the
 * buffer once and then fill it row by row. Graphics rows look each attribute up in a table made
 * from the palette, while text rows are drawn from the font's bit patterns.
 */
#include "platform/sdl/FramePicture.h"

#include <cstddef>

#include "platform/Cp437Font.h"

namespace peklar {

namespace {

// A picture of 640 x 350 pixels `pitch` apart fits the buffer.
bool Fits(std::span<std::uint32_t> out, int pitch) {
  // The last row needs only its 640 pixels, not a full pitch: a pitch of 700 asks for 700 * 349 +
  // 640 = 244940. Testing the pitch first keeps a negative one out of the unsigned product.
  return pitch >= kScreenWidth &&
         out.size() >= static_cast<std::size_t>(pitch) * (kScreenHeight - 1) + kScreenWidth;
}

}  // namespace

std::uint32_t PackRgb(Rgb colour, PixelPacking packing) {
  // Marks the bits the three colours use; their complement fills the fourth byte with 0xFF
  // wherever it lies. For ARGB that is ~0x00FFFFFF = 0xFF000000.
  const std::uint32_t channels =
      0xFFu << packing.redShift | 0xFFu << packing.greenShift | 0xFFu << packing.blueShift;
  return ~channels | std::uint32_t{colour.red} << packing.redShift |
         std::uint32_t{colour.green} << packing.greenShift |
         std::uint32_t{colour.blue} << packing.blueShift;
}

ArgbTable ArgbTableFromPalette(const std::array<std::uint8_t, 16>& palette, PixelPacking packing) {
  ArgbTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Colour values are 0-63; the mask keeps a stray value inside the scheme.
    table[i] = PackRgb(ColourValueToRgb(palette[i % 16] & 63), packing);
  }
  return table;
}

void DrawGraphicsRow(const DisplayState& display, const ArgbTable& table, int y,
                     std::uint32_t* out) {
  // Source rows lie 640 bytes apart, whatever the pitch of the output.
  const std::uint8_t* source = display.pixels.data() + std::ptrdiff_t{y} * kScreenWidth;
  for (int x = 0; x < kScreenWidth; ++x) out[x] = table[source[x]];
}

void DrawTextRow(const DisplayState& display, int y, std::uint32_t* out, PixelPacking packing) {
  const std::uint32_t foreground = PackRgb({0xAA, 0xAA, 0xAA}, packing);
  const std::uint32_t background = PackRgb({0, 0, 0}, packing);
  const int textRow = y / kCellHeight;
  const int line = y % kCellHeight;
  for (int column = 0; column < kTextColumns; ++column) {
    const std::uint8_t c =
        display.text.characters[static_cast<std::size_t>(textRow * kTextColumns + column)];
    const std::uint8_t bits = Cp437Row(c, line);
    for (int bit = 0; bit < kCellWidth; ++bit) {
      // The highest bit is the leftmost pixel of the cell.
      out[column * kCellWidth + bit] = (bits & (0x80 >> bit)) != 0 ? foreground : background;
    }
  }
}

void DrawGraphicsPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch,
                         PixelPacking packing) {
  // A buffer that is too small is left untouched, and the caller is not told.
  if (!Fits(out, pitch)) return;
  const ArgbTable table = ArgbTableFromPalette(display.palette, packing);
  for (int y = 0; y < kScreenHeight; ++y) {
    DrawGraphicsRow(display, table, y, out.data() + std::ptrdiff_t{y} * pitch);
  }
}

void DrawTextPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch,
                     PixelPacking packing) {
  if (!Fits(out, pitch)) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    DrawTextRow(display, y, out.data() + std::ptrdiff_t{y} * pitch, packing);
  }
}

void DrawPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch,
                 PixelPacking packing) {
  if (display.mode == DisplayMode::Graphics) {
    DrawGraphicsPicture(display, out, pitch, packing);
  } else {
    DrawTextPicture(display, out, pitch, packing);
  }
}

}  // namespace peklar
