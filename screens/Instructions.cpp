/*
 * Paints the framed page of instructions, holds it until a key or the flashing wait's timeout,
 * then wipes it with a curtain in colour 0.
 */
#include "screens/Instructions.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "screens/ScreenSteps.h"

namespace peklar {

void ShowInstructions() {
  SetBackground(11);
  ClearScreen();
  Border(639, 349, 15);
  Paint(6, 31, 1531, "指  导  语");
  Paint(10, 15, 1511, "本 测 验 中 将 出 现 若 干 由 抽 象 图 形 构 成 的 方 阵 ，");
  Paint(12, 9, 1511, "其 中 大 图 的 右 下 角 缺 了 一 块 ， 要 求 你 从 给 定 的 一 组");
  Paint(14, 9, 1511, "小 图 中 选 出 一 个 最 合 适 的 图 形 填 补 到 大 图 中 。");
  Paint(17, 15, 1511, "用 数 字 键 或 光 标 键 选 择 小 图 ， 然 后 用 空 格 键 或");
  Paint(19, 9, 1511, "回 车 键 确 认 。");
  FlushKeys();
  Pause(2);
  BottomDash();
  FlashingWait();
  CurtainFromMiddle(0);
  Pause(1);
  // Undoes the random background that FlashingWait may have left.
  SetBackground(0);
  ClearScreen();
}

}  // namespace peklar
