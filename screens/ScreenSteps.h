#pragma once

#include <string_view>

// Small drawing steps the presentation screens share.
namespace peklar {

// Sets TextAttr, moves the cursor and paints the text (UTF-8 in the sources, painted as GB2312).
void Paint(int row, int column, int attribute, std::string_view utf8);

// SetBackground with a random colour value from 6 to 15, the end values half as likely.
void RandomBackground();

// Eight nested frames from (i, i) to (right - i, bottom - i) for i = 0 to 7.
void Border(int right, int bottom, int colour);

// The flashing wait of the instructions and closing screens: ends on a key found at a key
// check, or once more than fifteen seconds have passed since it began (a midnight in between
// restarts the clock reading, so then only a key ends it).
void FlashingWait();

// A run of vertical line pairs from the middle outwards in `colour`.
void CurtainFromMiddle(int colour);

// A white dash 20 pixels long running right to left along y 300-305.
void BottomDash();

}  // namespace peklar
