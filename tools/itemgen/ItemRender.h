#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/DisplayState.h"
#include "tools/itemgen/Geometry.h"

// An item as the program draws it: the option frames of its layout and then the program's own
// DrawItem, on a fresh virtual host, from the figure files in a directory.
namespace peklar::itemgen {

using Screen = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

struct Rendering {
  Screen drawn{};                          // after DrawItem
  std::array<std::uint8_t, 16> palette{};  // colour values of the 16 attributes, as drawn
  Screen completed{};  // the answer's option box then copied into the answer cell
  int answerSlot = 0;  // what DrawItem returned
  int colour = -1;     // the figure colour found in the option boxes, -1 if none
};

// `directory` holds the figure files (they are opened for reading and writing, as the program
// opens them, so it should be a copy). `seed` seeds the random numbers of the shuffle and the
// colour.
Rendering RenderItem(const std::string& directory, int item, double seed);

// The whole test screen as a participant sees the item: the test's frame and texts, the option
// boxes of the item's layout with their numbers, the background colour the test loop draws
// and then the program's DrawItem, the numbers drawn in the order the test loop draws them
// (the background colour first). `directory` holds the figure files and the glyph store.
Rendering RenderScreen(const std::string& directory, int item, double seed);

inline int At(const Screen& s, int x, int y) {
  return s[static_cast<std::size_t>(y * kScreenWidth + x)];
}

}  // namespace peklar::itemgen
