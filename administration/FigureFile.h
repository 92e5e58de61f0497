#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The item figure files: one per item, a sequence of 3-byte records with no header. Record 1
// names the correct option; every further record is a drawing command in a packed form.
namespace peklar {

constexpr int kFigureRecordLength = 3;

// A file is read this far at most. Every line costs its drawing time, so a stray file of
// megabytes would keep the program drawing for hours; at the cap even a file of lines across the
// whole matrix panel is drawn in about half a minute, and the rest of it is ignored.
constexpr long kMaxFigureRecords = 20000;

// "A1.FIG" ... "E12.FIG": set letter, number within the set, ".FIG".
std::string FigureFileName(int item);

enum class FigureCommand { Move = 0, Draw = 1, SelectSubPicture = 2 };

struct FigureRecord {
  int command;  // 0 move, 1 draw, 2 select sub-picture
  int x;        // 0-2559
  int y;        // 0-2559; the sub-picture number for command 2
  friend bool operator==(const FigureRecord&, const FigureRecord&) = default;
};

// Byte 1 packs 100 x command + 10 x XH + YH as decimal digits; bytes 2 and 3 are the low bytes.
FigureRecord DecodeFigureRecord(std::span<const std::uint8_t, kFigureRecordLength> bytes);

// The records of a file, each completed with zero bytes to three; a missing or empty file has
// none. At most kMaxFigureRecords are read. A missing file is not created.
std::vector<std::array<std::uint8_t, kFigureRecordLength>> ReadFigureFile(const std::string& name);

struct SlotOrigin {
  int ox, oy;  // figure point (0, 0) lands on the screen at (ox, 326 - oy)
};

// Slots 1-6 are the options, 7 the matrix panel (items 1-24); index 0 is unused.
constexpr std::array<SlotOrigin, 8> kSixOptionSlots = {{
    {0, 0},
    {360, 201},
    {510, 201},
    {360, 116},
    {510, 116},
    {360, 31},
    {510, 31},
    {12, 106},
}};

// Slots 1-8 are the options, 9 the matrix panel (items 25-60); index 0 is unused.
constexpr std::array<SlotOrigin, 10> kEightOptionSlots = {{
    {0, 0},
    {390, 210},
    {526, 210},
    {390, 154},
    {526, 154},
    {390, 98},
    {526, 98},
    {390, 42},
    {526, 42},
    {12, 106},
}};

// The figure colour by index 1-8 (index 0 unused): blue, red, magenta, brown, dark grey, light
// blue, light red, light magenta.
constexpr std::array<int, 9> kFigureColours = {0, 1, 4, 5, 6, 8, 9, 12, 13};

// The single-precision factors; their products are taken in double precision.
constexpr float kScaleX = 0.5618f;
constexpr float kScaleY = 0.4567f;

struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

// The screen pixel of figure point (x, y) in the slot whose origin is (ox, oy).
Point ScreenPoint(int x, int y, SlotOrigin origin);

// For items 25-60: the sub-picture numbers of the file as the eight-option slots count them
// (7 and 9 trade places, 10 is another name for 8).
int RenumberSubPicture(int k);

}  // namespace peklar
