#include "screens/Introduction.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Keyboard.h"
#include "screens/ScreenSteps.h"

namespace peklar {

void ShowIntroduction() {
  SetBackground(11);
  Border(639, 349, 14);
  Paint(4, 22, 1422, "岚 拓 标 准 推 理 测 验");
  Paint(8, 31, 1252, "简 介");
  Paint(12, 13, 1511, "岚 拓 推 理 测 验 是 心 理 学 家 岚 拓 多 年 前");
  Paint(14, 7, 1511, "创 造 的 一 种 非 文 字 的 智 力 测 验 ， 用 来 测 量 一 个 人 的 观");
  Paint(16, 7, 1511, "察 力 和 思 维 能 力 。 此 测 验 由 无 意 义 的 图 形 组 成 ， 较 少");
  Paint(18, 7, 1511, "受 文 化 知 识 背 景 的 影 响 ， 所 以 它 一 研 制 出 来 就 在 全 世");
  Paint(20, 7, 1511, "界 各 种 文 化 背 景 中 广 泛 地 使 用 。");
  FlushKeys();
  Pause(4);

  // A yellow dash runs under the heading from the left border into the right one.
  for (int x = 28; x <= 651; ++x) {
    DrawLine(x, 82, x, 87, 14);
    DrawLine(x - 20, 82, x - 20, 87, 0);
  }
  FlushKeys();
  Pause(20);

  // The curtain closes from both sides; the right-hand lines lean three pixels to the left.
  for (int x = 7; x <= 319; ++x) {
    DrawLine(x, 8, x, 341, 0);
    DrawLine(638 - x, 8, 635 - x, 341, 0);
  }
  ClearScreen();
}

}  // namespace peklar
