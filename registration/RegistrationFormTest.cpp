// The registration form, driven key by key on the virtual host: what each answer becomes, what
// the screen shows at each question, the beeps, the system date, the confirmation, the age line,
// and input that must leave the form as it would be without it.
#include "registration/RegistrationForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "administration/AdministrationTestSupport.h"
#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/TextOutput.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/EducationNames.h"
#include "registration/Participant.h"
#include "text/PaintText.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::CellText;
using testing::CopyProgramGlyphStore;
using testing::InkColours;
using testing::kDown;
using testing::kEsc;
using testing::kLeft;
using testing::kRight;
using testing::kUp;
using testing::Region;
using testing::ScopedRunDirectory;

using Keys = std::vector<std::string>;

const std::string kEnter = "\r";
const std::string kBack = "\b";
const std::string kTab = "\t";

// One key for each byte of the text, then Enter.
Keys Line(const std::string& text) {
  Keys keys;
  for (char c : text) keys.emplace_back(1, c);
  keys.push_back(kEnter);
  return keys;
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Keys Repeat(const std::string& key, int times) {
  return Keys(static_cast<std::size_t>(times), key);
}

const std::array<const char*, 7> kEducationUtf8 = {"",     "小学及以下", "初中",        "高中",
                                                   "大专", "大学",       "研究生及以上"};

// The keys of one pass of the form, question by question.
struct Pass {
  Keys name = Line("li ming");
  Keys sex = Line("1");
  Keys education = {"4"};
  Keys birth = Line("1967-12-23");
  Keys testDate = Line("1994-5-20");
  Keys confirm = {"y"};
};

// How many times the program blocks to read these keys: once per key, the two bytes of a GB2312
// character being delivered together.
std::size_t Reads(const Keys& keys) {
  std::size_t reads = 0;
  bool lead = false;
  for (const std::string& k : keys) {
    const bool high = k.size() == 1 && static_cast<unsigned char>(k[0]) >= 0x80;
    if (high && lead) {
      lead = false;
      continue;
    }
    lead = high;
    ++reads;
  }
  return reads;
}

// Forwards to a virtual host and keeps the screen as it was each time the program blocked to
// read a key, and as each pause began.
class FormProbe : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  std::vector<DisplayState> atRead;
  std::vector<DisplayState> atPause;

  void WaitForInput(double until, Wait reason) override {
    if (reason == Wait::Block) atRead.push_back(CurrentDisplay());
    if (reason == Wait::Pause) atPause.push_back(CurrentDisplay());
    inner_.WaitForInput(until, reason);
  }
};

bool BlankRegion(const DisplayState& d, int x1, int y1, int x2, int y2) {
  const std::vector<int> pixels = Region(d, x1, y1, x2, y2);
  return std::all_of(pixels.begin(), pixels.end(), [](int p) { return p == 0; });
}

// Columns a text takes when painted with the attribute: a GB2312 pair two per x-scale step, any
// other byte one.
int Columns(const std::string& gb, int attribute) {
  const int xScale = DecodeTextAttr(attribute).xScale;
  int columns = 0;
  for (std::size_t i = 0; i < gb.size();) {
    if (static_cast<unsigned char>(gb[i]) >= 0xA0) {
      columns += 2 * xScale;
      i += 2;
    } else {
      columns += 1;
      i += 1;
    }
  }
  return columns;
}

// True when `shown` holds exactly the text painted at (row, column) with the attribute and
// nothing else in the cells it takes: the text is painted again on a cleared patch of the live
// screen and the two patches compared.
bool ShowsAt(const DisplayState& shown, int row, int column, int attribute, const std::string& gb) {
  const int x1 = kCellWidth * (column - 1);
  const int x2 = std::min(kScreenWidth, kCellWidth * (column - 1 + Columns(gb, attribute))) - 1;
  const int y1 = kCellHeight * row - 16;
  const int y2 = y1 + 16 * DecodeTextAttr(attribute).yScale - 1;
  FillBox(x1, y1, x2, y2, 0);
  textAttr = static_cast<std::int16_t>(attribute);
  Locate(row, column);
  PaintText(gb);
  return Region(shown, x1, y1, x2, y2) == Region(CurrentDisplay(), x1, y1, x2, y2);
}

