/*
 * Screen decoration built on the platform's drawing calls: a randomly chosen background colour and
 * a border of frames stepping inward.
 */
#include "core/PaintHelpers.h"

#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Numbers.h"

namespace peklar {

void RandomBackground() {
  SetBackground(RoundHalfEven(static_cast<double>(Random()) * 9 + 6));
}

void Border(int right, int bottom, int colour) {
  for (int i = 0; i <= 7; ++i) FrameBox(i, i, right - i, bottom - i, colour);
}

}  // namespace peklar
