#include "scoring/Norms.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/virtual/RunDirectoryTestSupport.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(RawScore, IsFourTimesTheCount) {
  struct Case {
    std::int16_t count, raw;
  };
  // The count is multiplied by 60 before the division by 15, so 7 gives 420 / 15 = 28 with nothing
  // to round.
  for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{7, 28}, Case{15, 60}}) {
    EXPECT_EQ(RawScore(c.count), c.raw) << c.count;
  }
}

TEST(NormsRow, ChoosesTheAgeGroupLine) {
  struct Case {
    float age;
    int line;
  };
  for (const Case& c :
       {Case{5.49f, 3}, Case{5.99f, 3}, Case{6.00f, 4}, Case{6.49f, 4}, Case{6.50f, 5},
        Case{16.99f, 25}, Case{17.00f, 26}, Case{17.01f, 26}, Case{19.99f, 26}, Case{20.00f, 27},
        Case{29.99f, 27}, Case{30.00f, 28}, Case{69.99f, 31}, Case{70.00f, 32}, Case{-4.00f, 3},
        Case{0.0f, 3}, Case{5.50f, 3}, Case{120.0f, 32}}) {
    EXPECT_EQ(NormsRow(c.age), c.line) << c.age;
  }
}

// Every decimal age that ComputeAge can store, against the table written in hundredths.
TEST(NormsRow, AgreesWithTheTableInHundredthsForEveryAge) {
  for (int h = -10000; h <= 15000; ++h) {
    int expected = 32;
    if (h < 550) {
      expected = 3;
    } else if (h <= 1700) {
      // Twice the age is h / 50, and integer division drops the fraction: h = 1249 gives 24 - 8 =
      // 16.
      expected = h / 50 - 8;
    } else if (h <= 1999) {
      expected = 26;
    } else if (h <= 6999) {
      expected = h / 1000 + 25;
    }
    // Divided in double and then narrowed to the float NormsRow takes; h = 650 gives exactly 6.5
    // and so belongs to the upper half year.
    const float age = static_cast<float>(std::floor(h + 0.5) / 100);
    // Stops at the first wrong age instead of reporting thousands of them.
    ASSERT_EQ(NormsRow(age), expected) << "h = " << h;
  }
}

TEST(PercentileFromAnchors, InterpolatesWithTheRoundedSlope) {
  // The rounded slopes are 0, 2, 5, 5, 5, 3 and 2. The first is 0.5 rounded to even, so the
  // percentile stays 0 up to score 9 and jumps to 5 at 10.
  const NormsAnchors worked{0, 10, 12, 15, 20, 25, 30, 33};
  // From score 30 up no anchor lies above the score, so the last segment is used; its width is
  // zero and its slope 0, which holds the percentile at 90.
  const NormsAnchors flatTop{0, 10, 12, 15, 20, 25, 30, 30};
  // No score from 0 up has an anchor above it, so the last segment gives its starting percentile,
  // 90.
  const NormsAnchors zeros{};
  struct Case {
    const char* what;
    const NormsAnchors& anchors;
    std::int16_t score, percentile;
  };
  for (const Case& c : {
           Case{"worked", worked, 0, 0},
           Case{"worked", worked, 8, 0},
           Case{"worked", worked, 12, 10},
           Case{"worked", worked, 16, 30},
           Case{"worked", worked, 20, 50},
           Case{"worked", worked, 32, 94},
           Case{"worked", worked, 36, 102},
           Case{"worked", worked, 60, 150},
           Case{"worked", worked, 10, 5},
           Case{"worked", worked, 11, 7},  // 2.5 rounds to 2
           Case{"S6 = S7", flatTop, 30, 90},
           Case{"S6 = S7", flatTop, 60, 90},
           Case{"S6 = S7", flatTop, 29, 87},
           Case{"no anchors", zeros, 0, 90},
           Case{"no anchors", zeros, 60, 90},
       }) {
    EXPECT_EQ(PercentileFromAnchors(c.anchors, c.score), c.percentile)
        << c.what << " score " << c.score;
  }
}

