#include <string>

#include "core/KeyCommand.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Keyboard.h"
#include "platform/TextOutput.h"
#include "screens/ContinuePrompt.h"
#include "screens/ScreenSteps.h"

namespace peklar {

namespace {
// Waits for Y or N, ASCII letters taken in either case; every other key is ignored.
char WaitYesNo() {
  for (;;) {
    const std::string key = WaitKey();
    if (IsYesKey(key)) return 'Y';
    if (key == "N" || key == "n") return 'N';
  }
}

void Answer(int row, int column, char key) {
  Locate(row, column);
  SetForeground(14);
  PrintText(key == 'Y' ? "Yes" : "No", LineEnd::Yes);
}
}  // namespace

void AskContinue() {
  // Until an answer comes: a prompt abandoned by a failure means leave.
  continueAnswer = ContinueAnswer::Leave;
  SetBackground(1);
  ClearScreen();
  // Drawn in the colour the last painted text left: white after a completed test (the closing
  // screen), green after a quit one (the quit question).
  FrameBox(165, 195, 465, 235, kForegroundColour);
  Paint(16, 26, 1511, "需要继续测验吗？（Ｙ／Ｎ）");
  const char more = WaitYesNo();
  Answer(16, 52, more);
  if (more == 'N') return;
  FrameBox(165, 252, 465, 292, kForegroundColour);  // now yellow, from the answer just printed
  Paint(20, 24, 1511, "需要重新输入姓名吗？（Ｙ／Ｎ）");
  const char again = WaitYesNo();
  Answer(20, 54, again);
  continueAnswer = again == 'Y' ? ContinueAnswer::NewParticipant : ContinueAnswer::SameParticipant;
}

}  // namespace peklar
