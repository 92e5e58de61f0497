#pragma once

#include <array>
#include <string_view>

#include "text/GlyphStoreFormat.h"

// The project's own glyphs for two codes that GB2312 leaves unassigned, drawn as 16 rows of 16
// pixels ('#' ink). Both keep their top two rows blank: a 1 x 1 glyph reaches two pixel rows
// above its text cell, and the screens erase the pointer with boxes that start one row below
// its top, while in the eight-option layout those two rows overlap the number glyph above.
namespace peklar {

using GlyphPicture = std::array<std::string_view, 16>;

// 0xA6 0xBC: the pointer at the current answer option and the current education choice.
constexpr GlyphPicture kPointerPicture = {
    "................",  //
    "................",  //
    "........#.......",  //
    "........##......",  //
    "........###.....",  //
    "........####....",  //
    ".############...",  //
    ".#############..",  //
    ".##############.",  //
    ".##############.",  //
    ".#############..",  //
    ".############...",  //
    "........####....",  //
    "........###.....",  //
    "........##......",  //
    "........#.......",  //
};

// 0xA6 0xB9: the upward arrow under the ability band on the results screen.
constexpr GlyphPicture kBandMarkerPicture = {
    "................",  //
    "................",  //
    ".......##.......",  //
    "......####......",  //
    ".....######.....",  //
    "....########....",  //
    "...##########...",  //
    "..############..",  //
    ".##############.",  //
    ".....######.....",  //
    ".....######.....",  //
    ".....######.....",  //
    ".....######.....",  //
    ".....######.....",  //
    ".....######.....",  //
    "................",  //
};

constexpr GlyphBitmap BitmapFromPicture(const GlyphPicture& picture) {
  GlyphBitmap bitmap{};
  for (std::size_t row = 0; row < 16; ++row) {
    for (std::size_t column = 0; column < 16 && column < picture[row].size(); ++column) {
      if (picture[row][column] == '#') {
        bitmap[2 * row + column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
      }
    }
  }
  return bitmap;
}

struct MarkerGlyph {
  int lead;
  int trail;
  GlyphBitmap bitmap;
};

constexpr std::array<MarkerGlyph, 2> kMarkerGlyphs = {{
    {0xA6, 0xBC, BitmapFromPicture(kPointerPicture)},
    {0xA6, 0xB9, BitmapFromPicture(kBandMarkerPicture)},
}};

}  // namespace peklar
