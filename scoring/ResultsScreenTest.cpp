#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "administration/AdministrationTestSupport.h"
#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"
#include "scoring/ResultsScreen.h"
#include "text/PaintText.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::CellText;
using testing::CopyProgramGlyphStore;
using testing::HoldWatchingHost;
using testing::InkColours;
using testing::InkMatch;
using testing::PaintAlone;
using testing::Region;
using testing::ScopedRunDirectory;

using Anchors = std::array<int, 7>;

// A norms file whose every age-group line holds the same anchors, so any age reads them.
void WriteNorms(const Anchors& s) {
  std::ofstream out(kNormsFileName, std::ios::binary);
  out << "test norms\r\nAge       5 10 25 50 75 90 95\r\n";
  for (int line = 3; line <= 32; ++line) {
    char text[64];
    std::snprintf(text, sizeof text, "group    %2d %2d %2d %2d %2d %2d %2d\r\n", s[0], s[1], s[2],
                  s[3], s[4], s[5], s[6]);
    out << text;
  }
}

// The worked example's line: a score of 28 gives percentile 84, 36 gives 102, 60 gives 150.
constexpr Anchors kExampleAnchors{10, 12, 15, 20, 25, 30, 33};

// The pixels of the 16 x 16 glyph cell that a pair painted at (row, column) covers.
std::vector<int> GlyphCell(const DisplayState& d, int row, int column) {
  const int x0 = 8 * column - 8, y0 = 14 * row - 16;
  return Region(d, x0, y0, x0 + 15, y0 + 15);
}

bool HasInk(const std::vector<int>& pixels) {
  for (int v : pixels) {
    if (v != 0) return true;
  }
  return false;
}

class ResultsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramGlyphStore(directory_);
    SetFailureMode(FailureMode::ErrorPage);
    OpenGraphicsMode();
    SetPixelCoordinates();
    participant = {Gb("王小明"), "1970-03-09", 26, 2, 8, 26.19f};
    correctCount = 7;
  }
  void TearDown() override {
    SetFailureMode(FailureMode::AdapterPage);
    participant = {};
    correctCount = 0;
  }

  // Shows the results screen with the score and the norms the run directory's norms file gives,
  // as the main sequence hands them to it, holds and closes it, and gives back the display as it
  // was held.
  DisplayState Show(ScoreOnScreen scoreOnScreen = ScoreOnScreen::Shown) {
    watching_.reset();  // the old watcher puts the virtual host back first
    watching_ = std::make_unique<HoldWatchingHost>(host_.host());
    const TestOutcome test = CurrentTestOutcome();
    TestScore score;
    Step([&] { score = ScoreTest(test.correctCount, participant.decimalAge); });
    NormsIdentity norms;
    Step([&] { norms = IdentifyNorms(); });
    ShowResults(participant, test, score, norms.illustrative, scoreOnScreen);
    CloseResults();
    EXPECT_TRUE(watching_->held.has_value());
    return watching_->held.value_or(DisplayState{});
  }

  // Painting `gb` alone at (row, column) on a cleared screen puts ink where `shown` has the same
  // colours: the text is on the screen, in its place. Returns the number of ink pixels.
  long ExpectPainted(const DisplayState& shown, int row, int column, int attr,
                     const std::string& gb) {
    const InkMatch painted = PaintAlone(shown, row, column, attr, gb);
    EXPECT_EQ(painted.same, painted.ink) << "row " << row << " column " << column;
    return painted.ink;
  }

  // Keeps a picture of the screen in the build tree, to be looked at.
  static void SaveShot(const DisplayState& shown, const char* name) {
    const std::filesystem::path dir = std::filesystem::path(PEKLAR_BINARY_DIR) / "shots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WriteScreenshot(shown, (dir / name).string())) << name;
  }

  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
  std::unique_ptr<HoldWatchingHost> watching_;
};