TEST(IqFromPercentile, UsesTheSinglePrecisionConstants) {
  struct Case {
    std::int16_t percentile, iq;
  };
  // The values up to 95 are the anchor percentiles. Those above 100 show that nothing is capped
  // here: 102 x 0.7 + 64.35 = 135.75, rounded to 136.
  for (const Case& c :
       {Case{0, 64}, Case{5, 68}, Case{10, 71}, Case{25, 82}, Case{50, 99}, Case{75, 117},
        Case{90, 127}, Case{95, 131}, Case{100, 134}, Case{102, 136}, Case{150, 169}}) {
    EXPECT_EQ(IqFromPercentile(c.percentile), c.iq) << c.percentile;
  }
}

TEST(AbilityBand, PutsTheBoundariesInTheLowerBand) {
  struct Case {
    std::int16_t iq;
    int band;
  };
  // Each upper limit is paired with the next IQ above it; -5 shows that the lowest band has no
  // lower limit.
  for (const Case& c : {Case{-5, 6}, Case{69, 6}, Case{70, 5}, Case{80, 5}, Case{81, 4},
                        Case{90, 4}, Case{91, 3}, Case{110, 3}, Case{111, 2}, Case{120, 2},
                        Case{121, 1}, Case{130, 1}, Case{131, 0}, Case{169, 0}}) {
    EXPECT_EQ(AbilityBand(c.iq), c.band) << c.iq;
  }
  // The first and last labels tie the order of the array to the band numbers, which serve as its
  // index.
  EXPECT_EQ(kBandLabels[0], "超优");
  EXPECT_EQ(kBandLabels[6], "缺陷");
}

// The norms file tests run in a fresh directory each, under SkipFailures as the program does.
class NormsFile : public ::testing::Test {
 protected:
  void SetUp() override { SetFailureMode(FailureMode::SkipFailures); }
  // The mode outlives the test, so it is set back for whatever runs next in the same process.
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }
  static void WriteNorms(const std::string& bytes) {
    // Opening truncates, so a shorter file leaves no rest of a longer one. Binary mode keeps CR,
    // LF and NUL bytes as given, and the temporary stream closes at the end of the statement,
    // before anything reads the file.
    std::ofstream(kNormsFileName, std::ios::binary) << bytes;
  }
  // A norms line: a label in positions 1-9, then two-character fields with blanks between.
  static std::string Line(const std::string& label, const std::vector<int>& anchors) {
    std::string line = label;
    // Pads or cuts the label to nine characters, so that the first field starts at position 10 (3
    // x 1 + 7).
    line.resize(9, ' ');
    for (int a : anchors) {
      std::string field = std::to_string(a);
      // Right-aligns the number, so 5 becomes " 5" and a blank. The minimum keeps the unsigned
      // subtraction from wrapping, but three digits would still push the later fields out of
      // place: anchors must be 0 to 99.
      line += std::string(2 - std::min<std::size_t>(2, field.size()), ' ') + field + " ";
    }
    return line;
  }
  // Lines 1 to 32 of a file in which line n has the anchors n, n+1, ..., n+6.
  static std::string NumberedFile(int lines, const std::string& end = "\r\n") {
    std::string file;
    for (int n = 1; n <= lines; ++n) {
      // S1 equals the line number, so the anchors alone tell which line was read.
      file += Line("L" + std::to_string(n), {n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6}) + end;
    }
    return file;
  }

 private:
  testing::ScopedRunDirectory directory_;
};

TEST_F(NormsFile, ReadsTheLineOfTheAgeGroup) {
  struct Case {
    const char* what;
    std::string file;
    float age;
    int firstAnchor;  // S1 of the line used
  };
  const std::vector<Case> cases{
      {"line 3 for a young age", NumberedFile(32), 5.0f, 3},
      {"line 27 for 25 years", NumberedFile(32), 25.0f, 27},
      {"line 32 for 70 and above", NumberedFile(32), 80.0f, 32},
      {"lines after 32 are never used", NumberedFile(40), 99.0f, 32},
      {"CR alone ends a line", NumberedFile(32, "\r"), 25.0f, 27},
      {"a short file supplies its last line", NumberedFile(5), 25.0f, 5},
      {"a short file without a final line end", NumberedFile(5).substr(0, 158), 25.0f, 5},
  };
  for (const Case& c : cases) {
    WriteNorms(c.file);
    const NormsLine line = ReadNormsLine(NormsRow(c.age));
    EXPECT_EQ(line.anchors[1], c.firstAnchor) << c.what;
    EXPECT_EQ(line.anchors[7], c.firstAnchor + 6) << c.what;
    EXPECT_TRUE(line.read) << c.what;
    // The score at S2 is 10th percentile, whatever the line.
    EXPECT_EQ(PercentileFromScore(static_cast<std::int16_t>(c.firstAnchor + 1), c.age), 10)
        << c.what;
  }
}

