#include <string_view>

#include "platform/Blocks.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/Numbers.h"
#include "platform/Sound.h"
#include "screens/ScreenSteps.h"
#include "screens/Settings.h"
#include "screens/Title.h"

namespace peklar {

namespace {
constexpr std::string_view kBackgroundPlay = "MB";
constexpr std::string_view kTune1 = "t120o1l16b9n0baan0bn0bn0baaan0b9n0baan0b";
constexpr std::string_view kTune2 = "o2l16e-9n0e-d-d-n0e-n0e-n0e-d-d-d-n0e-9n0e-d-d-n0e-";
constexpr std::string_view kTune3 = "o2l16g-9n0g-een0g-n0g-n0g-eeen0g-9n0g-een0g-";
constexpr std::string_view kTune4 = "o2l16b9n0baan0g-n0g-n0g-eeen0o1b9n0baan0b";
}  // namespace

void ShowTitle() {
  for (;;) {
    ClearScreen();
    SetBackground(11);
    // The outermost frame reaches one pixel past the right and bottom edges, so the white
    // border is a pixel narrower there.
    Border(640, 350, 15);
    PlayMusic(kBackgroundPlay);
    PlayMusic(kTune1);
    Paint(6, 10, 1264, "岚 拓");
    Paint(14, 22, 1445, "标 准 推 理 测 验");
    PlayMusic(kTune2);

    // The name slides up and to the left; the block's blank lower rows wipe its trail.
    const ImageBlock name = SaveBlock(71, 68, 271, 136);
    RandomBackground();
    for (int e = 68; e >= 30; e -= 5)
      PutBlock(RoundHalfEven(e / 1.5 + 26), e, name, PutMode::Replace);

    // The second line rises by 60 pixels.
    const ImageBlock line = SaveBlock(167, 180, 587, 270);
    RandomBackground();
    for (int f = 180; f >= 120; f -= 10) PutBlock(167, f, line, PutMode::Replace);

    RandomBackground();
    Paint(18, 27, 1531, "（赠送版）");
    PlayMusic(kTune3);
    RandomBackground();
    Paint(22, 17, 1121, settings::kCreditLine);
    PlayMusic(kTune4);
    Pause(1);
    if (!ReadKeyNoWait().empty()) break;  // the key is consumed
  }
  ClearScreen();
}

}  // namespace peklar
