#include "platform/TextScreenDump.h"

#include <algorithm>
#include <cstddef>

namespace peklar {

// Rows 1 to the last row written, each up to one past the last column written on it, so a
// printed blank at the end of a line stays while the untouched rest of the row does not.
std::string TextScreenDump(const DisplayState& display) {
  const TextScreen& text = display.text;
  std::size_t lastRow = 0;
  for (std::size_t row = 0; row < kTextRows; ++row) {
    if (text.writtenTo[row] > 0) lastRow = row + 1;
  }
  std::string dump;
  for (std::size_t row = 0; row < lastRow; ++row) {
    int width = std::min(std::max(text.writtenTo[row], 0), kTextColumns);
    const auto* start = text.characters.data() + row * kTextColumns;
    for (int column = 0; column < width; ++column) {
      // A cell never written holds 0; it shows as a blank.
      dump += start[column] == 0 ? ' ' : static_cast<char>(start[column]);
    }
    dump += '\n';
  }
  return dump;
}

}  // namespace peklar
