#include "platform/TextOutput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Cp437Font.h"
#include "platform/DisplayPage.h"
#include "platform/Failure.h"

namespace peklar {

namespace {

constexpr long kCellPixels = kCellWidth * kCellHeight;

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
  for (int r = 0; r < kCellHeight; ++r) {
    const std::uint8_t shape = Cp437Row(character, r);
    for (int c = 0; c < kCellWidth; ++c) {
      const bool ink = (shape & (0x80 >> c)) != 0;
      PixelAt(display, x0 + c, y0 + r) = static_cast<std::uint8_t>(ink ? display.foreground : 0);
    }
  }
}

void WriteTextCell(DisplayState& display, std::uint8_t character) {
  display.text.characters[TextCellIndex(display.row - 1, display.column - 1)] = character;
  int& writtenTo = display.text.writtenTo[static_cast<std::size_t>(display.row - 1)];
  writtenTo = std::max(writtenTo, display.column);
}

}  // namespace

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

}  // namespace peklar