TEST_F(ResultsScreenTest, ShowsTheTextsAndTheFiguresInTheirGaps) {
  WriteNorms(kExampleAnchors);  // 7 correct: raw score 28, percentile 84, IQ 123, band 1
  const DisplayState shown = Show();

  // The border: eight frames of light cyan, the ninth pixel inward still background.
  for (std::size_t i = 0; i <= 7; ++i) {
    EXPECT_EQ(shown.pixels[i * kScreenWidth + i], 11) << i;
    EXPECT_EQ(shown.pixels[(349 - i) * kScreenWidth + 320], 11) << i;
    EXPECT_EQ(shown.pixels[175 * kScreenWidth + 639 - i], 11) << i;
  }
  EXPECT_EQ(shown.pixels[8 * kScreenWidth + 8], 0);
  EXPECT_EQ(shown.pixels[341 * kScreenWidth + 320], 0);
  EXPECT_EQ(shown.palette[0], 4);  // red background

  // The numbers, right-aligned in the blank gaps, in yellow.
  struct Gap {
    int row, column;
    const char* text;  // the four cells of the gap
  };
  for (const Gap& g :
       {Gap{8, 38, " 26 "}, Gap{8, 46, "  2 "}, Gap{8, 52, "  8 "}, Gap{10, 30, " 15 "},
        Gap{10, 52, "  7 "}, Gap{14, 45, " 84 "}, Gap{16, 45, "123 "}}) {
    EXPECT_EQ(CellText(shown, g.row, g.column, static_cast<int>(std::string(g.text).size())),
              g.text)
        << g.row << "," << g.column;
    EXPECT_EQ(InkColours(shown, g.row, g.column, 4), std::set<int>{14}) << g.row;
  }

  // Each text in its place.
  struct Text {
    int attr, row, column;
    const char* utf8;
  };
  for (const Text& t :
       {Text{1021, 4, 16, "岚 拓 标 准 推 理 测 试 结 果"},
        Text{1511, 8, 24, "你的实足年龄是    岁零    月    日"},
        Text{1511, 10, 24, "在总共    道题的测试中你对了    题"}, Text{1021, 12, 31, "由此推算出"},
        Text{1511, 14, 31, "你的百分位点为    点"}, Text{1511, 16, 31, "你的智商成绩为    分"},
        Text{1011, 18, 34, "你相应的智力为"},
        Text{1511, 20, 21, "超优  优秀  中上  中等  中下  低能  缺陷"}}) {
    EXPECT_GT(ExpectPainted(shown, t.row, t.column, t.attr, Gb(t.utf8)), 0) << t.utf8;
  }
  EXPECT_GT(ExpectPainted(shown, 6, 38, 1411, Gb("王小明")), 0);  // six bytes: column 38

  // The band marker under "优秀" and nowhere else.
  for (int band = 0; band <= 6; ++band) {
    EXPECT_EQ(HasInk(GlyphCell(shown, 22, 6 * band + 22)), band == 1) << band;
  }
  EXPECT_GT(ExpectPainted(shown, 22, 28, 1311, "\xA6\xB9"), 0);
  SaveShot(shown, "results-normal.png");
}

// With the shipped illustrative norms the screen says so on row 24, and only there: the same
// figures from a copy of those norms differing in its title line (so not the shipped file) give
// a screen equal in every other pixel, with row 24 blank.
TEST_F(ResultsScreenTest, ShippedNormsAreMarkedAsDemonstrationOnRow24Alone) {
  const std::filesystem::path shipped = std::filesystem::path(PEKLAR_DATA_DIR) / kNormsFileName;
  std::ifstream in(shipped, std::ios::binary);
  ASSERT_TRUE(in) << shipped;
  std::string norms{std::istreambuf_iterator<char>(in), {}};
  std::ofstream(kNormsFileName, std::ios::binary) << norms;
  const double demoStart = host_.host().Elapsed();
  const DisplayState demo = Show();
  const double demoDrawing = watching_->holdStart - demoStart;
  SaveShot(demo, "results-illustrative-norms.png");

  ASSERT_EQ(norms.substr(0, 1), "P");
  norms[0] = 'Q';  // anchors untouched
  std::ofstream(kNormsFileName, std::ios::binary | std::ios::trunc) << norms;
  const double ownStart = host_.host().Elapsed();
  const DisplayState own = Show();
  // The note's drawing time, by which everything after the screen comes later (docs/CHANGES.md).
  RecordProperty("note_drawing_seconds",
                 std::to_string(demoDrawing - (watching_->holdStart - ownStart)));

  // Row 24's glyphs cover pixel rows 320-335, columns 21-60 pixels 160-479.
  const std::string note = Gb("注：本结果所用常模仅供演示，并非真实常模");
  EXPECT_GT(ExpectPainted(demo, 24, 21, 1411, note), 0);
  EXPECT_EQ(InkColours(demo, 24, 21, 40), std::set<int>{14});
  EXPECT_FALSE(HasInk(Region(own, 9, 320, 630, 335)));
  int differing = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * kScreenWidth + x);
      if (demo.pixels[at] == own.pixels[at]) continue;
      ++differing;
      EXPECT_TRUE(y >= 320 && y <= 335 && x >= 160 && x <= 479) << x << "," << y;
    }
  }
  EXPECT_GT(differing, 0);
  EXPECT_EQ(demo.palette, own.palette);
}

