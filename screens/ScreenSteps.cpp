/*
 * Timed and animated screen steps that draw directly and keep no state between calls.
 */
#include "screens/ScreenSteps.h"

#include "platform/Clock.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/Numbers.h"
#include "text/PaintText.h"

namespace peklar {

void FlashingWait() {
  const double start = Timer();
  for (;;) {
    if (!ReadKeyNoWait().empty()) return;  // the key is consumed
    FlushKeys();
    // Flushing comes before the pause, so a key pressed during it stays pending for the next
    // check.
    Pause(3);
    RandomBackground();
    if (Timer() > start + 15) return;
  }
}

void CurtainFromMiddle(int colour) {
  for (int x = 319; x >= 7; --x) {
    DrawLine(x, 8, x, 341, colour);
    DrawLine(638 - x, 8, 638 - x, 341, colour);
  }
}

void BottomDash() {
  for (int x = 611; x >= -12; --x) {
    DrawLine(x, 300, x, 305, 15);
    // Erasing runs from x = 611 + 20 = 631 down to -12 + 20 = 8, leaving columns outside 8-631
    // unblackened.
    DrawLine(x + 20, 300, x + 20, 305, 0);
  }
}

}  // namespace peklar
