#include "administration/RunTest.h"

#include <array>
#include <string>

#include "administration/ClockLine.h"
#include "administration/DrawItem.h"
#include "administration/ItemPlan.h"
#include "administration/SelectAnswer.h"
#include "administration/TestScreen.h"
#include "administration/TestState.h"
#include "core/Failure.h"
#include "core/KeyCommand.h"
#include "core/PaintHelpers.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/Numbers.h"
#include "platform/Sound.h"
#include "platform/TextOutput.h"
#include "text/PaintText.h"

namespace peklar {

namespace {

// Three items from each set of 12 put items 1-24 at positions 1-6; position 7 is the first from
// item 25 on, where figures have eight options.
constexpr int kFirstEightOptionPosition = 7;
constexpr int kPromptAttr = 211;
constexpr int kCounterColour = 10;

struct Prompt {
  int row, column;
  const char* text;  // UTF-8
};

constexpr Prompt kChoicePrompt{23, 15, "请 您 选 择"};
constexpr Prompt kQuitQuestion{23, 10, "真要退出吗（Ｙ／Ｎ）？"};
constexpr Prompt kCorrectMessage{23, 14, "非 常 正 确 ！"};
constexpr Prompt kWrongMessage{23, 18, "错 了 ！"};

// The feedback sweeps: six tones of one clock tick each, 60 Hz apart.
constexpr std::array<double, 6> kRisingSweep = {500, 560, 620, 680, 740, 800};
constexpr std::array<double, 6> kFallingSweep = {500, 440, 380, 320, 260, 200};

struct Counter {
  int row, column;
};
constexpr Counter kItemsCounter{19, 17};
constexpr Counter kPositionCounter{19, 35};
constexpr Counter kCorrectCounter{21, 24};

// The prompt bar holds every prompt and message of the loop on text row 23.
void ClearPromptBar() {
  Step([] { FillBox(71, 305, 242, 322, 14); });
}

void ShowPrompt(const Prompt& p) {
  // Without this, a short message would leave the ends of a longer one standing beside it.
  ClearPromptBar();
  Step([&] { PaintAt(p.row, p.column, kPromptAttr, Gb(p.text)); });
}

void PrintCounter(const Counter& at, int value) {
  Step([&] {
    Locate(at.row, at.column);
    PrintUsing("##", value, LineEnd::No);
  });
}

void PlaySweep(const std::array<double, 6>& sweep) {
  for (double frequency : sweep) Step([&] { Tone(frequency, 1); });
}

// Position 7 brings the eight-option layout: the six boxes and their numbers are wiped, the
// eight boxes drawn and numbered.
void SwitchToEightOptions() {
  Step([] { FillBox(334, 56, 634, 306, 0); });
  DrawOptionFrames();
  const LayoutGeometry& g = Layout(OptionLayout::Eight);
  for (std::size_t p = 1; p <= kNumberGlyphs.size(); ++p) {
    const std::size_t r = (p - 1) / 2;
    const std::size_t c = (p - 1) % 2;
    Step([&] {
      PaintAt(g.numberRow[r], g.numberColumn[c], kNumberGlyphAttr, Gb(kNumberGlyphs[p - 1]));
    });
  }
}

// Seconds from one clock reading to a later one, through midnight.
double SecondsBetween(double from, double to) {
  // From 86390 to 5 the difference is -86385, and adding a day of 86400 seconds gives 15.
  const double seconds = to - from;
  return seconds < 0 ? seconds + kSecondsPerDay : seconds;
}

}  // namespace

bool RunTest() {
  MakeItemPlan();
  bool firstSwitchPending = true;
  correctCount = 0;
  itemRecords = {};
  DrawTestScreen();
  testStartClock = RoundWholeSeconds(Timer());

  for (int position = 1; position <= kItemsPerTest; ++position) {
    optionLayout = position < kFirstEightOptionPosition ? OptionLayout::Six : OptionLayout::Eight;
    Step([] { RandomBackground(); });  // a new background colour for every item
    DrawOptionFrames();
    Step([] { ClockLine(); });
    if (position >= kFirstEightOptionPosition && firstSwitchPending) {
      firstSwitchPending = false;
      SwitchToEightOptions();
    }
    Step([] { SetForeground(kCounterColour); });
    PrintCounter(kItemsCounter, kItemsPerTest);
    PrintCounter(kPositionCounter, position);
    PrintCounter(kCorrectCounter, correctCount);
    Step([] { ClockLine(); });

    const auto at = static_cast<std::size_t>(position);
    const int item = itemPlan[at];
    const int answer = DrawItem(item);
    const double drawnAt = Timer();

    int choice;
    for (;;) {
      ShowPrompt(kChoicePrompt);
      choice = SelectAnswer();
      if (choice != -1) break;
      ShowPrompt(kQuitQuestion);
      // Upper-cased, "Y" quits; any other key asks again for the same item.
      if (IsYesKey(WaitKey())) return false;
    }
    itemRecords[at] = {static_cast<std::int16_t>(item), static_cast<std::int16_t>(answer),
                       static_cast<std::int16_t>(choice), SecondsBetween(drawnAt, Timer())};
    // Counted with its record, before anything that can wait: a test that ends in between (the
    // window closed) leaves a count that agrees with the answers recorded. Nothing shows the
    // count before the feedback.
    const bool right = choice == answer;
    if (right) ++correctCount;

    Step([] { ClockLine(); });
    ClearPromptBar();
    if (right) {
      PlaySweep(kRisingSweep);
      ShowPrompt(kCorrectMessage);
    } else {
      PlaySweep(kFallingSweep);
      ShowPrompt(kWrongMessage);
    }
    Step([] {
      Locate(kCorrectCounter.row, kCorrectCounter.column);
      SetForeground(kCounterColour);
      PrintUsing("##", correctCount, LineEnd::No);
    });
    Step([] { Pause(1); });
    ClearPromptBar();
  }

  return true;
}

}  // namespace peklar
