#pragma once

#include "topten/TopTenTable.h"

// The top-ten subsystem: the list and its file (TopTenTable.h) and the list screen.
namespace peklar {

void ShowTopTen();

}  // namespace peklar
