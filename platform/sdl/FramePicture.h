#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/DisplayState.h"

// What a present shows, as 32-bit pixels: the attribute page through the palette, or the text
// screen drawn in its 8 x 14 cells. No SDL here, so the conversion can be measured and tested on
// its own.
namespace peklar {

// Where the three 8-bit colour channels sit in a 32-bit pixel (ARGB for the renderer's texture,
// the window's own order for its surface); the fourth byte is always 0xFF.
struct PixelPacking {
  int redShift;
  int greenShift;
  int blueShift;
};
constexpr PixelPacking kArgbPacking{16, 8, 0};

std::uint32_t PackRgb(Rgb colour, PixelPacking packing);

constexpr std::uint32_t kTextForegroundArgb = 0xFFAAAAAA;  // light grey
constexpr std::uint32_t kTextBackgroundArgb = 0xFF000000;  // black

// The 16 palette entries as pixels, repeated so that any byte indexes it without a mask.
using ArgbTable = std::array<std::uint32_t, 256>;
ArgbTable ArgbTableFromPalette(const std::array<std::uint8_t, 16>& palette,
                               PixelPacking packing = kArgbPacking);

// One row y (0-349) of the picture, 640 pixels into `out`.
void DrawGraphicsRow(const DisplayState& display, const ArgbTable& table, int y,
                     std::uint32_t* out);
void DrawTextRow(const DisplayState& display, int y, std::uint32_t* out,
                 PixelPacking packing = kArgbPacking);

// Fills a 640 x 350 picture whose rows are `pitch` pixels apart (pitch >= 640).
void DrawGraphicsPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch,
                         PixelPacking packing = kArgbPacking);
void DrawTextPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch,
                     PixelPacking packing = kArgbPacking);
// The one that fits the display's mode.
void DrawPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch,
                 PixelPacking packing = kArgbPacking);

}  // namespace peklar
