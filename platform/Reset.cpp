/*
 * Calls each platform part's own reset in turn, from the display to the open files, keeping no
 * state itself.
 */
#include "platform/Reset.h"

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/NumberedFiles.h"
#include "platform/Numbers.h"
#include "platform/Sound.h"

namespace peklar {

void ResetPlatform() {
  ResetDisplay();
  ResetKeyboard();
  ResetSound();
  ResetClock();
  ResetRandom();
  ResetFiles();
}

}  // namespace peklar
