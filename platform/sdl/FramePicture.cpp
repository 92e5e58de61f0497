#include "platform/sdl/FramePicture.h"

#include "platform/Cp437Font.h"

namespace peklar {

namespace {

std::uint32_t Argb(Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// A picture of 640 x 350 pixels `pitch` apart fits the buffer.
bool Fits(std::span<std::uint32_t> out, int pitch) {
  return pitch >= kScreenWidth &&
         out.size() >= static_cast<std::size_t>(pitch) * (kScreenHeight - 1) + kScreenWidth;
}

}  // namespace

ArgbTable ArgbTableFromPalette(const std::array<std::uint8_t, 16>& palette) {
  ArgbTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Colour values are 0-63; the mask keeps a stray value inside the scheme.
    table[i] = Argb(ColourValueToRgb(palette[i % 16] & 63));
  }
  return table;
}

void DrawGraphicsPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch) {
  if (!Fits(out, pitch)) return;
  const ArgbTable table = ArgbTableFromPalette(display.palette);
  const std::uint8_t* source = display.pixels.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = table[source[x]];
    source += kScreenWidth;
  }
}

void DrawTextPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch) {
  if (!Fits(out, pitch)) return;
  const auto& font = Cp437Font();
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * pitch;
    const int textRow = y / kCellHeight;
    const int line = y % kCellHeight;
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint8_t c = display.text.characters[textRow * kTextColumns + column];
      const std::uint8_t bits = font[c * kFontRows + line];
      for (int bit = 0; bit < kCellWidth; ++bit) {
        row[column * kCellWidth + bit] =
            (bits & (0x80 >> bit)) != 0 ? kTextForegroundArgb : kTextBackgroundArgb;
      }
    }
  }
}

void DrawPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch) {
  if (display.mode == DisplayMode::Graphics) {
    DrawGraphicsPicture(display, out, pitch);
  } else {
    DrawTextPicture(display, out, pitch);
  }
}

}  // namespace peklar
