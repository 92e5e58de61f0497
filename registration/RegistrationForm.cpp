#include "registration/RegistrationForm.h"

#include <string>
#include <string_view>

#include "core/KeyCommand.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Failure.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/TextOutput.h"
#include "registration/Dates.h"
#include "registration/EducationNames.h"
#include "registration/NameEntry.h"
#include "registration/Participant.h"
#include "text/PaintText.h"

namespace peklar {

namespace {

// The answers stand in the left panel, which ends at column 49: an entry from column 24 takes
// at most 25 bytes, so neither the echo nor the blanks that erase it reach the panel's frame.
constexpr std::size_t kAnswerBytes = 25;
// A birth-date attempt is erased by 17 blanks from column 21, which reach column 37.
constexpr std::size_t kBirthDateBytes = 14;

constexpr std::string_view kMarker = "\xA6\xBC";  // the pointer glyph of the glyph store

// Paints with the attribute already in force.
void PaintSame(int row, int column, std::string_view gb) {
  Locate(row, column);
  PaintText(gb);
}

void ClearHintBar() {
  FillBox(90, 296, 550, 332, 0);
}

void Blanks(std::size_t count, LineEnd lineEnd = LineEnd::No) {
  PrintText(std::string(count, ' '), lineEnd);
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : text.substr(first);
}

std::string TodayYearFirst() {
  std::string today = TodayText();
  ReorderDate(today);
  return today;
}

// An accepted date answer (month first, as ParseDate gives it) in its year-first form after
// ": " at column 22 of its row, once the prompt and the typed line have been erased. Returns the
// year-first date.
std::string EchoDateAnswer(int row, std::string date) {
  ReorderDate(date);
  Locate(row, 22);
  Blanks(27);
  Locate(row, 22);
  PrintText(": " + date, LineEnd::Yes);
  return date;
}

void DrawFrame() {
  ClearScreen();
  SetBackground(1);
  FrameBox(10, 10, 395, 285, 11);
  DrawLine(10, 53, 395, 53, 11);
  FrameBox(410, 10, 627, 285, 11);
  DrawLine(410, 53, 627, 53, 11);
  FrameBox(10, 294, 627, 334, 11);
  DrawLine(87, 294, 87, 334, 11);
  DrawLine(552, 294, 552, 334, 11);
  Paint(3, 12, 1421, "请正确回答问题");
  Paint(3, 60, 1021, "选择项");
  Paint(23, 3, 1221, "提示");
  PaintSame(23, 71, Gb("提示"));
}

void AskName() {
  Paint(7, 10, 1511, "1. 姓    名");
  Paint(23, 27, 1411, "请用拼音输入姓名或用序号代替。");
  Locate(7, 22);
  FlushKeys();
  const std::string name = NormalisedName(ReadLine(kAnswerBytes));
  Locate(7, 22);
  // Erases the prompt and the whole echo: the typed line may have been longer than the name
  // (leading blanks are dropped from the answer).
  Blanks(kAnswerBytes + 2);
  participant.name = StoredName(name);
  PaintSame(7, 22, ": " + participant.name);
}

void AskSex() {
  ClearHintBar();
  Paint(9, 10, 1511, "2. 性    别");
  Paint(10, 62, 1511, "１：男性");
  Paint(13, 62, 1511, "２：女性");
  Paint(23, 26, 1411, "若为男性则输入１，女性则输入２。");
  std::string answer;
  for (;;) {
    Locate(9, 22);
    answer = UpperAscii(ReadLine(kAnswerBytes));
    Locate(9, 24);
    Blanks(kAnswerBytes);  // only the typed answer is erased; the prompt stays
    if (answer == "1" || answer == "2" || answer == "NAN" || answer == "NV" || answer == "NU") {
      break;
    }
  }
  const bool male = answer == "1" || answer == "NAN";
  participant.sex = male ? Sex::Male : Sex::Female;
  PaintSame(9, 22, Gb(male ? ": 男" : ": 女"));
}

void AskEducation() {
  ClearHintBar();
  FillBox(490, 100, 590, 200, 0);  // the two sex choices
  for (int k = 1; k <= 6; ++k) {
    Locate(2 * k + 5, 57);
    SetForeground(15);
    PrintNumber(k, LineEnd::No);
    PrintText(":  ", LineEnd::No);
    textAttr = 1511;
    PaintText(educationNames[static_cast<std::size_t>(k)]);
  }
  Paint(23, 15, 1411, "用光标箭头键选择右边提示栏里的年级，然后按回车键确认。");
  Paint(11, 10, 1511, "3. 文化程度 ?");
  int choice = 1;
  textAttr = 1211;
  PaintSame(7, 54, kMarker);
  for (;;) {
    const int previous = choice;
    const int k = ReadKeyCommand();  // waits without drawing: the form has no clock line
    if (k == 16) break;              // Enter keeps the choice the pointer is on
    if (k == 11 || k == 12) --choice;
    if (k == 13 || k == 14) ++choice;
    if (k >= 1 && k <= 6) choice = k;
    if (choice < 1) choice = 6;
    if (choice > 6) choice = 1;
    // The box starts one row below the pointer's top, which the pointer leaves blank.
    FillBox(424, 28 * previous + 55, 439, 28 * previous + 69, 0);
    PaintSame(2 * choice + 5, 54, kMarker);
    if (k >= 1 && k <= 6) break;
  }
  participant.education = choice;
  textAttr = 1411;
  PaintSame(11, 22, Gb(": ") + educationNames[static_cast<std::size_t>(choice)]);
  Pause(1);
  ClearHintBar();
  FillBox(412, 54, 625, 284, 0);  // the right panel below its heading line
  FlushKeys();
}

void AskBirthDate() {
  Paint(13, 10, 1511, "4. 出生年月");
  Paint(23, 20, 1411, "输入的格式为：年－月－日，例如：1967-12-23");
  std::string birth;
  for (;;) {
    Locate(13, 21);
    Blanks(17);
    Locate(13, 22);
    birth = WithoutLeadingBlanks(ReadLine(kBirthDateBytes)).substr(0, 10);
    if (birth.empty()) Beep();
    ParseDate(birth);
    if (birth != "ERROR") break;
    Beep();
  }
  participant.birthDate = EchoDateAnswer(13, birth);
}

void AskTestDate() {
  ClearHintBar();
  Paint(15, 10, 1511, "5. 今天日期");
  Paint(23, 16, 1411, "显示的日期如果正确，请直接回车，否则输入正确的日期。");
  SetForeground(14);
  Locate(15, 24);
  PrintText(TodayYearFirst(), LineEnd::No);
  std::string date;
  for (;;) {
    Locate(15, 22);
    date = ReadLine(kAnswerBytes);
    date = date.empty() ? TodayYearFirst() : WithoutLeadingBlanks(date).substr(0, 10);
    ParseDate(date);
    if (date != "ERROR") {
      // A date the calendar refuses (a day its month lacks, a year outside 1980-2099) is asked
      // for again like a malformed one, so the age is never computed against another date
      // than the one shown.
      try {
        SetSystemDate(date);
        break;
      } catch (const RuntimeFailure&) {
      }
    }
    Beep();
  }
  EchoDateAnswer(15, date);
}

bool Confirmed() {
  ClearHintBar();
  Paint(18, 10, 1211, "以上的回答都正确吗 ?");
  Paint(23, 16, 1411, "若以上的回答都正确，则按 Y 键。按其它键则重新输入。");
  return IsYesKey(WaitKey());
}

void ShowAge() {
  ComputeAge(participant.birthDate);
  FillBox(40, 230, 340, 280, 0);  // the confirmation question
  Paint(18, 8, 1411, "你的实足年龄是:");
  PrintNumber(participant.ageYears, LineEnd::No);
  PaintText(Gb("岁零"));
  PrintNumber(participant.ageMonths, LineEnd::No);
  PaintText(Gb("个月"));
  PrintNumber(participant.ageDays, LineEnd::No);
  PaintText(Gb("天"));
  ClearHintBar();
  Paint(23, 30, 1411, "按任意键往下执行 . . .");
  Pause(10);
}

}  // namespace

void RegistrationForm() {
  DrawFrame();
  do {
    FillBox(15, 57, 390, 282, 0);  // the left panel
    ClearHintBar();
    AskName();
    AskSex();
    AskEducation();
    AskBirthDate();
    AskTestDate();
  } while (!Confirmed());
  ShowAge();
}

}  // namespace peklar
