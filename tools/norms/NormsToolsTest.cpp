/*
 * Ties the norms tools to the program's own reading of the norms file. The age groups are checked
 * against NormsRow, and anchors written by NormsFileText or RunNormsFromResults are read back
 * through AnchorsFromLine, so a shift of a row or a column shows up as a wrong number. The other
 * half follows collected results: CSV text goes through ReadResults or ReadRecordResults to scores
 * out of 60, then through EmpiricalAnchors to a finished file. Expected anchors are worked out by
 * hand from small samples. Tests that need files keep them in a scratch directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/virtual/ScratchDirectory.h"
#include "scoring/Norms.h"
#include "tools/norms/AgeGroups.h"
#include "tools/norms/NormsFileText.h"
#include "tools/norms/NormsModel.h"
#include "tools/norms/ResultsCsv.h"
#include "tools/record/ResultsFile.h"

namespace peklar::norms {
namespace {

namespace fs = std::filesystem;

// The program's own reader of a norms line, S1 to S7.
Anchors ProgramAnchors(const std::string& line) {
  // The reader's array is used from index 1, so S1 moves to index 0 here, where it lines up with
  // kPercentiles.
  const NormsAnchors read = AnchorsFromLine(line);
  return {read[1], read[2], read[3], read[4], read[5], read[6], read[7]};
}

// Returns the lines without their CR LF. Text after the last CR LF is not returned but fails the
// check below: "a\r\nb" gives {"a"} with start 3 against a size of 4. Empty text passes that check
// with no lines, so callers assert the number of lines before they index.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

TEST(AgeGroups, AreTheLinesThatNormsRowChooses) {
  const std::vector<AgeGroup>& groups = AgeGroups();
  ASSERT_EQ(groups.size(), 30u);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const AgeGroup& group = groups[g];
    EXPECT_EQ(group.line, static_cast<int>(g) + 3);
    EXPECT_LE(group.label.size(), 8u);
    EXPECT_EQ(NormsRow(static_cast<float>(group.typicalAge)), group.line) << group.label;
    // The first group has kNoEnd here, which also keeps groups[g - 1] from being read at g = 0.
    // For the rest, the lower end must follow the previous upper end without gap or overlap, as
    // 600 follows 599.
    if (group.lowest != kNoEnd) {
      EXPECT_EQ(NormsRow(static_cast<float>(group.lowest / 100.0)), group.line) << group.label;
      EXPECT_EQ(group.lowest, groups[g - 1].highest + 1) << group.label;
    }
    if (group.highest != kNoEnd) {
      EXPECT_EQ(NormsRow(static_cast<float>(group.highest / 100.0)), group.line) << group.label;
    }
  }
}

TEST(NormsModel, GrowsLevelsOffAndDeclines) {
  EXPECT_LT(ModelMedian(6), ModelMedian(10));
  EXPECT_LT(ModelMedian(10), ModelMedian(16));
  EXPECT_LT(ModelMedian(16), ModelMedian(25));
  // By the formula in NormsModel.h the medians are about 50.25 and 50.72, a difference of 0.47, so
  // the tolerance leaves little room for a change of the growth term.
  EXPECT_NEAR(ModelMedian(25), ModelMedian(30), 0.5);  // the plateau of early adulthood
  EXPECT_LT(ModelMedian(45), ModelMedian(30));
  EXPECT_LT(ModelMedian(75), ModelMedian(45));
  for (const AgeGroup& group : AgeGroups()) {
    EXPECT_TRUE(Rising(ModelAnchors(group.typicalAge))) << group.label;
  }
}

TEST(NormsFileText, PutsTheAnchorsWhereTheProgramReadsThem) {
  std::vector<Anchors> anchors;
  // The rows all differ, so a row written to the wrong line is noticed. They rise strictly and
  // stay within 0-60, the last one ending at 29 + 30 = 59, and they mix one-digit and two-digit
  // fields.
  for (int g = 0; g < 30; ++g) anchors.push_back({g, g + 1, g + 3, g + 9, g + 20, g + 29, g + 30});
  const std::vector<std::string> lines = Lines(NormsFileText("title", anchors));
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "title");
  EXPECT_EQ(lines[1], "Age       5 10 25 50 75 90 95");
  EXPECT_EQ(lines[2], "<6        0  1  3  9 20 29 30");
  for (std::size_t g = 0; g < 30; ++g) {
    // Title and column header come first, so group g stands at index g + 2, which is line g + 3 of
    // the file.
    EXPECT_EQ(ProgramAnchors(lines[g + 2]), anchors[g]) << g;
  }
}

TEST(NormsFileText, TheCommittedFileIsTheModelsAndReadable) {
  std::ifstream in(std::string(PEKLAR_SOURCE_DIR) + "/data/PERCENT.DAT", std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  const std::vector<std::string> lines = Lines(file);
  // A file that cannot be opened reads as empty text and stops here, before any line is indexed.
  // After a change to the model or the age groups the committed file has to be written anew, or
  // the comparisons below fail.
  ASSERT_EQ(lines.size(), 32u);
  for (const AgeGroup& group : AgeGroups()) {
    const std::string& line = lines[static_cast<std::size_t>(group.line) - 1];
    EXPECT_EQ(line.substr(0, group.label.size()), group.label);
    EXPECT_EQ(ProgramAnchors(line), ModelAnchors(group.typicalAge)) << group.label;
  }
}

TEST(EmpiricalPercentile, InterpolatesBetweenOrderStatistics) {
  std::vector<int> oneToTwenty, oneToForty;
  for (int s = 20; s >= 1; --s) oneToTwenty.push_back(s);  // the order of the sample is free
  for (int s = 1; s <= 40; ++s) oneToForty.push_back(s);
  // Ranks 1 + 19p/100: 1.95, 2.9, 5.75, 10.5 (a half, to even), 15.25, 18.1, 19.05.
  EXPECT_EQ(EmpiricalAnchors(oneToTwenty), (Anchors{2, 3, 6, 10, 15, 18, 19}));
  // Ranks 1 + 39p/100: 2.95, 4.9, 10.75, 20.5 (to the even 20), 30.25, 36.1, 38.05.
  EXPECT_EQ(EmpiricalAnchors(oneToForty), (Anchors{3, 5, 11, 20, 30, 36, 38}));
  EXPECT_EQ(EmpiricalAnchors(std::vector<int>(25, 44)), (Anchors{44, 44, 44, 44, 44, 44, 44}));
  // With one score the rank is 1 + 0 for any percentile, so there is no neighbour to interpolate
  // with.
  EXPECT_EQ(EmpiricalPercentile({7}, 95), 7);
}

TEST(ReadResults, AcceptsTheTwoFormsOfCsv) {
  struct Case {
    const char* what;
    std::string csv;
    std::optional<int> outOf;
    std::vector<std::pair<double, int>> expected;
  };
  // Expected pairs are age and raw score out of 60. A count out of 15 is multiplied by 4, so 8
  // becomes 32 and 12 becomes 48. With no outOf given, two bare columns are taken as out of 60,
  // while a "number correct" header implies 15 items.
  const std::vector<Case> cases{
      {"two columns, out of 60", "10.5,33\n7,12\n", std::nullopt, {{10.5, 33}, {7, 12}}},
      {"two columns, out of 15", "10.5,8\r\n", 15, {{10.5, 32}}},
      {"blank lines, comments, blanks and a final line without its end",
       "# collected 1996\n\n  25 , 50 \n+30,60",
       std::nullopt,
       {{25, 50}, {30, 60}}},
      {"a results record: number correct counts 15 items",
       "Name,Sex,Decimal Age,Number Correct,Test date\n\"WANG, LI\",1,26.41,12,1996-05-17\n",
       std::nullopt,
       {{26.41, 48}}},
      {"the program's results record",
       "date,time,name,birth date,age years,age months,age days,decimal age,number correct,"
       "raw score,percentile,iq,band,elapsed seconds,item 1\r\n"
       "1996-05-17,09:00:00,WANG,1970-01-01,26,4,27,26.41,12,48,40,92,中等,300,5\r\n",
       std::nullopt,
       {{26.41, 48}}},
      {"a raw score column is out of 60 and preferred",
       "number correct;x,raw_score,age\n3,12,8.25\n",
       std::nullopt,
       {{8.25, 12}}},
      {"quoted fields",
       "\"decimal age\",\"raw score\"\n\"9.5\",\"20\"\n",
       std::nullopt,
       {{9.5, 20}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, int>> got;
    for (const Result& r : ReadResults(c.csv, c.outOf)) got.emplace_back(r.age, r.rawScore);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// The program's record as an upgrade leaves it: the old header, an old row and a new row, each
// read by its own columns; a row of it that is no result stops the tool with its line.
TEST(ReadResults, TheProgramsRecordOfBothVersions) {
  std::string header;
  for (const std::string& c : record::ColumnsOfVersion(1))
    header += (header.empty() ? "" : ",") + c;
  std::string old = "1996-05-17,09:00:00,WANG,1970-01-01,26,4,27,26.41,15,60,110,141,超优,300";
  std::string now =
      "2,1996-05-18,10:00:00,3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b,1.0.0,pc,LI,男,"
      "大学,1988-02-01,8,3,0,8.25,0,0,0,64,缺陷,PERCENT.DAT,,0,500";
  // An old row has four fields per item and a new row five, and the header names only the old
  // columns. Reading the new row by that header would take its values from the wrong places.
  for (int n = 1; n <= 15; ++n) {
    old += "," + std::to_string(n) + ",1,1,2.00";
    now += "," + std::to_string(n) + ",1,2,0,2.00";
  }
  const std::string csv = header + "\r\n" + old + "\r\n" + now + "\r\n";
  std::vector<std::pair<double, int>> got;
  for (const Result& r : ReadResults(csv, std::nullopt)) got.emplace_back(r.age, r.rawScore);
  EXPECT_EQ(got, (std::vector<std::pair<double, int>>{{26.41, 60}, {8.25, 0}}));

  std::string wrong = now;
  // The search text and the replaced length are both 10 characters. Since 3 * 4 = 12, the new
  // count and raw score agree with each other, and only the item fields contradict them.
  wrong.replace(wrong.find(",0,0,0,64,"), 10, ",3,12,0,64,");  // 3 correct, no position right
  try {
    ReadResults(header + "\r\n" + old + "\r\n" + wrong + "\r\n", std::nullopt);
    ADD_FAILURE() << "no error";
  } catch (const CsvError& error) {
    // rfind from position 0 compared with 0 tests for a prefix, so the message has to begin with
    // the line number.
    EXPECT_EQ(std::string(error.what()).rfind("line 3: number correct is 3", 0), 0u)
        << error.what();
  }
}

// Norms rest on completed tests: a test abandoned or interrupted is left out, and a session that
// stands twice in the record (merged into itself) counts once; the notes say so.
TEST(ReadResults, TakesEachCompletedTestOnce) {
  std::string header;
  for (const std::string& c : record::ColumnsOfVersion(3)) {
    header += (header.empty() ? "" : ",") + c;
  }
  // Builds one version 3 row, with all answered items correct. Scores or items that are absent
  // still leave their commas, so the later columns keep their places. The id must be a single
  // digit to complete the twelve digits that end the session identifier.
  const auto row = [](int id, const std::string& status, int answered) {
    const bool completed = status == "completed";
    std::string r = "3,1996-05-18,10:00:00,3f2b8c1e-5d4a-4e6f-9a7b-00000000000" +
                    std::to_string(id) + "," + status + "," + std::to_string(answered) +
                    ",1.0.0,pc,,,LI,男,大学,1988-02-01,8,3,0,8.25," + std::to_string(answered) +
                    (completed ? ",60,110,141,超优," : ",,,,,") + "PERCENT.DAT,,0,500";
    for (int n = 1; n <= 15; ++n)
      r += n <= answered ? "," + std::to_string(n) + ",1,1,1,2.00" : ",,,,,";
    return r + "\r\n";
  };
  const std::string csv = "\xEF\xBB\xBF" + header + "\r\n" + row(1, "completed", 15) +
                          row(2, "abandoned", 4) + row(3, "interrupted", 0) +
                          row(1, "completed", 15);
  std::istringstream in(csv);
  std::ostringstream notes;
  const std::vector<Result> results = ReadRecordResults(in, notes);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rawScore, 60);
  EXPECT_EQ(notes.str(),
            "line 5: session 3f2b8c1e-5d4a-4e6f-9a7b-000000000001 is the session of line 2 again: "
            "counted once\n2 tests not completed (abandoned or interrupted) left out\n");
  // ReadResults must recognise the record by its header and leave out the same rows as
  // ReadRecordResults.
  EXPECT_EQ(ReadResults(csv, std::nullopt).size(), 1u);
}

TEST(ReadResults, RefusesWhatIsNoResultNamingTheLine) {
  struct Case {
    std::string csv;
    std::optional<int> outOf;
    std::string message;  // a part of it
  };
  for (const Case& c : {
           Case{"10,20\n11,61\n", std::nullopt, "line 2: the score \"61\""},
           Case{"10,15\n11,16\n", 15, "line 2: the score \"16\""},
           Case{"10,20.5\n", std::nullopt, "line 1: the score"},
           Case{"ten,20\n", std::nullopt, "line 1: the header names no"},
           Case{"age,score\n10,20\n", std::nullopt, "the header names no"},
           Case{"-1,20\n", std::nullopt, "line 1: the age \"-1\""},
           Case{"10,20\n\n12\n", std::nullopt, "line 3: too few fields"},
           Case{"age,raw score\n10,\"20\n", std::nullopt, "line 2: a quote is not closed"},
           Case{"10,20\n", 30, "out of 60 or out of 15"},
       }) {
    try {
      ReadResults(c.csv, c.outOf);
      ADD_FAILURE() << "accepted: " << c.csv;
    } catch (const CsvError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << error.what() << " for " << c.csv;
    }
  }
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class NormsFromResults : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (directory_.path() / name).string(); }

  // 40 results with the scores 1 to 40 plus `offset` in every age group but the ones skipped.
  std::string Csv(const std::vector<int>& skippedLines) const {
    std::string csv = "decimal age,raw score\n";
    for (const AgeGroup& group : AgeGroups()) {
      if (std::find(skippedLines.begin(), skippedLines.end(), group.line) != skippedLines.end()) {
        continue;
      }
      for (int s = 1; s <= 40; ++s) {
        csv += std::to_string(group.typicalAge) + "," + std::to_string(s + group.line % 20) + "\n";
      }
    }
    return csv;
  }

  const ScratchDirectory directory_;
};

TEST_F(NormsFromResults, WritesTheEmpiricalAnchorsOfEveryGroup) {
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // the tool opens it.
  std::ofstream(Path("results.csv")) << Csv({});
  std::ostringstream err;
  ASSERT_EQ(RunNormsFromResults({Path("results.csv"), Path("PERCENT.DAT")}, err), 0) << err.str();
  std::ifstream in(Path("PERCENT.DAT"), std::ios::binary);
  const std::vector<std::string> lines = Lines({std::istreambuf_iterator<char>(in), {}});
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "PEKLAR norms from 1200 collected results (tools/norms)");
  for (const AgeGroup& group : AgeGroups()) {
    const int o = group.line % 20;
    // The median falls on a half, 20.5 + o, and goes to the even neighbour.
    const int median = o % 2 == 0 ? 20 + o : 21 + o;
    EXPECT_EQ(ProgramAnchors(lines[static_cast<std::size_t>(group.line) - 1]),
              (Anchors{3 + o, 5 + o, 11 + o, median, 30 + o, 36 + o, 38 + o}))
        << group.label;
  }
}

TEST_F(NormsFromResults, RefusesThinGroupsAndNamesThem) {
  std::string csv = Csv({3, 27});
  for (int k = 0; k < 19; ++k) csv += "25,30\n";  // one short of the minimum in line 27
  std::ofstream(Path("results.csv")) << csv;
  std::ostringstream err;
  EXPECT_EQ(RunNormsFromResults({Path("results.csv"), Path("PERCENT.DAT")}, err), 1);
  EXPECT_NE(err.str().find("line 3 (ages <6): 0"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("line 27 (ages 20-30): 19"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("line 4 "), std::string::npos) << err.str();
  // The counts have to be checked before the output is opened, so a refusal leaves no file behind.
  EXPECT_FALSE(fs::exists(Path("PERCENT.DAT")));
}

TEST_F(NormsFromResults, RefusesABadCommandLineOrFile) {
  std::ostringstream err;
  EXPECT_EQ(RunNormsFromResults({Path("results.csv")}, err), 2);
  // Neither "a" nor "b" exists in this test, yet the status is 2 and not the 1 of a missing file:
  // the options are judged before any file is read.
  EXPECT_EQ(RunNormsFromResults({"a", "b", "--out-of", "20"}, err), 2);
  EXPECT_EQ(RunNormsFromResults({Path("missing.csv"), Path("PERCENT.DAT")}, err), 1);
  std::ofstream(Path("bad.csv")) << "10,99\n";
  EXPECT_EQ(RunNormsFromResults({Path("bad.csv"), Path("PERCENT.DAT")}, err), 1);
  EXPECT_NE(err.str().find("line 1"), std::string::npos);
}

}  // namespace
}  // namespace peklar::norms
