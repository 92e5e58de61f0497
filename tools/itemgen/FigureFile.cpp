/*
 * Turns an item's drawing into the bytes of a figure file and reads such bytes back into strokes
 * per slot. Writing checks the option count and the answer, then emits the answer record, the
 * matrix and the options in order; each point goes from screen pixel to figure unit and is
 * converted back to prove it lands on the same pixel. Reading keeps a current slot and a pen state
 * while it walks the records. The writer throws on what it cannot represent, while the reader
 * notes bad selects and stray lines in a list and goes on.
 */
#include "tools/itemgen/FigureFile.h"

#include <stdexcept>
#include <string>

#include "tools/itemgen/FigureUnits.h"

namespace peklar::itemgen {

namespace {

constexpr int kRecordBytes = 3;

// The matrix takes the last slot, so its number is also the number of slots.
int SlotCount(Layout layout) {
  return Shape(layout).matrixSlot;
}

std::string Describe(const Point& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// The slot's lower-left corner on the screen; offsets are counted from there, dy upward.
Point SlotCorner(Layout layout, int slot) {
  const SlotOrigin o = Origin(layout, slot);
  return {o.ox, kFigureBaseline - o.oy};
}

FigureRecord PointRecord(Command command, const Point& screen, const Point& corner) {
  const auto x = FigureUnitX(screen.x - corner.x);
  // Screen y grows downward and figure y upward, hence the reversed subtraction.
  const auto y = FigureUnitY(corner.y - screen.y);
  if (!x || !y) throw std::runtime_error("no figure unit reaches " + Describe(screen));
  return {static_cast<int>(command), *x, *y};
}

void AppendRecord(Bytes& bytes, const FigureRecord& record) {
  const auto packed = EncodeRecord(record);
  bytes.insert(bytes.end(), packed.begin(), packed.end());
}

void AppendPicture(Bytes& bytes, Layout layout, int slot, const Picture& screenPicture,
                   const Rect& bounds) {
  // The select record is written even for a picture without strokes, so a written file selects
  // each of its slots once.
  AppendRecord(bytes, {static_cast<int>(Command::Select), 0, FileSubPicture(layout, slot)});
  const Point corner = SlotCorner(layout, slot);
  for (const Stroke& stroke : screenPicture.strokes) {
    for (std::size_t i = 0; i < stroke.size(); ++i) {
      const Point& p = stroke[i];
      // Checked before conversion, because a point beyond the slot may still have a figure unit
      // and would then be drawn over a neighbour.
      if (!bounds.Contains(p.x, p.y)) {
        throw std::runtime_error("point " + Describe(p) + " outside sub-picture " +
                                 std::to_string(slot));
      }
      // A stroke's first point moves the pen and the rest draw, so a stroke of one point becomes a
      // lone move and an empty stroke writes nothing.
      const FigureRecord record = PointRecord(i == 0 ? Command::Move : Command::Line, p, corner);
      if (ScreenPoint(layout, slot, record.x, record.y) != p) {
        throw std::logic_error("figure unit misses " + Describe(p));
      }
      AppendRecord(bytes, record);
    }
  }
}

}  // namespace

std::array<std::uint8_t, 3> EncodeRecord(const FigureRecord& record) {
  // The upper limit keeps the high part of a coordinate to one decimal digit, as 2559 / 256 is 9.
  if (record.command < 0 || record.command > 2 || record.x < 0 || record.x > kMaxFigureUnit ||
      record.y < 0 || record.y > kMaxFigureUnit) {
    throw std::out_of_range("figure record out of range");
  }
  // For {1, 557, 835}: 557 is 2 * 256 + 45 and 835 is 3 * 256 + 67, which gives the bytes 123, 45,
  // 67.
  return {static_cast<std::uint8_t>(100 * record.command + 10 * (record.x / 256) + record.y / 256),
          static_cast<std::uint8_t>(record.x % 256), static_cast<std::uint8_t>(record.y % 256)};
}

FigureRecord DecodeRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  // A byte is at most 255, so the command can only come out as 0, 1 or 2, the cases DecodeDrawing
  // handles.
  return {b1 / 100, 256 * ((b1 % 100) / 10) + b2, 256 * (b1 % 10) + b3};
}

std::vector<FigureRecord> DecodeRecords(const Bytes& bytes) {
  std::vector<FigureRecord> records;
  for (std::size_t i = 0; i < bytes.size(); i += kRecordBytes) {
    auto byte = [&](std::size_t k) {
      return i + k < bytes.size() ? bytes[i + k] : std::uint8_t{0};
    };
    records.push_back(DecodeRecord(byte(0), byte(1), byte(2)));
  }
  return records;
}

// The inverse of SlotOfSubPicture for valid slots; with eight options, 7 and 9 trade places and
// the rest keep their numbers.
int FileSubPicture(Layout layout, int slot) {
  if (layout == Layout::Six) return slot;
  if (slot == 9) return 7;
  if (slot == 7) return 9;
  return slot;
}

int SlotOfSubPicture(Layout layout, int number) {
  // The tests are chained so that a number is changed once; as separate ifs, 7 would become 9 and
  // then 7 again.
  if (layout == Layout::Eight) {
    if (number == 7)
      number = 9;
    else if (number == 9)
      number = 7;
    else if (number == 10)
      number = 8;
  }
  return number >= 1 && number <= SlotCount(layout) ? number : 0;
}

std::string FigureFileName(int item) {
  // Twelve items to a letter, counted from 1: item 25 gives 24 / 12 = 2, the letter C, and 24 % 12
  // + 1 = 1. The item number is not checked here.
  return std::string(1, static_cast<char>('A' + (item - 1) / 12)) +
         std::to_string((item - 1) % 12 + 1) + ".FIG";
}

Layout LayoutOfItem(int item) {
  // The first two sets of twelve, items 1 to 24, have six options.
  return item < 25 ? Layout::Six : Layout::Eight;
}

Point ScreenPoint(Layout layout, int slot, int figureX, int figureY) {
  const Point corner = SlotCorner(layout, slot);
  return {corner.x + PixelOffsetX(figureX), corner.y - PixelOffsetY(figureY)};
}

Bytes EncodeDrawing(const ItemDrawing& drawing) {
  const Layout layout = drawing.layout;
  const LayoutShape& shape = Shape(layout);
  if (static_cast<int>(drawing.options.size()) != shape.options) {
    throw std::logic_error("wrong number of options");
  }
  if (drawing.answer < 1 || drawing.answer > shape.options) {
    throw std::logic_error("answer outside the options");
  }
  Bytes bytes;
  // The answer is stored in option numbering and does not pass through FileSubPicture, so answer 7
  // stays 7 in either layout.
  AppendRecord(bytes, {0, drawing.answer, 0});
  AppendPicture(bytes, layout, shape.matrixSlot, drawing.matrix, kMatrixArea);
  for (int k = 1; k <= shape.options; ++k) {
    const Rect box = OptionBox(layout, k);
    const Picture& option = drawing.options[static_cast<std::size_t>(k - 1)];
    // Options are drawn from their own box's corner and are shifted to the screen here; the matrix
    // is in screen coordinates already.
    AppendPicture(bytes, layout, k, Translated(option, box.x1, box.y1), box);
  }
  return bytes;
}

DecodedFigure DecodeDrawing(Layout layout, const Bytes& bytes) {
  DecodedFigure figure;
  const auto slots = static_cast<std::size_t>(SlotCount(layout));
  // One entry more than there are slots: index 0 collects points that come before any select.
  figure.slots.assign(slots + 1, {});
  figure.selectsPerSlot.assign(slots + 1, 0);
  const std::vector<FigureRecord> records = DecodeRecords(bytes);
  if (records.empty()) return figure;
  // Only X of the first record is used; the drawing loop starts at the second.
  figure.answer = records.front().x;
  int slot = 0;
  bool penPlaced = false;  // by a move in the current sub-picture
  for (std::size_t i = 1; i < records.size(); ++i) {
    const FigureRecord& r = records[i];
    // Problems count records from 1, with the answer record as number 1.
    const std::string where = "record " + std::to_string(i + 1);
    switch (r.command) {
      case 0:
      case 1: {
        // Until a sub-picture is selected points are placed from origin (0, 0).
        const Point p = slot == 0 ? Point{PixelOffsetX(r.x), 350 - 24 - PixelOffsetY(r.y)}
                                  : ScreenPoint(layout, slot, r.x, r.y);
        if (r.command == 0) {
          figure.slots[static_cast<std::size_t>(slot)].push_back({p});
          penPlaced = true;
        } else if (!penPlaced) {
          figure.problems.push_back(where + ": line from a pen outside its sub-picture");
          // The line's start is unknown, so its end point opens a new stroke. This also keeps
          // back() below valid: whenever penPlaced is true, the current slot has a stroke.
          figure.slots[static_cast<std::size_t>(slot)].push_back({p});
          penPlaced = true;
        } else {
          figure.slots[static_cast<std::size_t>(slot)].back().push_back(p);
        }
        break;
      }
      case 2: {
        const int s = SlotOfSubPicture(layout, r.y);
        if (s == 0) {
          figure.problems.push_back(where + ": sub-picture " + std::to_string(r.y) +
                                    " names no slot");
          // The earlier slot and pen stay in force, so points that follow a bad select are added
          // to the slot chosen before it.
          break;
        }
        slot = s;
        ++figure.selectsPerSlot[static_cast<std::size_t>(s)];
        // Without this reset, a line after selecting a slot again would be joined to that slot's
        // last stroke.
        penPlaced = false;
        break;
      }
    }
  }
  return figure;
}

}  // namespace peklar::itemgen
