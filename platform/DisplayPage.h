#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/DisplayState.h"

// The program-wide display as its own operations (Display, Drawing, Blocks, TextOutput) reach
// it: the one DisplayState they all change, and the steps every one of them ends with. Nothing
// outside those operations uses it; everyone else reads the display through CurrentDisplay().
namespace peklar {

constexpr std::uint8_t kBlank = 0x20;  // the character of an empty text cell
constexpr int kMaxAttribute = 15;

DisplayState& Screen();
// A mode set afresh: a clear page, the default palette, the mode's foreground, the cursor at
// the top left and an empty text screen.
void SetModeState(DisplayState& display, DisplayMode mode);
void SetStartUpState(DisplayState& display);  // the text mode, as at start-up
void ClearText(TextScreen& text);

// The display changed: the host may present it.
void Presented();
// Every drawing operation ends here: it is paced by the pixels it touched, then shown.
void Drawn(long pixels);

// Drawing outside the graphics mode fails with 5.
void RequireGraphics();

// A pixel to write to (its row counts the write), and one to read.
inline std::uint8_t& PixelAt(DisplayState& display, long x, long y) {
  ++display.rowWrites[static_cast<std::size_t>(y)];
  return display.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}
inline std::uint8_t PixelOf(const DisplayState& display, long x, long y) {
  return display.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// The corners of a rectangle in either order, as (low, high) along one axis.
inline std::pair<long, long> Span(int a, int b) {
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace peklar
