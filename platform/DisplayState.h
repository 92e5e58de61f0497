#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What the display keeps: one 640 x 350 page of 16-colour attributes with its palette, an
// 80 x 25 grid of 8 x 14 text cells, and the plain text mode's screen. The operations of
// platform/Display.h and its neighbours change it; the hosts present it (platform/Host.h).
namespace peklar {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kTextRows = 25;
constexpr int kTextColumns = 80;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

enum class DisplayMode { Text, Graphics };

struct TextScreen {
  std::array<std::uint8_t, kTextRows * kTextColumns> characters{};
  // One past the last column written on each row since the last clear (0: nothing written).
  std::array<int, kTextRows> writtenTo{};
};

struct DisplayState {
  DisplayMode mode = DisplayMode::Text;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};  // attributes 0-15
  std::array<std::uint8_t, 16> palette{};                           // colour values 0-63
  int foreground = 7;
  int row = 1;
  int column = 1;
  bool pixelCoordinates = false;
  TextScreen text;
  // How often each row of `pixels` has been written to. The display's operations count every
  // write (PixelAt, TouchRows in DisplayPage.h), so that a host can tell the rows that may
  // have changed since it last looked from these counts alone, without comparing the page;
  // whoever else writes `pixels` (a test, a benchmark) counts the rows with TouchRows.
  std::array<std::uint32_t, kScreenHeight> rowWrites{};
};

// Rows `first` to `last` of the page have been written to.
inline void TouchRows(DisplayState& display, int first, int last) {
  for (int y = first; y <= last; ++y) ++display.rowWrites[static_cast<std::size_t>(y)];
}

constexpr int kMaxColourValue = 63;  // the palette's colour values are 0-63

// Where the pixel (x, y) is kept in DisplayState::pixels, and the text cell of `row` and
// `column` in TextScreen::characters, all counted from 0 and on the screen.
constexpr std::size_t PixelIndex(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}
constexpr std::size_t TextCellIndex(int row, int column) {
  return static_cast<std::size_t>(row * kTextColumns + column);
}

struct Rgb {
  std::uint8_t red, green, blue;
};

// The 64-colour scheme: each channel is 0x55 x (2 x primary bit + secondary bit).
Rgb ColourValueToRgb(int colourValue);
constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                          56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace peklar
