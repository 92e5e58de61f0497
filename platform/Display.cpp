#include "platform/Display.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "platform/Cp437Font.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Pacing.h"

namespace peklar {

namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr int kTextForeground = 7;  // light grey on black
constexpr int kGraphicsForeground = 15;
constexpr int kMaxAttribute = 15;
constexpr int kMaxColourValue = 63;
constexpr int kPlanes = 4;  // attribute bits 1, 2, 4, 8, in that order in a block row
constexpr std::size_t kBlockHeaderBytes = 4;
constexpr long kCellPixels = kCellWidth * kCellHeight;

void ClearText(TextScreen& text) {
  text.characters.fill(kBlank);
  text.writtenTo.fill(0);
}

// A mode set afresh: a clear page, the default palette, the mode's foreground, the cursor at
// the top left and an empty text screen.
void SetModeState(DisplayState& display, DisplayMode mode) {
  display.mode = mode;
  display.pixels.fill(0);
  display.palette = kDefaultPalette;
  display.foreground = mode == DisplayMode::Graphics ? kGraphicsForeground : kTextForeground;
  display.row = 1;
  display.column = 1;
  display.pixelCoordinates = false;
  ClearText(display.text);
}

void SetStartUpState(DisplayState& display) {
  SetModeState(display, DisplayMode::Text);
}

DisplayState& Screen() {
  static DisplayState* const state = [] {
    static DisplayState display;
    SetStartUpState(display);
    return &display;
  }();
  return *state;
}

void Presented() {
  CurrentHost().Present(Screen(), false);
}

// Every drawing operation ends here: it is paced by the pixels it touched, then shown.
void Drawn(long pixels) {
  ChargeDrawing(pixels);
  Presented();
}

void RequireGraphics() {
  if (Screen().mode != DisplayMode::Graphics) Raise(kIllegalFunctionCall);
}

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

std::uint8_t& PixelAt(long x, long y) {
  return Screen().pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// Fills the rectangle (both corners included, left <= right, top <= bottom) clipped to the
// page; returns the number of pixels set.
long FillClipped(long left, long top, long right, long bottom, int attribute) {
  left = std::max(left, 0L);
  top = std::max(top, 0L);
  right = std::min(right, static_cast<long>(kScreenWidth - 1));
  bottom = std::min(bottom, static_cast<long>(kScreenHeight - 1));
  if (left > right || top > bottom) return 0;
  for (long y = top; y <= bottom; ++y) {
    std::fill(&PixelAt(left, y), &PixelAt(right, y) + 1, static_cast<std::uint8_t>(attribute));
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
  long plotted = 0;
  for (long major = std::max(x1, 0L); major <= majorEnd; ++major) {
    const long minor = run == 0 ? y1 : y1 + FloorDivide(2 * (major - x1) * rise + run, 2 * run);
    if (minor < 0 || minor > minorEnd) continue;
    PixelAt(steep ? minor : major, steep ? major : minor) = static_cast<std::uint8_t>(attribute);
    ++plotted;
  }
  return plotted;
}

// The corners of a rectangle in either order, as (low, high) along one axis.
std::pair<long, long> Span(int a, int b) {
  return {std::min(a, b), std::max(a, b)};
}

int StripBytes(long width) {
  return static_cast<int>((width + 7) / 8);
}

// Text cursor movement. Past row 25 the text screen scrolls up one row, as a PC's text screen
// did; the graphics page is never scrolled (no caller prints below row 24) and the cursor stays
// on row 25.
void ScrollText(TextScreen& text) {
  std::copy(text.characters.begin() + kTextColumns, text.characters.end(), text.characters.begin());
  std::fill(text.characters.end() - kTextColumns, text.characters.end(), kBlank);
  std::copy(text.writtenTo.begin() + 1, text.writtenTo.end(), text.writtenTo.begin());
  text.writtenTo.back() = 0;
}

void NextRow(DisplayState& display) {
  display.column = 1;
  if (display.row < kTextRows) {
    ++display.row;
  } else if (display.mode == DisplayMode::Text) {
    ScrollText(display.text);
  }
}

// The cursor moves on as soon as a character is written: after column 80 it is at column 1 of
// the next row at once.
void NextColumn(DisplayState& display) {
  if (display.column < kTextColumns) {
    ++display.column;
  } else {
    NextRow(display);
  }
}

// Paints the whole 8 x 14 cell under the cursor: the character's pixels in the foreground, the
// rest in attribute 0.
void PaintCell(DisplayState& display, std::uint8_t character) {
  const long x0 = kCellWidth * (display.column - 1);
  const long y0 = kCellHeight * (display.row - 1);
  const auto& font = Cp437Font();
  for (int r = 0; r < kCellHeight; ++r) {
    const std::uint8_t shape = font[character * kFontRows + r];
    for (int c = 0; c < kCellWidth; ++c) {
      const bool ink = (shape & (0x80 >> c)) != 0;
      PixelAt(x0 + c, y0 + r) = static_cast<std::uint8_t>(ink ? display.foreground : 0);
    }
  }
}

void WriteTextCell(DisplayState& display, std::uint8_t character) {
  const int row = display.row - 1;
  display.text.characters[row * kTextColumns + display.column - 1] = character;
  display.text.writtenTo[row] = std::max(display.text.writtenTo[row], display.column);
}

}  // namespace

Rgb ColourValueToRgb(int colourValue) {
  const int value = colourValue & kMaxColourValue;
  const auto channel = [value](int primaryBit, int secondaryBit) {
    const int level = 2 * ((value >> primaryBit) & 1) + ((value >> secondaryBit) & 1);
    return static_cast<std::uint8_t>(0x55 * level);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

const DisplayState& CurrentDisplay() {
  return Screen();
}

void ResetDisplay() {
  SetStartUpState(Screen());
}

void OpenGraphicsMode() {
  if (!CurrentHost().HasGraphics()) Raise(kIllegalFunctionCall);
  SetModeState(Screen(), DisplayMode::Graphics);
  Presented();
}

void OpenTextMode() {
  SetStartUpState(Screen());
  Presented();
}

// Drawing already uses one unit per pixel from (0, 0) at the top left; the call only records
// that the program asked for it.
void SetPixelCoordinates() {
  RequireGraphics();
  Screen().pixelCoordinates = true;
}

// A period adapter cleared the page quickly, so this costs one operation and no pixels.
void ClearScreen() {
  DisplayState& display = Screen();
  if (display.mode == DisplayMode::Graphics) {
    display.pixels.fill(0);
  } else {
    ClearText(display.text);
  }
  display.row = 1;
  display.column = 1;
  Drawn(0);
}

void SetForeground(int attribute) {
  if (attribute < 0 || attribute > kMaxAttribute) Raise(kIllegalFunctionCall);
  Screen().foreground = attribute;
}

// One palette write: every attribute-0 pixel shows the new colour when next presented.
void SetBackground(int colourValue) {
  if (colourValue < 0 || colourValue > kMaxColourValue) Raise(kIllegalFunctionCall);
  Screen().palette[0] = static_cast<std::uint8_t>(colourValue);
  Presented();
}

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

ImageBlock SaveBlock(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  const auto [left, right] = Span(x1, x2);
  const auto [top, bottom] = Span(y1, y2);
  if (left < 0 || top < 0 || right >= kScreenWidth || bottom >= kScreenHeight) {
    Raise(kIllegalFunctionCall);
  }
  const long width = right - left + 1;
  const long height = bottom - top + 1;
  const int strip = StripBytes(width);
  ImageBlock block;
  try {
    block.assign(kBlockHeaderBytes + static_cast<std::size_t>(height * kPlanes * strip), 0);
  } catch (const std::bad_alloc&) {
    Raise(kOutOfMemory);
  }
  block[0] = static_cast<std::uint8_t>(width & 0xFF);
  block[1] = static_cast<std::uint8_t>(width >> 8);
  block[2] = static_cast<std::uint8_t>(height & 0xFF);
  block[3] = static_cast<std::uint8_t>(height >> 8);
  std::size_t at = kBlockHeaderBytes;
  for (long y = 0; y < height; ++y) {
    for (int plane = 0; plane < kPlanes; ++plane, at += strip) {
      for (long x = 0; x < width; ++x) {
        if ((PixelAt(left + x, top + y) >> plane) & 1) {
          block[at + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  Drawn(width * height);
  return block;
}

void PutBlock(int x, int y, const ImageBlock& block, PutMode mode) {
  RequireGraphics();
  // The header and the whole pixel data it announces must be there; a shorter block is refused
  // before anything is read past its end.
  if (block.size() < kBlockHeaderBytes) Raise(kIllegalFunctionCall);
  const long width = block[0] | block[1] << 8;
  const long height = block[2] | block[3] << 8;
  const int strip = StripBytes(width);
  if (width == 0 || height == 0 ||
      block.size() < kBlockHeaderBytes + static_cast<std::size_t>(height * kPlanes * strip)) {
    Raise(kIllegalFunctionCall);
  }
  const long left = x;
  const long top = y;
  if (left < 0 || top < 0 || left + width > kScreenWidth || top + height > kScreenHeight) {
    Raise(kIllegalFunctionCall);
  }
  std::size_t rowAt = kBlockHeaderBytes;
  for (long row = 0; row < height; ++row, rowAt += kPlanes * strip) {
    for (long column = 0; column < width; ++column) {
      int attribute = 0;
      for (int plane = 0; plane < kPlanes; ++plane) {
        const std::uint8_t bits = block[rowAt + plane * strip + column / 8];
        if (bits & (0x80 >> (column % 8))) attribute |= 1 << plane;
      }
      std::uint8_t& pixel = PixelAt(left + column, top + row);
      pixel = static_cast<std::uint8_t>(mode == PutMode::Replace ? attribute : pixel ^ attribute);
    }
  }
  Drawn(width * height);
}

void Locate(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    Raise(kIllegalFunctionCall);
  }
  Screen().row = row;
  Screen().column = column;
}

void Locate(int row) {
  Locate(row, Screen().column);
}

int CursorRow() {
  return Screen().row;
}

int CursorColumn() {
  return Screen().column;
}

// Every byte is one character cell; there are no control characters. In graphics mode each
// cell is one drawing operation; text-mode output costs nothing.
void PrintText(std::string_view text, LineEnd lineEnd) {
  DisplayState& display = Screen();
  const bool graphics = display.mode == DisplayMode::Graphics;
  for (char c : text) {
    const auto character = static_cast<std::uint8_t>(c);
    if (graphics) {
      PaintCell(display, character);
    } else {
      WriteTextCell(display, character);
    }
    NextColumn(display);
    if (graphics) Drawn(kCellPixels);
  }
  if (lineEnd == LineEnd::Yes) NextRow(display);
  if (!graphics) Presented();
}

void PrintNumber(int value, LineEnd lineEnd) {
  const long long magnitude = std::llabs(static_cast<long long>(value));
  PrintText((value < 0 ? "-" : " ") + std::to_string(magnitude) + " ", lineEnd);
}

void PrintUsing(std::string_view picture, int value, LineEnd lineEnd) {
  if (picture.empty() || picture.find_first_not_of('#') != std::string_view::npos) {
    Raise(kIllegalFunctionCall);
  }
  std::string field = std::to_string(value);
  if (field.size() > picture.size()) {
    field.insert(0, "%");
  } else {
    field.insert(0, picture.size() - field.size(), ' ');
  }
  PrintText(field, lineEnd);
}

int PixelAttribute(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return -1;
  return PixelAt(x, y);
}

}  // namespace peklar