TEST_F(NormsFile, WithoutNormsEveryScoreIsThe90thPercentile) {
  struct Case {
    const char* what;
    bool exists;
    std::string file;
  };
  for (const Case& c : {Case{"a missing file", false, ""}, Case{"an empty file", true, ""},
                        Case{"a line of zeros", true, NumberedFile(2) + Line("z", {0, 0})},
                        Case{"a line without fields", true, NumberedFile(2) + "short\r\n"}}) {
    fs::remove(kNormsFileName);
    if (c.exists) WriteNorms(c.file);
    const float age = 6.0f;
    for (std::int16_t score = 0; score <= 60; score += 4) {
      EXPECT_EQ(PercentileFromScore(score, age), 90) << c.what << " score " << score;
    }
    const TestScore result = ScoreTest(10, age);
    EXPECT_EQ(result.percentile, 90) << c.what;
    EXPECT_EQ(result.iq, 127) << c.what;
    EXPECT_EQ(result.band, 1) << c.what;
    // The results screen is told that these figures come from no norms at all.
    EXPECT_FALSE(result.normsRead) << c.what;
  }
}

TEST_F(NormsFile, FieldsAreReadWithTextValue) {
  struct Case {
    const char* what;
    std::string line;  // line 3
    NormsAnchors anchors;
  };
  // In the digits-only case the fields are cut at every third position from 10 on, so "10", "11",
  // "13" and "41" are taken and the digit after each is passed over. The NUL case needs the s
  // suffix, as a plain literal would end at its first NUL.
  const std::vector<Case> cases{
      {"a short line: the missing fields are 0", "age 5    10 12 15", {0, 10, 12, 15, 0, 0, 0, 0}},
      {"single digits with a blank", "age 5     1  2  3  4  5  6  7", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a blank on either side of a digit; separators are not read",
       "age 5    1 x 2x3 ",
       {0, 1, 2, 3, 0, 0, 0, 0}},
      {"letters and binary bytes read as 0 or stop the number",
       "age 5    ab 1x \xff\xfe 7.  8 &H \x01\x80",
       {0, 0, 1, 0, 7, 8, 0, 0}},
      {"label and separators are not read",
       "123456789101112131415161718192021222324",
       {0, 10, 11, 13, 41, 16, 71, 19}},
      {"NUL bytes", "age 5    \0\0 1\0 2"s, {0, 0, 1, 2, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    WriteNorms("title\r\nheader\r\n" + c.line + "\r\n");
    EXPECT_EQ(ReadNormsLine(3).anchors, c.anchors) << c.what;
    // The same text without the file in between, so a difference from the check above would point
    // to the reading of the line.
    EXPECT_EQ(AnchorsFromLine(c.line), c.anchors) << c.what;
  }
}

TEST_F(NormsFile, ScoreTestGivesTheFiguresOfTheResultsScreen) {
  std::string file = "title\r\nheader\r\n";
  for (int n = 3; n <= 32; ++n) file += Line("g", {10, 12, 15, 20, 25, 30, 33}) + "\r\n";
  WriteNorms(file);
  const float age = 26.41f;
  struct Case {
    std::int16_t count, raw, percentile, shown, iq;
    int band;
  };
  for (const Case& c : {Case{3, 12, 10, 10, 71, 5}, Case{5, 20, 50, 50, 99, 3},
                        Case{9, 36, 102, 100, 136, 0}, Case{15, 60, 150, 100, 169, 0}}) {
    const TestScore score = ScoreTest(c.count, age);
    EXPECT_EQ(score.rawScore, c.raw) << c.count;
    EXPECT_EQ(score.percentile, c.percentile) << c.count;
    EXPECT_EQ(score.shownPercentile, c.shown) << c.count;
    EXPECT_EQ(score.iq, c.iq) << c.count;
    EXPECT_EQ(score.band, c.band) << c.count;
    EXPECT_TRUE(score.normsRead) << c.count;
    EXPECT_EQ(PercentileFromScore(c.raw, age), c.percentile) << c.count;
  }
}

// The committed norms: every age group has seven rising anchors, and the percentile never
// falls as the score rises.
TEST_F(NormsFile, TheShippedNormsCoverEveryAgeGroup) {
  fs::copy_file(fs::path(PEKLAR_SOURCE_DIR) / "data" / kNormsFileName, kNormsFileName);
  for (int line = kFirstNormsLine; line <= kLastNormsLine; ++line) {
    const NormsLine norms = ReadNormsLine(line);
    ASSERT_TRUE(norms.read) << line;
    for (std::size_t k = 1; k <= 7; ++k) {
      // S0 is 0, so this also demands that S1 be above 0. Strictly rising anchors leave no segment
      // of zero width.
      EXPECT_GT(norms.anchors[k], norms.anchors[k - 1]) << "line " << line << " S" << k;
    }
    EXPECT_LE(norms.anchors[7], 60) << line;
    std::int16_t previous = PercentileFromAnchors(norms.anchors, 0);
    // Rising anchors alone do not ensure this, because the slope is rounded: a rise of 15 over 10
    // points has slope 1.5, used as 2, so nine points in it has gained 18 and would fall back at
    // the next anchor. The step of 4 visits the raw scores a test can give.
    for (std::int16_t score = 4; score <= 60; score += 4) {
      const std::int16_t percentile = PercentileFromAnchors(norms.anchors, score);
      EXPECT_GE(percentile, previous) << "line " << line << " score " << score;
      previous = percentile;
    }
  }
}

// A line ends at a carriage return, at a carriage return followed by a line feed (one line
// end), or at a line feed alone: the shipped norms with their CR LF, with the line feeds removed
// and with the carriage returns removed give the same figures (a file edited on Linux keeps
// working). The first age group with every count right, and a later one.
TEST_F(NormsFile, CrLfCrOnlyAndLfOnlyLineEndsGiveTheSameFigures) {
  std::ifstream in(fs::path(PEKLAR_SOURCE_DIR) / "data" / kNormsFileName, std::ios::binary);
  const std::string shipped{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(shipped.find("\r\n"), std::string::npos);
  auto without = [&](char dropped) {
    std::string file = shipped;
    file.erase(std::remove(file.begin(), file.end(), dropped), file.end());
    return file;
  };
  struct Case {
    float age;
    std::int16_t correct;
  };
  for (const Case& c : {Case{0.00f, 15}, Case{45.00f, 10}}) {
    WriteNorms(shipped);
    const TestScore expected = ScoreTest(c.correct, c.age);
    ASSERT_TRUE(expected.normsRead);
    for (const std::string& file : {without('\n'), without('\r')}) {
      WriteNorms(file);
      const TestScore score = ScoreTest(c.correct, c.age);
      EXPECT_EQ(score.percentile, expected.percentile) << c.age;
      EXPECT_EQ(score.iq, expected.iq) << c.age;
      EXPECT_EQ(score.band, expected.band) << c.age;
    }
  }
}

// A percentile that does not fit 16 bits (only for raw scores far outside 0-60) is abandoned
// like any failing assignment and leaves 0; the scores of a test are far from it.
TEST_F(NormsFile, APercentileBeyondSixteenBitsLeavesZero) {
  WriteNorms("title\r\nheader\r\n" + Line("age 5", {10, 12, 15, 20, 25, 30, 33}) + "\r\n");
  EXPECT_EQ(PercentileFromScore(60, 5.0f), 150);
  EXPECT_EQ(PercentileFromScore(16000, 5.0f), 32030);
  EXPECT_EQ(PercentileFromScore(32767, 5.0f), 0);  // (32767 - 30) x 2 + 90 does not fit
}

}  // namespace
}  // namespace peklar
