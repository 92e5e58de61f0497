#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/ItemRender.h"
#include "tools/itemgen/Png.h"

// Contact sheets: the items as a participant sees them. The window shows the 640 x 350 page as
// a 4:3 picture, so at 1x a screen is 640 x 480: each pixel column once, each row 1.37 times
// (rows mixed in proportion, so that no line comes out thicker than another). The screens are
// drawn by the program's own test screen and DrawItem, in the figure colour DrawItem picks.
namespace peklar::itemgen {

constexpr int kSheetWidth = 640, kSheetHeight = 480;

// The seed an item's screen is drawn with: every item gets its own, so that the sheets show the
// figure colours and the shuffles the program makes.
double SheetSeed(int item);

// The whole screen at 1x; `figureRgb` draws the figure in that colour instead of its own.
Image ParticipantScreen(const Rendering& r, std::optional<std::uint32_t> figureRgb = {});

// One set's items, two to a row: the matrix and the option boxes of each screen at 1x, under
// each its number, file, answer box and rules. `directory` holds the figure files and the glyph
// store.
Image SetSheet(const std::vector<Item>& items, const std::string& directory,
               std::optional<std::uint32_t> figureRgb = {});

// The lightest of the figure colours, in which the sheets can be drawn to see the worst case.
std::uint32_t LightestFigureRgb();

}  // namespace peklar::itemgen