// The hint bar between its dividers holds exactly this hint.
bool HintIs(const DisplayState& shown, int column, const char* utf8) {
  FillBox(90, 296, 550, 332, 0);
  textAttr = 1411;
  Locate(23, column);
  PaintText(Gb(utf8));
  return Region(shown, 90, 296, 550, 332) == Region(CurrentDisplay(), 90, 296, 550, 332);
}

// The three outlines and the two dividers of the frame, every pixel in colour 11.
bool FrameIntact(const DisplayState& d) {
  auto line = [&](int x1, int y1, int x2, int y2) {
    const std::vector<int> pixels = Region(d, x1, y1, x2, y2);
    return std::all_of(pixels.begin(), pixels.end(), [](int p) { return p == 11; });
  };
  auto box = [&](int x1, int y1, int x2, int y2) {
    return line(x1, y1, x2, y1) && line(x1, y2, x2, y2) && line(x1, y1, x1, y2) &&
           line(x2, y1, x2, y2);
  };
  return box(10, 10, 395, 285) && line(10, 53, 395, 53) && box(410, 10, 627, 285) &&
         line(410, 53, 627, 53) && box(10, 294, 627, 334) && line(87, 294, 87, 334) &&
         line(552, 294, 552, 334);
}

int Bells(const VirtualHost& host) {
  const std::vector<SoundLogEntry>& log = host.SoundLog();
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [](const SoundLogEntry& e) { return e.bell; }));
}

// Runs the form on a fresh host with these passes' keys; keys after the last pass are
// pressed at once after it.
struct FormRun {
  explicit FormRun(const std::vector<Pass>& passes, const Keys& after = {}) : probe(host.host()) {
    OpenGraphicsMode();
    SetPixelCoordinates();
    for (const Pass& p : passes) {
      Schedule(p.name + p.sex + p.education);
      host.host().ScheduleWait(2);  // past the second after the choice and its flush
      Schedule(p.birth + p.testDate + p.confirm);
    }
    Schedule(after);
    RegistrationForm();
  }
  void Schedule(const Keys& keys) {
    for (const std::string& k : keys) host.host().ScheduleKey(k);
  }
  // The screen as the first key of a question of the first pass was read.
  const DisplayState& AtName() const { return probe.atRead.at(0); }
  const DisplayState& AtSex(const Pass& p) const { return probe.atRead.at(Reads(p.name)); }
  const DisplayState& AtBirth(const Pass& p) const {
    return probe.atRead.at(Reads(p.name + p.sex));
  }
  const DisplayState& AtTestDate(const Pass& p) const {
    return probe.atRead.at(Reads(p.name + p.sex + p.birth));
  }
  const DisplayState& AtConfirm(const Pass& p) const {
    return probe.atRead.at(Reads(p.name + p.sex + p.birth + p.testDate));
  }

  ScopedVirtualHost host;
  FormProbe probe;
};

// The form in a fresh directory with the program's glyph store, after the top-ten list has been
// loaded (failures are skipped), with the six education names the main sequence fills. The
// virtual clock starts at 1996-05-17 09:00.
class RegistrationFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramGlyphStore(directory_);
    SetFailureMode(FailureMode::SkipFailures);
    for (std::size_t k = 1; k <= 6; ++k) educationNames[k] = Gb(kEducationUtf8[k]);
    participant = Participant{};
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  using Run = FormRun;

  ScopedRunDirectory directory_;
};

// ---------------------------------------------------------------------------------------------
// One answer at a time.

