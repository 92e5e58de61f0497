#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Display.h"

// What a present shows, as 32-bit ARGB pixels: the attribute page through the palette, or the
// text screen drawn in its 8 x 14 cells. No SDL here, so the conversion can be measured and
// tested on its own.
namespace peklar {

constexpr std::uint32_t kTextForegroundArgb = 0xFFAAAAAA;  // light grey
constexpr std::uint32_t kTextBackgroundArgb = 0xFF000000;  // black

// The 16 palette entries as ARGB, repeated so that any byte indexes it without a mask.
using ArgbTable = std::array<std::uint32_t, 256>;
ArgbTable ArgbTableFromPalette(const std::array<std::uint8_t, 16>& palette);

// Fills a 640 x 350 picture whose rows are `pitch` pixels apart (pitch >= 640).
void DrawGraphicsPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch);
void DrawTextPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch);
// The one that fits the display's mode.
void DrawPicture(const DisplayState& display, std::span<std::uint32_t> out, int pitch);

}  // namespace peklar
