#pragma once

#include "core/PaintHelpers.h"
#include "text/PaintText.h"

// Small drawing steps the presentation screens share.
namespace peklar {

// The flashing wait of the instructions and closing screens: ends on a key found at a key
// check, or once more than fifteen seconds have passed since it began (a midnight in between
// restarts the clock reading, so then only a key ends it).
void FlashingWait();

// A run of vertical line pairs from the middle outwards in `colour`.
void CurtainFromMiddle(int colour);

// A white dash 20 pixels long running right to left along y 300-305.
void BottomDash();

}  // namespace peklar