TEST_F(ResultsScreenTest, MarkerSitsUnderTheBandOfTheIq) {
  struct Case {
    int correct;
    Anchors anchors;
    const char* percentile;  // columns 45-47
    const char* iq;
    int band;
  };
  // 5 correct is a raw score of 20; each line puts 20 where it gives the percentile wanted.
  const Case cases[] = {
      {5, {7, 8, 23, 24, 25, 26, 27}, " 22", " 80", 5},    // 80: "低能"
      {5, {7, 8, 9, 34, 35, 36, 37}, " 36", " 90", 4},     // 90: "中下"
      {5, {2, 3, 4, 5, 30, 31, 32}, " 65", "110", 3},      // 110: "中等"
      {5, {12, 13, 14, 15, 16, 31, 32}, " 79", "120", 2},  // 120: "中上"
      {5, {11, 12, 13, 14, 15, 16, 21}, " 94", "130", 1},  // 130: "优秀"
      {5, {10, 11, 12, 13, 14, 15, 20}, " 95", "131", 0},  // 131: "超优"
      {5, {19, 24, 25, 26, 27, 28, 29}, "  6", " 69", 6},  // 69: "缺陷"
      {9, kExampleAnchors, "100", "136", 0},               // percentile 102 shown as 100
      {15, kExampleAnchors, "100", "169", 0},              // percentile 150
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iq);
    WriteNorms(c.anchors);
    correctCount = static_cast<std::int16_t>(c.correct);
    const DisplayState shown = Show();
    EXPECT_EQ(CellText(shown, 14, 45, 3), c.percentile);
    EXPECT_EQ(CellText(shown, 16, 45, 3), c.iq);
    EXPECT_EQ(CellText(shown, 10, 53, 2), c.correct == 15 ? "15" : " " + std::to_string(c.correct));
    for (int band = 0; band <= 6; ++band) {
      EXPECT_EQ(HasInk(GlyphCell(shown, 22, 6 * band + 22)), band == c.band) << band;
    }
    EXPECT_GT(ExpectPainted(shown, 22, 6 * c.band + 22, 1311, "\xA6\xB9"), 0);
    if (c.correct == 9) SaveShot(shown, "results-capped.png");
  }
}

TEST_F(ResultsScreenTest, NameIsCentredByItsLengthWithoutTrailingBlanks) {
  WriteNorms(kExampleAnchors);
  struct Case {
    const char* name;
    int column;
  };
  for (const Case& c : {Case{"ABC", 40}, Case{"ABCDE", 38}, Case{"ABCDEF", 38}, Case{"ABCDEFG", 38},
                        Case{"ABCDEFGHIJKLMNO", 34}, Case{"ABC  ", 40}, Case{"", 41}}) {
    SCOPED_TRACE(c.name);
    participant.name = c.name;
    const DisplayState shown = Show();
    ExpectPainted(shown, 6, c.column, 1411, c.name);
    const std::string trimmed = std::string(c.name).substr(0, std::string(c.name).find(' '));
    EXPECT_EQ(CellText(shown, 6, c.column - 1, static_cast<int>(trimmed.size()) + 2),
              " " + trimmed + " ");
    EXPECT_EQ(HasInk(Region(shown, 8, 68, 631, 83)), !trimmed.empty());
  }
}

TEST_F(ResultsScreenTest, KeyEndsTheHoldAtOnceButTheClosingFramesRunInFull) {
  WriteNorms(kExampleAnchors);
  const std::vector<int> allLightCyan(kScreenWidth * kScreenHeight, 11);

  Show();
  const double fullHold = watching_->holdEnd - watching_->holdStart;
  const double closing = host_.host().Elapsed() - watching_->holdEnd;
  EXPECT_NEAR(fullHold, 15.0, 0.06);
  EXPECT_EQ(Region(CurrentDisplay(), 0, 0, 639, 349), allLightCyan);

  host_.host().ScheduleKey("x");  // delivered as soon as the screen waits
  const double start = host_.host().Elapsed();
  Show();
  EXPECT_DOUBLE_EQ(watching_->holdEnd, watching_->holdStart);
  EXPECT_NEAR(host_.host().Elapsed() - watching_->holdEnd, closing, 1e-9);
  EXPECT_EQ(Region(CurrentDisplay(), 0, 0, 639, 349), allLightCyan);
  EXPECT_TRUE(KeyPending());  // the key stays for whoever reads next
  // The 193 frames and their idle times, on virtual time, at the pace of a period PC.
  EXPECT_GT(closing, 1.0);
  EXPECT_LT(closing, 2.0);
  RecordProperty("closing_seconds", std::to_string(closing));
  RecordProperty("drawing_seconds", std::to_string(watching_->holdStart - start));
}

