#include "screens/Farewell.h"

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Pacing.h"
#include "screens/ScreenSteps.h"
#include "screens/Settings.h"

namespace peklar {

namespace {
// The wipe's idle time per column pair; with the drawing cost of its 321 frames the wipe takes
// about two seconds.
constexpr double kWipeDelaySeconds = 0.0035;
}  // namespace

void ShowFarewell() {
  ClearScreen();
  SetBackground(1);
  Border(639, 349, 9);
  Paint(4, 21, 1424, "岚 拓 标 准 推 理 测 验");
  Paint(10, 23, 1511, "在 编 制 此 软 件 的 过 程 中 得 到");
  Paint(12, 21, 1311, settings::kInstitutionLine);
  Paint(15, 20, 1421, settings::kNamesLine);
  Paint(15, 56, 1511, "博 士");
  Paint(18, 34, 1511, "的 有 益 帮 助 ，");
  Paint(21, 26, 1232, "谨 表 感 谢 ！");
  Pause(10);
  for (int x = 0; x <= 320; ++x) {
    IdleDelay(kWipeDelaySeconds);
    FrameBox(x, 0, 639 - x, 349, 9);
  }
  Paint(19, 22, 1522, "谢 谢 使 用 ， 再 见 ！");
  Pause(5);
  ClearScreen();
  SetBackground(0);
  OpenTextMode();
}

}  // namespace peklar
