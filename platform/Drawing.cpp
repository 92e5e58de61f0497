#include "platform/Drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>

#include "platform/DisplayPage.h"
#include "platform/Failure.h"

namespace peklar {

namespace {

// Drawing coordinates are 16-bit integers; a value outside that range is an
// overflow. It also keeps the line arithmetic below well inside 64 bits.
void RequireCoordinates(std::initializer_list<int> values) {
  for (int value : values) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
      Raise(kOverflow);
    }
  }
}

// A drawing colour is an attribute 0-15 or -1 for the foreground; anything else would put an
// attribute into the page that the palette cannot show.
int DrawingAttribute(int colour) {
  if (colour == kForegroundColour) return Screen().foreground;
  if (colour < 0 || colour > kMaxAttribute) Raise(kIllegalFunctionCall);
  return colour;
}

// Fills the rectangle (both corners included, left <= right, top <= bottom) clipped to the
// page; returns the number of pixels set.
long FillClipped(long left, long top, long right, long bottom, int attribute) {
  left = std::max(left, 0L);
  top = std::max(top, 0L);
  right = std::min(right, static_cast<long>(kScreenWidth - 1));
  bottom = std::min(bottom, static_cast<long>(kScreenHeight - 1));
  if (left > right || top > bottom) return 0;
  DisplayState& display = Screen();
  for (long y = top; y <= bottom; ++y) {
    std::fill(&PixelAt(display, left, y), &PixelAt(display, right, y) + 1,
              static_cast<std::uint8_t>(attribute));
  }
  return (right - left + 1) * (bottom - top + 1);
}

long FloorDivide(long numerator, long denominator) {  // denominator > 0
  long quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

// A line with both end points, as the integer midpoint rule places it: one pixel for every step
// along the longer axis, the other coordinate rounded (halves upward). The end points are first
// put in order along the longer axis, so a line drawn either way sets the same pixels. Only the
// steps that fall on the page are walked; returns the number of pixels set.
long PlotLine(long x1, long y1, long x2, long y2, int attribute) {
  const bool steep = std::labs(y2 - y1) > std::labs(x2 - x1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long run = x2 - x1;
  const long rise = y2 - y1;
  const long majorEnd = std::min(x2, static_cast<long>((steep ? kScreenHeight : kScreenWidth) - 1));
  const long minorEnd = (steep ? kScreenWidth : kScreenHeight) - 1;
  DisplayState& display = Screen();
  long plotted = 0;
  for (long major = std::max(x1, 0L); major <= majorEnd; ++major) {
    const long minor = run == 0 ? y1 : y1 + FloorDivide(2 * (major - x1) * rise + run, 2 * run);
    if (minor < 0 || minor > minorEnd) continue;
    PixelAt(display, steep ? minor : major, steep ? major : minor) =
        static_cast<std::uint8_t>(attribute);
    ++plotted;
  }
  return plotted;
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  RequireGraphics();
  RequireCoordinates({x1, y1, x2, y2});
  const int attribute = DrawingAttribute(colour);
  Drawn(PlotLine(x1, y1, x2, y2, attribute));
}

void FrameBox(int x1, int y1, int x2, int y2, int colour) {
  RequireGraphics();
  RequireCoordinates({x1, y1, x2, y2});
  const int attribute = DrawingAttribute(colour);
  const auto [left, right] = Span(x1, x2);
  const auto [top, bottom] = Span(y1, y2);
  // Top and bottom rows in full, then the sides between them, so no pixel is counted twice.
  long plotted = FillClipped(left, top, right, top, attribute);
  if (bottom > top) plotted += FillClipped(left, bottom, right, bottom, attribute);
  if (bottom - top >= 2) {
    plotted += FillClipped(left, top + 1, left, bottom - 1, attribute);
    if (right > left) plotted += FillClipped(right, top + 1, right, bottom - 1, attribute);
  }
  Drawn(plotted);
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  RequireGraphics();
  RequireCoordinates({x1, y1, x2, y2});
  const int attribute = DrawingAttribute(colour);
  const auto [left, right] = Span(x1, x2);
  const auto [top, bottom] = Span(y1, y2);
  Drawn(FillClipped(left, top, right, bottom, attribute));
}

}  // namespace peklar