// With the score withheld (the operator's setting), the screen is the same as with it down to
// the age line, holds and closes the same, and in place of the count, the percentile, the IQ,
// the band and the note of the illustrative norms it has one line of thanks and nothing else.
TEST_F(ResultsScreenTest, AWithheldScoreLeavesTheNameTheAgeAndOneLineOfThanks) {
  const std::filesystem::path shipped = std::filesystem::path(PEKLAR_DATA_DIR) / kNormsFileName;
  std::filesystem::copy_file(shipped, kNormsFileName,
                             std::filesystem::copy_options::overwrite_existing);
  const double scoredStart = host_.host().Elapsed();
  const DisplayState scored = Show(ScoreOnScreen::Shown);
  const double scoredHold = watching_->holdEnd - watching_->holdStart;
  RecordProperty("scored_drawing_seconds", std::to_string(watching_->holdStart - scoredStart));
  const double start = host_.host().Elapsed();
  const DisplayState withheld = Show(ScoreOnScreen::Withheld);
  const double closing = host_.host().Elapsed() - watching_->holdEnd;
  SaveShot(withheld, "results-withheld.png");
  // The hold and the closing frames as with the score.
  EXPECT_NEAR(watching_->holdEnd - watching_->holdStart, scoredHold, 1e-6);
  EXPECT_GT(closing, 1.0);
  EXPECT_EQ(Region(CurrentDisplay(), 0, 0, 639, 349),
            std::vector<int>(kScreenWidth * kScreenHeight, 11));
  RecordProperty("withheld_drawing_seconds", std::to_string(watching_->holdStart - start));

  // Down to the age line (its glyphs end at pixel row 111; the count line's begin at 124), and
  // the border all round, pixel for pixel as with the score.
  EXPECT_EQ(Region(withheld, 0, 0, 639, 123), Region(scored, 0, 0, 639, 123));
  EXPECT_EQ(Region(withheld, 0, 0, 7, 349), Region(scored, 0, 0, 7, 349));
  EXPECT_EQ(Region(withheld, 632, 0, 639, 349), Region(scored, 632, 0, 639, 349));
  EXPECT_EQ(Region(withheld, 0, 342, 639, 349), Region(scored, 0, 342, 639, 349));
  EXPECT_EQ(withheld.palette, scored.palette);
  EXPECT_GT(ExpectPainted(withheld, 6, 38, 1411, participant.name), 0);
  EXPECT_EQ(CellText(withheld, 8, 38, 4), " 26 ");

  // The thanks on row 14 (pixel rows 180-195), columns 25-56 (pixels 192-447), and below the
  // age line no other ink: no count, percentile, IQ, band line, marker or note.
  const std::string thanks = Gb("测验完成，谢谢！");
  EXPECT_GT(ExpectPainted(withheld, 14, 25, 1021, thanks), 0);
  EXPECT_EQ(InkColours(withheld, 14, 25, 32), std::set<int>{10});
  const InkMatch alone = PaintAlone(withheld, 14, 25, 1021, thanks);
  long ink = 0;
  for (int v : Region(withheld, 8, 124, 631, 341)) ink += v != 0 ? 1 : 0;
  EXPECT_EQ(ink, alone.ink) << "ink below the age line besides the thanks";
}

TEST_F(ResultsScreenTest, WithoutNormsNoFiguresAreMadeUp) {
  // The program is past LoadTopTen here, so a missing file is a skipped step.
  SetFailureMode(FailureMode::SkipFailures);
  struct Case {
    const char* what;
    bool writeZeros;
  };
  for (const Case& c : {Case{"no norms file", false}, Case{"a file of zero anchors", true}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kNormsFileName);
    if (c.writeZeros) WriteNorms({0, 0, 0, 0, 0, 0, 0});
    const DisplayState shown = Show();
    EXPECT_EQ(CellText(shown, 14, 45, 4), " -- ");
    EXPECT_EQ(CellText(shown, 16, 45, 4), " -- ");
    EXPECT_EQ(InkColours(shown, 14, 45, 3), std::set<int>{14});
    EXPECT_EQ(CellText(shown, 8, 39, 2), "26");
    EXPECT_EQ(CellText(shown, 10, 53, 2), " 7");
    EXPECT_GT(ExpectPainted(shown, 6, 38, 1411, participant.name), 0);
    EXPECT_FALSE(HasInk(Region(shown, 8, 14 * 22 - 16, 631, 14 * 22 - 1)));  // no marker
    if (!c.writeZeros) SaveShot(shown, "results-no-norms.png");
  }
}

}  // namespace
}  // namespace peklar
