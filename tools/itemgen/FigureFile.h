#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/itemgen/Geometry.h"
#include "tools/itemgen/Picture.h"

// The figure file: 3-byte records with no header. Byte 1 packs 100 x command + 10 x XH + YH
// (decimal digits, not bit fields), bytes 2 and 3 are the low bytes of X and Y. Record 1 holds
// the number of the answer's option sub-picture in X; the others draw: 0 move, 1 line, 2 select
// a sub-picture (its number in Y).
namespace peklar::itemgen {

using Bytes = std::vector<std::uint8_t>;

enum class Command { Move = 0, Line = 1, Select = 2 };

struct FigureRecord {
  int command = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const FigureRecord&, const FigureRecord&) = default;
};

std::array<std::uint8_t, 3> EncodeRecord(const FigureRecord& record);  // throws out of range
FigureRecord DecodeRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
// A final record shorter than three bytes is completed with zero bytes.
std::vector<FigureRecord> DecodeRecords(const Bytes& bytes);

// Sub-picture numbers. Six options: 1-6 the options, 7 the matrix. Eight options: the reader
// renumbers 7 to 9, 9 to 7 and 10 to 8, after which 1-8 are the options and 9 the matrix; so
// a file names the matrix 7 and option 7 as 9.
int FileSubPicture(Layout layout, int slot);      // slot 1..n (n = the matrix)
int SlotOfSubPicture(Layout layout, int number);  // 0 when it names no slot
std::string FigureFileName(int item);             // A1.FIG ... E12.FIG
Layout LayoutOfItem(int item);

// What an item's file holds: the matrix picture (screen coordinates), the option pictures
// (box-local, in sub-picture order) and the answer's sub-picture number.
struct ItemDrawing {
  Layout layout = Layout::Six;
  int answer = 1;
  Picture matrix;
  std::vector<Picture> options;
};

// Writes the drawing as records. Every point is converted to the figure unit that lands on it
// and checked; a point that cannot be reached or lies outside its slot throws.
Bytes EncodeDrawing(const ItemDrawing& drawing);

// Reads a file back into screen strokes per slot, each sub-picture placed in its own slot (no
// shuffle): slot 1..n. Points drawn before any sub-picture is selected go to slot 0.
struct DecodedFigure {
  int answer = 0;                          // 0 for an empty file
  std::vector<std::vector<Stroke>> slots;  // index = slot, screen coordinates
  std::vector<int> selectsPerSlot;         // how often each slot was selected
  std::vector<std::string> problems;       // lines that start outside their sub-picture, ...
};
DecodedFigure DecodeDrawing(Layout layout, const Bytes& bytes);

// The screen pixel of a figure point drawn in a slot.
Point ScreenPoint(Layout layout, int slot, int figureX, int figureY);

}  // namespace peklar::itemgen
