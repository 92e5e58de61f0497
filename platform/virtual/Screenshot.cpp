/*
 * Draws a display state into an RGB picture in memory and writes it out as a PNG. WriteScreenshot
 * picks the drawing by display mode: graphics pixels go through the palette, text cells through
 * the font. Both drawings fill the same row-by-row buffer through PutRgb, and its layout must
 * agree with what the PNG call is told: three bytes a pixel and no gap between rows.
 */
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DisplayState.h"
#include "platform/virtual/VirtualHost.h"

#include "platform/Cp437Font.h"

namespace peklar {

namespace {

using Picture = std::vector<std::uint8_t>;  // 640 x 350 RGB, row by row

void PutRgb(Picture& picture, int x, int y, Rgb colour) {
  // Nothing checks the bounds here, so callers must keep x and y on the screen. With 640 pixels a
  // row, x 2 and y 1 give (640 + 2) * 3 = 1926.
  auto at = static_cast<std::size_t>((y * kScreenWidth + x) * 3);
  picture[at] = colour.red;
  picture[at + 1] = colour.green;
  picture[at + 2] = colour.blue;
}

Picture GraphicsPicture(const DisplayState& display) {
  Picture picture(static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3));
  // The attribute buffer goes through the palette, as a present does.
  std::array<Rgb, 16> colours{};
  for (std::size_t a = 0; a < 16; ++a) colours[a] = ColourValueToRgb(display.palette[a] & 63);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      PutRgb(picture, x, y, colours[display.pixels[PixelIndex(x, y)] & 15]);
    }
  }
  return picture;
}

// The text screen: light grey characters on black in 8 x 14 cells.
Picture TextPicture(const DisplayState& display) {
  // The vector starts as zeros, which is black, so only the set bits of a character need painting.
  Picture picture(static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3));
  constexpr Rgb kLightGrey{0xAA, 0xAA, 0xAA};
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      std::uint8_t c = display.text.characters[TextCellIndex(row, column)];
      for (int line = 0; line < kCellHeight; ++line) {
        std::uint8_t bits = Cp437Row(c, line);
        for (int bit = 0; bit < kCellWidth; ++bit) {
          // The high bit is the leftmost pixel: a row of 0xC0 paints columns 0 and 1 of the cell.
          if (bits & (0x80 >> bit)) {
            PutRgb(picture, column * kCellWidth + bit, row * kCellHeight + line, kLightGrey);
          }
        }
      }
    }
  }
  return picture;
}

}  // namespace

bool WriteScreenshot(const DisplayState& display, const std::string& path) {
  Picture picture =
      display.mode == DisplayMode::Graphics ? GraphicsPicture(display) : TextPicture(display);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  int ok =
      png_image_write_to_file(&image, path.c_str(), 0, picture.data(), kScreenWidth * 3, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace peklar