TEST_F(RegistrationFormTest, NameAsStoredAndShown) {
  struct Case {
    const char* what;
    Keys keys;
    std::string stored;
  };
  const std::string li = Gb("李");
  const Case cases[] = {
      {"an empty name", Line(""), Gb("无名氏")},
      {"lower case", Line("li ming"), "LI MING"},
      {"blanks after the name", Line("wang   "), "WANG"},
      {"20 bytes keep the first 15", Line("abcdefghijklmnopqrst"), "ABCDEFGHIJKLMNO"},
      {"a Chinese name", Line(Gb("李明")), Gb("李明")},
      {"a Chinese character that would be split at byte 15", Line("abcdefghijklmn" + li),
       "ABCDEFGHIJKLMN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass pass;
    pass.name = c.keys;
    Run run({pass});
    EXPECT_EQ(participant.name, c.stored);
    const DisplayState& sex = run.AtSex(pass);
    // ": " and the name from column 22, the prompt and the whole echo erased behind it.
    EXPECT_TRUE(ShowsAt(sex, 7, 22, 1411, ": " + c.stored));
    const int echoEnd = 22 + static_cast<int>(c.keys.size());  // the last column echoed
    const int nameEnd = 22 + 2 + Columns(c.stored, 1411);      // the first column after it
    if (nameEnd <= echoEnd) {
      EXPECT_TRUE(BlankRegion(sex, kCellWidth * (nameEnd - 1), 84, kCellWidth * echoEnd - 1, 97));
    }
  }
}

TEST_F(RegistrationFormTest, NameIsEchoedInYellowAfterThePrompt) {
  Pass pass;
  pass.name = Line("li");
  Run run({pass});
  // As Enter is read: "? " at column 22, the echo from column 24.
  const DisplayState& typed = run.probe.atRead.at(2);
  EXPECT_EQ(CellText(typed, 7, 22, 4), "? li");
  const std::vector<int> cells = Region(typed, 8 * 21, 84, 8 * 26 - 1, 97);
  for (int p : cells) EXPECT_TRUE(p == 0 || p == 14);
  EXPECT_TRUE(ShowsAt(run.AtName(), 7, 10, 1511, Gb("1. 姓    名")));
  EXPECT_TRUE(HintIs(run.AtName(), 27, "请用拼音输入姓名或用序号代替。"));
}

TEST_F(RegistrationFormTest, SexAnswersAcceptedAndRefused) {
  struct Case {
    const char* what;
    Keys keys;
    bool male;
  };
  const Case cases[] = {
      {"1", Line("1"), true},
      {"2", Line("2"), false},
      {"nan", Line("nan"), true},
      {"NAN", Line("NAN"), true},
      {"nv", Line("nv"), false},
      {"nu", Line("nu"), false},
      {"Nu", Line("Nu"), false},
      {"3 and M refused, then nan", Line("3") + Line("M") + Line("nan"), true},
      {"a Chinese answer refused, then 2", Line(Gb("男")) + Line("2"), false},
      {"blanks around an answer do not matter", Line("  nv  "), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass pass;
    pass.sex = c.keys;
    Run run({pass});
    EXPECT_TRUE(ShowsAt(run.AtBirth(pass), 9, 22, 1411, Gb(c.male ? ": 男" : ": 女")));
    EXPECT_EQ(Bells(run.host.host()), 0);  // refused silently
    // The answer shown is the one kept for the results record.
    EXPECT_EQ(participant.sex, c.male ? Sex::Male : Sex::Female);
  }
}

TEST_F(RegistrationFormTest, ARefusedSexAnswerIsErasedAndThePromptStays) {
  Pass pass;
  pass.sex = Line("abcdef") + Line("m") + Line("2");
  Run run({pass});
  const DisplayState& sex = run.AtSex(pass);
  EXPECT_TRUE(ShowsAt(sex, 9, 10, 1511, Gb("2. 性    别")));
  EXPECT_TRUE(ShowsAt(sex, 10, 62, 1511, Gb("１：男性")));
  EXPECT_TRUE(ShowsAt(sex, 13, 62, 1511, Gb("２：女性")));
  EXPECT_TRUE(HintIs(sex, 26, "若为男性则输入１，女性则输入２。"));
  // As the second and the third answer are begun: the prompt, and nothing of the answer before.
  const std::size_t second = Reads(pass.name) + 7;
  EXPECT_EQ(CellText(run.probe.atRead.at(second), 9, 22, 10), "?         ");
  EXPECT_EQ(CellText(run.probe.atRead.at(second + 2), 9, 22, 10), "?         ");
  EXPECT_TRUE(ShowsAt(run.AtBirth(pass), 9, 22, 1411, Gb(": 女")));
}

TEST_F(RegistrationFormTest, EducationChoiceWithCursorAndDigitKeys) {
  struct Case {
    const char* what;
    Keys keys;
    int choice;
  };
  const Case cases[] = {
      {"4 chooses the fourth at once", {"4"}, 4},
      {"a digit ends the choice: the key after it changes nothing", {"2", kDown}, 2},
      {"Enter keeps the first", {kEnter}, 1},
      {"Up on the first goes to the sixth", {kUp, kEnter}, 6},
      {"Down on the sixth goes to the first", Repeat(kDown, 5) + Keys{kDown, kEnter}, 1},
      {"Down twice", {kDown, kDown, kEnter}, 3},
      {"Right and Left move like Down and Up", {kRight, kRight, kLeft, kEnter}, 2},
      {"Left on the first goes to the sixth", {kLeft, kEnter}, 6},
      {"7, 8, Space and Esc change nothing", {kDown, "7", "8", " ", kEsc, kEnter}, 2},
      {"letters and 0 and 9 change nothing", {"a", "0", "9", kEnter}, 1},
      {"6 after moving", {kDown, kDown, "6"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass pass;
    pass.education = c.keys;
    Run run({pass});
    // The first pause is the second after the choice: the marker and the list are still shown.
    const DisplayState& chosen = run.probe.atPause.at(0);
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE(k);
      if (k == c.choice) {
        EXPECT_TRUE(ShowsAt(chosen, 2 * k + 5, 54, 1211, "\xA6\xBC"));
      } else {
        EXPECT_TRUE(BlankRegion(chosen, 424, 28 * k + 54, 439, 28 * k + 69));
      }
    }
    const std::string& name = educationNames[static_cast<std::size_t>(c.choice)];
    EXPECT_TRUE(ShowsAt(chosen, 11, 22, 1411, Gb(": ") + name));
    EXPECT_TRUE(ShowsAt(run.AtBirth(pass), 11, 22, 1411, Gb(": ") + name));
    EXPECT_EQ(participant.education, c.choice);
  }
}

TEST_F(RegistrationFormTest, EducationListOffersTheSixNames) {
  Pass pass;
  Run run({pass});
  const DisplayState& list = run.probe.atPause.at(0);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    // " k :  " in colour 15 from column 57, the name from column 63.
    EXPECT_EQ(CellText(list, 2 * k + 5, 57, 6), " " + std::to_string(k) + " :  ");
    EXPECT_EQ(InkColours(list, 2 * k + 5, 57, 6), std::set<int>{15});
    EXPECT_TRUE(ShowsAt(list, 2 * k + 5, 63, 1511, educationNames[static_cast<std::size_t>(k)]));
  }
  EXPECT_TRUE(BlankRegion(list, 412, 14 * 19 - 16, 625, 284));  // no seventh row
  EXPECT_TRUE(ShowsAt(list, 11, 10, 1511, Gb("3. 文化程度 ?").substr(0, 12)));
  EXPECT_TRUE(HintIs(list, 15, "用光标箭头键选择右边提示栏里的年级，然后按回车键确认。"));
  // Then the right panel is emptied below its heading, and the sex choices are gone.
  const DisplayState& birth = run.AtBirth(pass);
  EXPECT_TRUE(BlankRegion(birth, 412, 54, 625, 284));
  EXPECT_FALSE(BlankRegion(birth, 412, 12, 625, 52));  // the heading stays
}

TEST_F(RegistrationFormTest, BirthDateAnswersAndBeeps) {
  struct Case {
    const char* what;
    Keys keys;
    int bells;
    std::string stored;
  };
  const Case cases[] = {
      {"a valid date", Line("1967-12-23"), 0, "1967-12-23"},
      {"a two-digit year", Line("67-12-23"), 0, "1967-12-23"},
      {"an empty answer beeps twice", Line("") + Line("1967-12-23"), 2, "1967-12-23"},
      {"month 13 beeps once", Line("1990-13-1") + Line("1967-12-23"), 1, "1967-12-23"},
      {"both, then a date", Line("") + Line("1990-13-1") + Line("80-1-5"), 3, "1980-01-05"},
      {"more than ten characters are cut to ten", Line("1967-12-2345"), 0, "1967-12-23"},
      {"a date without separators", Line("19671223") + Line("1967-12-23"), 1, "1967-12-23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass pass;
    pass.birth = c.keys;
    Run run({pass});
    EXPECT_EQ(participant.birthDate, c.stored);
    EXPECT_EQ(Bells(run.host.host()), c.bells);
    const DisplayState& next = run.AtTestDate(pass);
    EXPECT_EQ(CellText(next, 13, 22, 14), ": " + c.stored + "  ");
    EXPECT_TRUE(ShowsAt(next, 13, 10, 1511, Gb("4. 出生年月")));
  }
}

TEST_F(RegistrationFormTest, BirthDateQuestionAndItsHint) {
  Pass pass;
  Run run({pass});
  EXPECT_TRUE(HintIs(run.AtBirth(pass), 20, "输入的格式为：年－月－日，例如：1967-12-23"));
  EXPECT_EQ(CellText(run.AtBirth(pass), 13, 21, 3), " ? ");
}

TEST_F(RegistrationFormTest, TestDateSetsTheSystemDate) {
  struct Case {
    const char* what;
    Keys keys;
    int bells;
    const char* shown;  // year-first
    const char* today;  // TodayText after the form
  };
  const Case cases[] = {
      {"Enter alone keeps today's date", Line(""), 0, "1996-05-17", "05-17-1996"},
      {"1995-5-20", Line("1995-5-20"), 0, "1995-05-20", "05-20-1995"},
      {"a two-digit year", Line("95-5-20"), 0, "1995-05-20", "05-20-1995"},
      {"a malformed date beeps and is asked again", Line("1995-13-1") + Line("1995-5-20"), 1,
       "1995-05-20", "05-20-1995"},
      // The calendar refuses these; the form asks again rather than show a date it did not set.
      {"1970-1-1 is refused", Line("1970-1-1") + Line("1995-5-20"), 1, "1995-05-20", "05-20-1995"},
      {"1995-2-30 is refused", Line("1995-2-30") + Line("1995-5-20"), 1, "1995-05-20",
       "05-20-1995"},
      {"1979-12-31 is refused, 1980-1-1 taken", Line("1979-12-31") + Line("1980-1-1"), 1,
       "1980-01-01", "01-01-1980"},
      {"2100-1-1 is refused, 2099-12-31 taken", Line("2100-1-1") + Line("2099-12-31"), 1,
       "2099-12-31", "12-31-2099"},
      {"29 February of a leap year", Line("96-2-29"), 0, "1996-02-29", "02-29-1996"},
      {"29 February of another year is refused", Line("95-2-29") + Line(""), 1, "1996-05-17",
       "05-17-1996"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass pass;
    pass.testDate = c.keys;
    Run run({pass});
    EXPECT_EQ(TodayText(), c.today);
    EXPECT_EQ(Bells(run.host.host()), c.bells);
    EXPECT_EQ(CellText(run.AtConfirm(pass), 15, 22, 14), std::string(": ") + c.shown + "  ");
  }
}

TEST_F(RegistrationFormTest, TestDateShowsTodayAndNothingIsErasedBetweenAttempts) {
  Pass pass;
  pass.testDate = Line("1970-1-1") + Line("1995-5-20");
  Run run({pass});
  const DisplayState& asked = run.AtTestDate(pass);
  EXPECT_EQ(CellText(asked, 15, 22, 12), "? 1996-05-17");
  EXPECT_TRUE(ShowsAt(asked, 15, 10, 1511, Gb("5. 今天日期")));
  EXPECT_TRUE(HintIs(asked, 16, "显示的日期如果正确，请直接回车，否则输入正确的日期。"));
  // The default date is printed in yellow.
  for (int p : Region(asked, 8 * 23, 14 * 14, 8 * 33 - 1, 14 * 15 - 1)) {
    EXPECT_TRUE(p == 0 || p == 14);
  }
  // The second attempt begins on the row of the first; "1970-1-1" has covered most of the
  // default, whose last two characters still show.
  const std::size_t second = Reads(pass.name + pass.sex + pass.birth) + 9;
  EXPECT_EQ(CellText(run.probe.atRead.at(second), 15, 22, 12), "? 1970-1-117");
}

TEST_F(RegistrationFormTest, ConfirmationAcceptsYOnly) {
  struct Case {
    const char* what;
    std::string key;
    bool accepted;
  };
  const Case cases[] = {
      {"y", "y", true},      {"Y", "Y", true},  {"Enter", kEnter, false}, {"n", "n", false},
      {"Space", " ", false}, {"1", "1", false}, {"Esc", kEsc, false},     {"Up", kUp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass first;
    first.name = Line("first");
    first.education = {"5"};
    first.birth = Line("1980-1-31");
    first.testDate = Line("1990-3-1");
    first.confirm = {c.key};
    Pass second;  // li ming, 1967-12-23, tested 1994-5-20
    second.education = {kEnter};
    std::vector<Pass> passes = {first};
    if (!c.accepted) passes.push_back(second);
    Run run(passes);

    const Pass& last = passes.back();
    EXPECT_EQ(participant.name, c.accepted ? "FIRST" : "LI MING");
    EXPECT_EQ(participant.birthDate, c.accepted ? "1980-01-31" : "1967-12-23");
    EXPECT_EQ(participant.ageYears, c.accepted ? 10 : 26);
    EXPECT_EQ(participant.education, c.accepted ? 5 : 1);  // the confirmed pass's answer
    EXPECT_TRUE(ShowsAt(run.AtConfirm(first), 18, 10, 1211, Gb("以上的回答都正确吗 ?")));
    EXPECT_TRUE(
        HintIs(run.AtConfirm(first), 16, "若以上的回答都正确，则按 Y 键。按其它键则重新输入。"));
    if (c.accepted) continue;

    // The second pass begins with the left panel emptied, the date set by the first pass as the
    // new default, and the pointer on the first name again.
    const std::size_t secondStart =
        Reads(first.name + first.sex + first.birth + first.testDate) + 1;
    const DisplayState& again = run.probe.atRead.at(secondStart);
    EXPECT_TRUE(BlankRegion(again, 15, 14 * 7, 390, 282));  // below the name's row
    EXPECT_TRUE(ShowsAt(again, 7, 10, 1511, Gb("1. 姓    名")));
    EXPECT_TRUE(FrameIntact(again));
    const DisplayState& asked =
        run.probe.atRead.at(secondStart + Reads(last.name + last.sex + last.birth));
    EXPECT_EQ(CellText(asked, 15, 22, 12), "? 1990-03-01");
    EXPECT_TRUE(ShowsAt(run.probe.atPause.at(1), 11, 22, 1411, Gb(": ") + educationNames[1]));
  }
}

TEST_F(RegistrationFormTest, AgeLineAfterConfirmation) {
  struct Case {
    const char* birth;
    const char* testDate;
    int years, months, days;
    float decimal;
  };
  const Case cases[] = {
      {"1967-12-23", "1994-5-20", 26, 4, 27, 26.41f},
      {"1980-1-31", "1990-3-1", 10, 1, 0, 10.08f},
      {"1985-6-15", "1995-6-14", 9, 11, 29, 10.00f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.birth);
    Pass pass;
    pass.birth = Line(c.birth);
    pass.testDate = Line(c.testDate);
    Run run({pass});
    EXPECT_EQ(participant.ageYears, c.years);
    EXPECT_EQ(participant.ageMonths, c.months);
    EXPECT_EQ(participant.ageDays, c.days);
    EXPECT_FLOAT_EQ(participant.decimalAge, c.decimal);

    // 你的实足年龄是: 26 岁零 4 个月 27 天, each number with a blank before and after it.
    const DisplayState aged = CurrentDisplay();
    const std::string years = " " + std::to_string(c.years) + " ";
    const std::string months = " " + std::to_string(c.months) + " ";
    const std::string days = " " + std::to_string(c.days) + " ";
    const std::string line =
        Gb("你的实足年龄是:") + years + Gb("岁零") + months + Gb("个月") + days + Gb("天");
    EXPECT_TRUE(ShowsAt(aged, 18, 8, 1411, line));
    EXPECT_EQ(CellText(aged, 18, 22, 1 + static_cast<int>(years.size())), ":" + years);
    EXPECT_TRUE(HintIs(aged, 30, "按任意键往下执行 . . ."));
  }
}

TEST_F(RegistrationFormTest, TheAgeIsHeldTenSecondsOrUntilAKeyWhichStaysPending) {
  {
    Pass pass;
    Run run({pass});
    EXPECT_EQ(run.probe.atPause.size(), 2u);  // the second after the choice, the ten seconds
    EXPECT_EQ(ReadKeyNoWait(), "");
  }
  {
    Pass pass;
    Run run({pass}, {"q"});
    EXPECT_EQ(ReadKeyNoWait(), "q");
    EXPECT_EQ(participant.name, "LI MING");
  }
}

TEST_F(RegistrationFormTest, FrameAndHeadings) {
  Pass pass;
  Run run({pass});
  const DisplayState& first = run.AtName();
  EXPECT_TRUE(FrameIntact(first));
  EXPECT_TRUE(FrameIntact(CurrentDisplay()));
  EXPECT_EQ(first.palette[0], 1);
  EXPECT_TRUE(ShowsAt(first, 3, 12, 1421, Gb("请正确回答问题")));
  EXPECT_TRUE(ShowsAt(first, 3, 60, 1021, Gb("选择项")));
  EXPECT_TRUE(ShowsAt(first, 23, 3, 1221, Gb("提示")));
  EXPECT_TRUE(ShowsAt(first, 23, 71, 1221, Gb("提示")));
}

// ---------------------------------------------------------------------------------------------
// Input that must change nothing: the form ends exactly as the same answers typed cleanly leave
// it, on the screen, in the participant record and in the system date.

struct StrayCase {
  const char* what;
  Pass pass;
};

// Runs the clean answers, then each case, and compares the form's last screen, the participant
// and the system date.
void ExpectAsCleanAnswersLeaveIt(const std::vector<StrayCase>& cases) {
  std::optional<DisplayState> cleanScreen;
  Participant cleanParticipant;
  std::string cleanToday;
  {
    FormRun reference({Pass{}});
    cleanScreen = CurrentDisplay();
    cleanParticipant = participant;
    cleanToday = TodayText();
  }
  ASSERT_TRUE(FrameIntact(*cleanScreen));
  for (const StrayCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormRun run({c.pass});
    EXPECT_EQ(participant.name, cleanParticipant.name);
    EXPECT_EQ(participant.birthDate, cleanParticipant.birthDate);
    EXPECT_EQ(participant.ageYears, cleanParticipant.ageYears);
    EXPECT_EQ(TodayText(), cleanToday);
    EXPECT_TRUE(FrameIntact(CurrentDisplay())) << "the form's frame is broken";
    EXPECT_TRUE(CurrentDisplay().pixels == cleanScreen->pixels)
        << "the form's last screen differs from the one clean answers leave";
  }
}

Pass WithName(const Keys& keys) {
  Pass p;
  p.name = keys;
  return p;
}

TEST_F(RegistrationFormTest, StrayKeysLeaveTheFormAsCleanAnswersDo) {
  std::vector<StrayCase> cases;
  {
    Pass p;
    p.name = Repeat(kBack, 3) + Line("li ming");
    p.sex = Keys{kBack} + Line("1");
    p.birth = Repeat(kBack, 2) + Line("1967-12-23");
    p.testDate = Keys{kBack} + Line("1994-5-20");
    cases.push_back({"Backspace on empty entries", p});
  }
  {
    Pass p;
    p.name = Keys{"l", kTab, "i", kEsc, " ", kUp, "m", kLeft, "i", kRight, "n", kDown, "g", kEnter};
    p.sex = Keys{kEsc, "1", kTab, kEnter};
    p.birth = Keys{kUp} + Line("1967-12-23");
    cases.push_back({"control and cursor keys inside the answers", p});
  }
  cases.push_back(
      {"bytes that are not GB2312 characters, removed again",
       WithName(Keys{"\xA0", "\xFF", "\xFF", kBack, "\x80", kBack, "\xB0"} + Line("li ming"))});
  {
    Pass p = WithName(Keys{"x", "y", kBack, kBack, kBack} + Line("li mingg"));
    p.name.insert(p.name.end() - 1, kBack);  // Backspace before Enter takes the second g away
    cases.push_back({"typing and Backspace", p});
  }
  {
    Pass p;
    p.education = {"4", "9"};
    cases.push_back({"a key during the second after the choice", p});
  }
  ExpectAsCleanAnswersLeaveIt(cases);
}

// The answers sit in the left panel, which ends at column 49; the line entry takes a line up to
// column 80, and the form erases an answer by its length without its leading blanks.
TEST_F(RegistrationFormTest, LongLinesAndLeadingBlanksLeaveTheFormAsCleanAnswersDo) {
  std::vector<StrayCase> cases;
  {
    Pass p = WithName(Line("   li ming"));
    p.sex = Line("  1");
    cases.push_back({"blanks typed before the name and the sex answer", p});
  }
  cases.push_back({"a line typed to the end of the row and erased",
                   WithName(Repeat("x", 70) + Repeat(kBack, 70) + Line("li ming"))});
  {
    Pass p;
    p.birth = Line(std::string(70, '1')) + Line("1967-12-23");
    cases.push_back({"a refused birth date as long as the row", p});
  }
  {
    Pass p;
    p.sex = Line(std::string(70, 'm')) + Line("1");
    cases.push_back({"a refused sex answer as long as the row", p});
  }
  ExpectAsCleanAnswersLeaveIt(cases);
}

// A comma makes ReadLine refuse the line: "Redo from start" two rows below and a new prompt
// under it; the answer is then taken from the next line.
TEST_F(RegistrationFormTest, ANameWithACommaIsAskedAgainByTheLineEntry) {
  Pass pass;
  pass.name = Line("li, ming") + Line("li ming");
  Run run({pass});
  EXPECT_EQ(participant.name, "LI MING");
  const DisplayState& redo = run.probe.atRead.at(9);
  EXPECT_EQ(CellText(redo, 9, 1, 15), "Redo from start");
  EXPECT_EQ(CellText(redo, 10, 1, 2), "? ");
}

}  // namespace
}  // namespace peklar
