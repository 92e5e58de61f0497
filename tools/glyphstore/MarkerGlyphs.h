#pragma once

#include <array>
#include <string_view>

#include "text/GlyphStoreFormat.h"

// The project's own glyphs, drawn as 16 rows of 16 pixels ('#' ink): two for codes that GB2312
// leaves unassigned, and one for a character whose Unifont glyph is too like another's. Both keep
// their top two rows blank: a 1 x 1 glyph reaches two pixel rows above its text cell, and the
// screens erase the pointer with boxes that start one row below its top, while in the eight-option
// layout those two rows overlap the number glyph above.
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

// A character whose Unifont glyph is drawn anew because the screens show it beside one it is too
// like: Unifont's circled 3 (U+2462, GB2312 0xA2 0xDB) differs from its circled 8 in three
// pixels, the curls of the 3 closing it on the left, so in the answer options' numbers a
// participant could read one for the other. The 3 here keeps Unifont's circle and the digit's
// right side and middle bar, with its left side open; it differs from the 8 in seven pixels, as
// the other circled digits the options show differ from one another.
constexpr GlyphPicture kCircledThreePicture = {
    ".....#####......",  //
    "...##.....##....",  //
    "..#.........#...",  //
    ".#....###....#..",  //
    ".#.......#...#..",  //
    "#........#....#.",  //
    "#........#....#.",  //
    "#......##.....#.",  //
    "#........#....#.",  //
    "#........#....#.",  //
    ".#.......#...#..",  //
    ".#....###....#..",  //
    "..#.........#...",  //
    "...##.....##....",  //
    ".....#####......",  //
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

// GB2312 characters whose glyph is the project's drawing instead of Unifont's.
constexpr std::array<MarkerGlyph, 1> kRedrawnGlyphs = {{
    {0xA2, 0xDB, BitmapFromPicture(kCircledThreePicture)},
}};

}  // namespace peklar
