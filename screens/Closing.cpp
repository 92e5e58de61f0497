/*
 * Paints a framed page pointing to the full edition, holds it until a key or timeout, then covers
 * it with a curtain in colour 3.
 */
#include "screens/Closing.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "screens/ScreenSteps.h"

namespace peklar {

void ShowClosing() {
  SetBackground(11);
  Border(639, 349, 15);
  Paint(6, 29, 1231, "欢 迎 使 用");
  Paint(9, 23, 1421, "岚 拓 标 准 推 理 测 验");
  Paint(11, 36, 1421, "赠 送 版");
  Paint(15, 19, 1511, "您 若 想 得 到 更 准 确 、 更 详 细 的 测 验 结 果 ， ");
  Paint(17, 13, 1511, "请 使 用 岚 拓 标 准 推 理 测 验 的 正 式 版 本 。");
  // Drops earlier keys, which would otherwise end FlashingWait at its first check.
  FlushKeys();
  Pause(2);
  BottomDash();
  FlashingWait();
  CurtainFromMiddle(3);
  Pause(1);
  SetBackground(0);
  ClearScreen();
}

}  // namespace peklar
