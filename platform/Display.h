#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Display services: one 640 x 350 page of 16-colour attributes with its palette, an 80 x 25
// grid of 8 x 14 text cells, and a plain text mode. Every operation keeps the state below
// itself and tells the host (platform/Host.h) when there is something to present.
namespace peklar {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kTextRows = 25;
constexpr int kTextColumns = 80;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

enum class DisplayMode { Text, Graphics };
enum class LineEnd { No, Yes };
enum class PutMode { Replace, Xor };

// Width and height words, then per row four bit-plane strips (attribute bits 1, 2, 4, 8).
using ImageBlock = std::vector<std::uint8_t>;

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
};

struct Rgb {
  std::uint8_t red, green, blue;
};

// The 64-colour scheme: each channel is 0x55 x (2 x primary bit + secondary bit).
Rgb ColourValueToRgb(int colourValue);
constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                          56, 57, 58, 59, 60, 61, 62, 63};

const DisplayState& CurrentDisplay();
void ResetDisplay();  // back to the start-up state (text mode); for hosts and tests

// Modes and coordinates.
void OpenGraphicsMode();
void OpenTextMode();
void SetPixelCoordinates();
void ClearScreen();
void SetForeground(int attribute);
void SetBackground(int colourValue);

// Drawing; colour -1 is the current foreground. Points outside the screen are clipped.
constexpr int kForegroundColour = -1;
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void FrameBox(int x1, int y1, int x2, int y2, int colour);
void FillBox(int x1, int y1, int x2, int y2, int colour);

// Blocks.
ImageBlock SaveBlock(int x1, int y1, int x2, int y2);
void PutBlock(int x, int y, const ImageBlock& block, PutMode mode);

// Text output.
void Locate(int row, int column);
void Locate(int row);
int CursorRow();
int CursorColumn();
void PrintText(std::string_view text, LineEnd lineEnd);
void PrintNumber(int value, LineEnd lineEnd);
void PrintUsing(std::string_view picture, int value, LineEnd lineEnd);

// Attribute of one pixel of the page (for screenshots, tests and tools).
int PixelAttribute(int x, int y);

}  // namespace peklar
