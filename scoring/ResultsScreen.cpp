#include "scoring/ResultsScreen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "core/PaintHelpers.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/Numbers.h"
#include "platform/Pacing.h"
#include "platform/TextOutput.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "text/PaintText.h"

namespace peklar {

namespace {

constexpr int kBackgroundColourValue = 4;  // red
constexpr int kFrameColour = 11;           // light cyan
constexpr int kNumberColour = 14;          // yellow
constexpr int kHoldSeconds = 15;

// What a line of the screen puts there: a text, the participant's name or a number.
enum class Content { Text, Name, Number };
enum class Figure { None, AgeYears, AgeMonths, AgeDays, Total, Correct, Percentile, Iq };

struct ResultsLine {
  Content content;
  int attr;  // texts and the name
  int row;
  int column;             // the name's column is worked out from its length
  std::string_view text;  // a text in UTF-8, or a number's picture
  Figure figure;
};

// The screen's sixteen lines, in the order they are put on it. The numbers fall into the
// four-blank gaps of the texts before them.
constexpr std::array<ResultsLine, 16> kResultsLines{{
    {Content::Text, 1021, 4, 16, "岚 拓 标 准 推 理 测 试 结 果", Figure::None},
    {Content::Name, 1411, 6, 0, "", Figure::None},
    {Content::Text, 1511, 8, 24, "你的实足年龄是    岁零    月    日", Figure::None},
    {Content::Number, 0, 8, 39, "##", Figure::AgeYears},
    {Content::Number, 0, 8, 47, "##", Figure::AgeMonths},
    {Content::Number, 0, 8, 53, "##", Figure::AgeDays},
    {Content::Text, 1511, 10, 24, "在总共    道题的测试中你对了    题", Figure::None},
    {Content::Number, 0, 10, 31, "##", Figure::Total},
    {Content::Number, 0, 10, 53, "##", Figure::Correct},
    {Content::Text, 1021, 12, 31, "由此推算出", Figure::None},
    {Content::Text, 1511, 14, 31, "你的百分位点为    点", Figure::None},
    {Content::Number, 0, 14, 45, "###", Figure::Percentile},
    {Content::Text, 1511, 16, 31, "你的智商成绩为    分", Figure::None},
    {Content::Number, 0, 16, 45, "###", Figure::Iq},
    {Content::Text, 1011, 18, 34, "你相应的智力为", Figure::None},
    {Content::Text, 1511, 20, 21, "超优  优秀  中上  中等  中下  低能  缺陷", Figure::None},
}};

// With the score withheld, the lines up to the age's days are put on the screen, and in place of
// the rest one line, centred like the name (columns 25-56 at 2 x 1) on the row of the
// percentile, in the green of the headings.
constexpr std::size_t kLinesWithoutTheScore = 6;
constexpr int kThanksAttr = 1021;
constexpr int kThanksRow = 14;
constexpr int kThanksColumn = 25;
constexpr std::string_view kThanks = "测验完成，谢谢！";

// The band's marker under the label of band k, two rows below it at column 6k + 22.
constexpr int kMarkerAttr = 1311;
constexpr int kMarkerRow = 22;
inline constexpr char kBandMarker[] = "\xA6\xB9";  // an unassigned pair the glyph store fills
constexpr int MarkerColumn(int band) {
  return 6 * band + 22;
}

// Under the band line, on the free row 24, when the figures come from the shipped illustrative
// norms: centred like the band labels above it (columns 21-60), in the name's yellow.
constexpr int kDemoNormsAttr = 1411;
constexpr int kDemoNormsRow = 24;
constexpr int kDemoNormsColumn = 21;
constexpr std::string_view kDemoNormsNote = "注：本结果所用常模仅供演示，并非真实常模";

// The name is centred on column 41 by its length without trailing blanks.
constexpr double kNameCentre = 41;

// The closing frames, one pixel inside each other, and the idle time after each in place of the
// old counted loop: with the drawing cost of its 193 frames the animation takes about 1.5 s.
constexpr int kFirstClosingFrame = 8;
constexpr int kLastClosingFrame = 200;
constexpr double kClosingFrameDelaySeconds = 0.005;

// What the screen shows: the participant, the test's outcome and its score.
struct Shown {
  const Participant& who;
  const TestOutcome& test;
  const TestScore& score;
};

int FigureValue(Figure figure, const Shown& shown) {
  const TestScore& score = shown.score;
  switch (figure) {
    case Figure::AgeYears:
      return shown.who.ageYears;
    case Figure::AgeMonths:
      return shown.who.ageMonths;
    case Figure::AgeDays:
      return shown.who.ageDays;
    case Figure::Total:
      return kItemsPerTest;
    case Figure::Correct:
      return shown.test.correctCount;
    case Figure::Percentile:
      return score.shownPercentile;
    case Figure::Iq:
      return score.iq;
    case Figure::None:
      break;
  }
  return 0;
}

// Without norms the percentile and the IQ would be figures the rules make of zeros (90 and 127
// for everyone); their gaps show "--" instead, right-aligned like a number.
bool IsMeasured(Figure figure, const TestScore& score) {
  return score.normsRead || (figure != Figure::Percentile && figure != Figure::Iq);
}

int NameColumn(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  const std::size_t length = end == std::string_view::npos ? 0 : end + 1;
  return RoundHalfEven(kNameCentre - static_cast<double>(length) / 2.0);
}

void PutLine(const ResultsLine& line, const Shown& shown) {
  const Participant& who = shown.who;
  switch (line.content) {
    case Content::Text:
      Paint(line.row, line.column, line.attr, line.text);
      break;
    case Content::Name:
      // As stored: trailing blanks paint nothing.
      PaintAt(line.row, NameColumn(who.name), line.attr, who.name);
      break;
    case Content::Number:
      Locate(line.row, line.column);
      if (IsMeasured(line.figure, shown.score)) {
        PrintUsing(line.text, FigureValue(line.figure, shown), LineEnd::No);
      } else {
        std::string gap(line.text.size() - 2, ' ');
        PrintText(gap + "--", LineEnd::No);
      }
      break;
  }
}

}  // namespace

void ShowResults(const Participant& who, const TestOutcome& test, const TestScore& score,
                 bool illustrativeNorms, ScoreOnScreen scoreOnScreen) {
  const Shown shown{who, test, score};
  const bool withheld = scoreOnScreen == ScoreOnScreen::Withheld;
  Step([] { ClearScreen(); });
  Step([] { SetBackground(kBackgroundColourValue); });
  Step([] { Border(639, 349, kFrameColour); });

  // Painting changes the foreground, so each group of numbers sets it again.
  const std::size_t lines = withheld ? kLinesWithoutTheScore : kResultsLines.size();
  Content previous = Content::Text;
  for (std::size_t i = 0; i < lines; ++i) {
    const ResultsLine& line = kResultsLines[i];
    if (line.content == Content::Number && previous != Content::Number) {
      Step([] { SetForeground(kNumberColour); });
    }
    Step([&] { PutLine(line, shown); });
    previous = line.content;
  }
  if (withheld) {
    Step([] { Paint(kThanksRow, kThanksColumn, kThanksAttr, kThanks); });
    return;
  }
  if (score.normsRead) {
    Step([&] { PaintAt(kMarkerRow, MarkerColumn(score.band), kMarkerAttr, kBandMarker); });
  }

  if (illustrativeNorms) {
    Step([] { Paint(kDemoNormsRow, kDemoNormsColumn, kDemoNormsAttr, kDemoNormsNote); });
  }
}

void CloseResults() {
  Step([] { Pause(kHoldSeconds); });

  // Light cyan grows inward from the border; by frame 174 the whole screen is covered, and the
  // later frames, their corners crossed, cover pixels that are light cyan already.
  for (int i = kFirstClosingFrame; i <= kLastClosingFrame; ++i) {
    Step([&] { FrameBox(i, i, 639 - i, 349 - i, kFrameColour); });
    IdleDelay(kClosingFrameDelaySeconds);
  }
}

}  // namespace peklar
