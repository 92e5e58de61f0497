#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Png.h"

// Contact sheets: every item of a set as the test screen shows it (the matrix area and the
// option boxes, drawn by the program's DrawItem, the figure in one fixed colour), stretched to
// the 4:3 picture a participant sees, with its number, rules and answer underneath.
namespace peklar::itemgen {

// One item's tile; `directory` holds a copy of the figure files. Scale 0 stretches the rows by
// 1.37, mixing them; scale 3 gives 3 pixels across and 4 down for each screen pixel.
Image ItemTile(const Item& item, const std::string& directory, int scale);

// The tiles of the items, three to a row.
Image ContactSheet(const std::vector<Item>& items, const std::string& directory);

}  // namespace peklar::itemgen
