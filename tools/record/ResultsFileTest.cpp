#include "tools/record/ResultsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Gb2312.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Dates.h"
#include "registration/EducationNames.h"
#include "scoring/ResultsRecord.h"

namespace peklar::record {
namespace {

std::string Join(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + fields[i];
  return row + "\r\n";
}

// A version 1 row as the old program wrote it: positions 3, 6, 9, 12 and 15 wrong, 10 right.
std::string Version1Row(const std::string& name, int correct = 10) {
  std::string row = "1996-05-17,09:00:00," + name + ",1970-03-09,26,2,8,26.19," +
                    std::to_string(correct) + ",40,88,126,优秀,754";
  for (int n = 1; n <= 15; ++n) {
    const int answer = (n % 8) + 1;
    const int choice = n % 3 == 0 ? answer % 8 + 1 : answer;
    row += "," + std::to_string(4 * n - 2) + "," + std::to_string(answer) + "," +
           std::to_string(choice) + "," + std::to_string(n) + ".25";
  }
  return row + "\r\n";
}

// A version 2 row of the same test, with its context.
std::string Version2Row(const std::string& id, const std::string& illustrative = "1",
                        const std::string& right15 = "0") {
  std::string row = "2,1996-05-18,14:05:18," + id +
                    ",1.0.0,station-7,\"李,四\",女,大学,1970-03-09,26,2,8,26.19,10,40,88,126,优秀,"
                    "PERCENT.DAT," +
                    std::string(64, 'a') + "," + illustrative + ",754";
  for (int n = 1; n <= 15; ++n) {
    const int answer = (n % 8) + 1;
    const int choice = n % 3 == 0 ? answer % 8 + 1 : answer;
    const std::string right = n == 15 ? right15 : (choice == answer ? "1" : "0");
    row += "," + std::to_string(4 * n - 2) + "," + std::to_string(answer) + "," +
           std::to_string(choice) + "," + right + "," + std::to_string(n) + ".25";
  }
  return row + "\r\n";
}

// A version 3 row of the same test as it ended: `answered` positions filled (and one more when
// `oneMore`), the others empty; the raw score and the figures only when `scored`. Of the first
// n positions, n - n / 3 are right.
struct V3 {
  std::string status = "completed";
  int answered = 15;
  bool scored = true;
  bool oneMore = false;
  int correct = -1;  // -1: as the positions have it
};
std::string Version3Row(const std::string& id, const V3& v = {}) {
  const int correct = v.correct >= 0 ? v.correct : v.answered - v.answered / 3;
  std::string row = "3,1996-05-19,10:00:00," + id + "," + v.status + "," +
                    std::to_string(v.answered) +
                    ",1.0.0,station-7,王老师,\"一中, 二楼\",李四,女,大学,1970-03-09,26,2,8,26.19," +
                    std::to_string(correct) + (v.scored ? ",40,88,126,优秀," : ",,,,,") +
                    "PERCENT.DAT," + std::string(64, 'a') + ",1,754";
  for (int n = 1; n <= 15; ++n) {
    if (n > v.answered + (v.oneMore ? 1 : 0)) {
      row += ",,,,,";
      continue;
    }
    const int answer = (n % 8) + 1;
    const int choice = n % 3 == 0 ? answer % 8 + 1 : answer;
    row += "," + std::to_string(4 * n - 2) + "," + std::to_string(answer) + "," +
           std::to_string(choice) + "," + (choice == answer ? "1" : "0") + "," + std::to_string(n) +
           ".25";
  }
  return row + "\r\n";
}

const std::string kId = "3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b";

// A record begun by the old program and continued by newer ones: every version is read, each
// by its own columns; a byte-order mark at the start of the file, or where two records were
// joined, is passed over.
TEST(ResultsFile, ReadsEveryVersionInOneFile) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string csv = bom + Join(ColumnsOfVersion(1)) + Version1Row("王小明") +
                          Version2Row(kId) + bom + Join(ColumnsOfVersion(3)) +
                          Version3Row(kId, {.status = "abandoned", .answered = 4, .scored = false});
  const ReadOutcome read = ReadResultsFile(csv);
  EXPECT_TRUE(read.skipped.empty()) << read.skipped.front();
  ASSERT_EQ(read.sessions.size(), 3u);

  const Session& old = read.sessions[0];
  EXPECT_EQ(old.version, 1);
  EXPECT_EQ(old.line, 2);
  EXPECT_EQ(old.Key(), "line 2");
  EXPECT_EQ(old.name, "王小明");
  EXPECT_EQ(old.numberCorrect, 10);
  EXPECT_EQ(old.percentile, 88);
  EXPECT_FALSE(old.normsIllustrative.has_value());  // version 1 did not say
  EXPECT_EQ(old.positions[2].chosenOption, 5);
  EXPECT_FALSE(old.positions[2].right);
  EXPECT_TRUE(old.positions[3].right);
  EXPECT_DOUBLE_EQ(old.positions[14].seconds, 15.25);

  const Session& now = read.sessions[1];
  EXPECT_EQ(now.version, 2);
  EXPECT_EQ(now.Key(), kId);
  EXPECT_EQ(now.name, "李,四");
  EXPECT_EQ(now.sex, "女");
  EXPECT_EQ(now.education, "大学");
  EXPECT_EQ(now.time, "14:05:18");
  EXPECT_EQ(now.normsIllustrative, true);
  EXPECT_EQ(now.hostName, "station-7");
  EXPECT_EQ(now.status, RecordStatus::Completed);  // versions 1 and 2: completed tests
  EXPECT_EQ(now.positionsAnswered, 15);
  EXPECT_EQ(now.rawScore, 40);

  const Session& quit = read.sessions[2];
  EXPECT_EQ(quit.version, 3);
  EXPECT_EQ(quit.line, 5);
  EXPECT_EQ(quit.status, RecordStatus::Abandoned);
  EXPECT_FALSE(quit.Completed());
  EXPECT_EQ(quit.positionsAnswered, 4);
  EXPECT_EQ(quit.numberCorrect, 3);
  EXPECT_FALSE(quit.rawScore.has_value());
  EXPECT_FALSE(quit.percentile.has_value());
  EXPECT_EQ(quit.examiner, "王老师");
  EXPECT_EQ(quit.site, "一中, 二楼");
  EXPECT_EQ(quit.positions[3].item, 14);
  EXPECT_EQ(quit.positions[4].item, 0);  // not reached
}

// A name the program wrote with an apostrophe in front (a formula character or an apostrophe
// of its own at the start) reads back as the program stored it; a version 1 row, written
// without that rule, is read as it stands.
TEST(ResultsFile, TextsWrittenWithAnApostropheReadBackAsStored) {
  for (const std::string name : {"=1+2", "-LI", "@SUM(1,2)", "'A", "''", "'", "A'B", "LI"}) {
    std::string row = Version2Row(kId);
    row.replace(row.find("\"李,四\""), std::string("\"李,四\"").size(), CsvField(name));
    const ReadOutcome read = ReadResultsFile(Join(ColumnsOfVersion(2)) + row);
    ASSERT_EQ(read.sessions.size(), 1u) << name << ": " << read.skipped.front();
    EXPECT_EQ(read.sessions[0].name, name);
  }
  const ReadOutcome old = ReadResultsFile(Join(ColumnsOfVersion(1)) + Version1Row("'A"));
  ASSERT_EQ(old.sessions.size(), 1u);
  EXPECT_EQ(old.sessions[0].name, "'A");
}

// Rows that are no result are named by their line and skipped; the others are still read.
TEST(ResultsFile, BadRowsAreNamedByLineAndSkipped) {
  struct Case {
    std::string row;
    std::string why;
  };
  std::string cut = Version2Row(kId);
  cut.resize(cut.size() / 2);
  cut += "\r\n";
  std::string badBand = Version1Row("A");
  badBand.replace(badBand.find("优秀"), 6, "天才");
  const Case cases[] = {
      {cut, "a row cut short"},
      {Version1Row("A", 11), "number correct is 11, the positions have 10 right"},
      {Version2Row(kId, "1", "1"), "position 15 right does not match"},
      {Version2Row(kId, "yes"), "norms illustrative is \"yes\""},
      {Version2Row("not-a-uuid"), "session id is \"not-a-uuid\", not a UUID"},
      {badBand, "band is \"天才\""},
      {"garbage,row\r\n", "not a row of record version 1 to 3"},
      {Version3Row(kId, {.status = "done"}), "status is \"done\", not completed"},
      {Version3Row(kId, {.answered = 14}), "status is completed, but positions answered is 14"},
      {Version3Row(kId, {.scored = false}), "raw score is empty in the row of a completed test"},
      {Version3Row(kId, {.status = "abandoned", .answered = 3}),
       "the row of a test abandoned has a raw score"},
      {Version3Row(kId, {.status = "interrupted", .answered = 3, .scored = false, .oneMore = true}),
       "position 4 item is \"14\", but only 3 positions were answered"},
      {Version3Row(kId, {.status = "abandoned", .answered = 3, .scored = false, .correct = 3}),
       "number correct is 3, the positions have 2 right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string csv = Join(ColumnsOfVersion(2)) + Version2Row(kId) + c.row + Version1Row("B");
    const ReadOutcome read = ReadResultsFile(csv);
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0].rfind("line 3: ", 0), 0u) << read.skipped[0];
    EXPECT_NE(read.skipped[0].find(c.why), std::string::npos) << read.skipped[0];
    ASSERT_EQ(read.sessions.size(), 2u);
    EXPECT_EQ(read.sessions[1].name, "B");
    EXPECT_EQ(read.sessions[1].line, 4);
  }

  // A quote that is never closed takes the rest of the file with it: named, and the rows
  // before it are read.
  const ReadOutcome open = ReadResultsFile(Version1Row("A") + "1996-05-17,09:00:00,\"B,");
  ASSERT_EQ(open.sessions.size(), 1u);
  ASSERT_EQ(open.skipped.size(), 1u);
  EXPECT_EQ(open.skipped[0], "line 2: a quote is not closed");
}

// One session of the round trip: the participant, the positions (item, correct option, chosen
// option, seconds), the norms read or not, the norms file, how the test ended and the
// operator's texts.
struct RoundTrip {
  const char* what;
  Participant who;
  std::initializer_list<ItemRecord> items;  // the positions from 1; the others item 1, 1, 1
  bool normsRead;
  NormsIdentity norms;
  RecordStatus status = RecordStatus::Completed;
  int answered = kItemsPerTest;  // of a test not completed, the positions confirmed
  std::string examiner = {}, site = {};
};

// A column's kept value written out again by its form, independently of the writer's helpers;
// "(not kept)" when the reader keeps nothing of the column.
std::string TextOf(const Session& s, const PlacedColumn& at) {
  std::string text = "(not kept)";
  UseRecordedField(s, at, [&](const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>) {
      text = field;
    } else if constexpr (std::is_same_v<Field, bool>) {
      text = field ? "1" : "0";
    } else if constexpr (std::is_same_v<Field, std::optional<bool>>) {
      text = !field ? "" : *field ? "1" : "0";
    } else if constexpr (std::is_same_v<Field, std::optional<int>>) {
      text = field ? std::to_string(*field) : "";
    } else if constexpr (std::is_same_v<Field, RecordStatus>) {
      text = std::string(kRecordStatusNames.at(static_cast<std::size_t>(field)));
    } else if constexpr (std::is_same_v<Field, int>) {
      text = std::to_string(field);
    } else {
      std::array<char, 64> real{};
      std::snprintf(real.data(), real.size(), "%.2f", field);
      text = real.data();
    }
  });
  return text;
}

// Every column the program writes reads back, through the tools' reader, as the value the writer
// made for it: for each session of the table, each column's field before the CSV quoting equals
// what the reader kept, written out again.
TEST(ResultsFile, EveryColumnWrittenReadsBackEqual) {
  const ScopedVirtualHost host;  // the row's date and time come from its clock
  FillEducationNames();
  const NormsIdentity shipped{"PERCENT.DAT", std::string(kShippedNormsSha256), true};
  const NormsIdentity own = NormsIdentityOf("percent.dat", "own norms\r\n");
  const RoundTrip sessions[] = {
      {"norms read, the shipped ones",
       {"WANG FANG", "1970-03-09", 26, 2, 8, 26.19f, Sex::Male, 5},
       {{2, 2, 2, 1.25}, {6, 3, 4, 2.5}, {58, 8, 8, 15.256}},
       true,
       shipped},
      {"norms not read, no norms file, the form not answered",
       {Gb("李,\"四\""), "1980-01-01", 16, 0, 1, 16.0f, Sex::Unknown, 0},
       {{1, 1, 1, 0.5}},
       false,
       {}},
      {"a carriage return in the name, norms of one's own",
       {"A\rB", "1958-11-05", 37, 6, 12, 37.53f, Sex::Female, 6},
       {{13, 5, 5, 3}, {14, 6, 6, 4}},
       true,
       own},
      {"a name beginning with = (a formula in a spreadsheet)",
       {"=1+2", "1990-02-28", 6, 2, 17, 6.21f, Sex::Female, 1},
       {{25, 4, 1, 9.99}},
       true,
       own},
      {"a name with an apostrophe of its own",
       {"'A", "1990-02-28", 6, 2, 17, 6.21f, Sex::Male, 2},
       {},
       false,
       shipped},
      {"a Chinese name and a negative age (a birth date after the test date)",
       {Gb("王小明"), "1999-01-01", -3, -2, -5, -2.65f, Sex::Male, 3},
       {{2, 2, 2, 1}},
       true,
       shipped},
      {"figure files missing (correct option 0) and malformed (7 and 9)",
       {"LI", "1970-01-01", 26, 0, 0, 26.0f, Sex::Male, 4},
       {{1, 0, 1, 2}, {5, 0, 3, 2}, {13, 7, 6, 2}, {49, 9, 8, 2}, {50, 3, 3, 2}},
       true,
       shipped},
      {"the operator's texts, with commas, quotes, a line end and a formula",
       {"LI", "1970-01-01", 26, 0, 0, 26.0f, Sex::Male, 4},
       {{2, 2, 2, 1}},
       true,
       own,
       RecordStatus::Completed,
       kItemsPerTest,
       "王老师, \"二\"\r\n组",
       "=HYPERLINK(\"x\")"},
      {"abandoned at position 4",
       {Gb("王小明"), "1970-03-09", 26, 2, 8, 26.19f, Sex::Male, 5},
       {{2, 2, 2, 1.25}, {6, 3, 4, 2.5}, {10, 4, 4, 3}},
       true,
       shipped,
       RecordStatus::Abandoned,
       3,
       "T",
       "S"},
      {"interrupted before the first answer",
       {"LI", "1970-01-01", 26, 0, 0, 26.0f, Sex::Female, 1},
       {},
       false,
       {},
       RecordStatus::Interrupted,
       0},
      {"interrupted at the last position",
       {"LI", "1970-01-01", 26, 0, 0, 26.0f, Sex::Female, 1},
       {},
       true,
       shipped,
       RecordStatus::Interrupted,
       14},
  };
  for (const RoundTrip& c : sessions) {
    SCOPED_TRACE(c.what);
    TestOutcome test;
    for (int p = 1; p <= kItemsPerTest; ++p) {
      // The test loop leaves a position not reached empty.
      if (p <= c.answered) test.items[static_cast<std::size_t>(p)] = {1, 1, 1, 1};
    }
    int p = 1;
    for (const ItemRecord& item : c.items) test.items[static_cast<std::size_t>(p++)] = item;
    for (p = 1; p <= kItemsPerTest; ++p) {
      const ItemRecord& item = test.items[static_cast<std::size_t>(p)];
      if (item.answerPosition != 0 && item.choice == item.answerPosition) ++test.correctCount;
    }
    test.elapsedSeconds = 300 + test.correctCount;
    // Unclamped percentiles, above 100 too.
    TestScore score;
    score.rawScore = RawScore(test.correctCount);
    score.percentile = static_cast<std::int16_t>(c.normsRead ? 150 - 7 * test.correctCount : 90);
    score.iq = IqFromPercentile(score.percentile);
    score.band = AbilityBand(score.iq);
    score.normsRead = c.normsRead;
    const RecordContext context{
        "3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b", "1.0.0", "station-7", c.norms, c.examiner, c.site};
    const bool completed = c.status == RecordStatus::Completed;
    const std::string row = completed ? ResultsRecordRow(c.who, test, score, context)
                                      : UnfinishedTestRow(c.who, test, c.status, context);

    const ReadOutcome read = ReadResultsFile(ResultsRecordStart() + row);
    ASSERT_TRUE(read.skipped.empty()) << read.skipped.front();
    ASSERT_EQ(read.sessions.size(), 1u);
    const Session& back = read.sessions[0];
    EXPECT_EQ(back.name, Utf8FromGb(c.who.name));
    EXPECT_EQ(back.status, c.status);
    EXPECT_EQ(back.positionsAnswered, c.answered);

    std::string today = TodayText();
    ReorderDate(today);
    const std::optional<TestScore> scored =
        completed ? std::optional<TestScore>(score) : std::nullopt;
    const RowInputs inputs{kResultsRecordVersion,
                           c.who,
                           test,
                           scored,
                           context,
                           c.status,
                           c.answered,
                           today,
                           TimeText()};
    for (const PlacedColumn& at : RecordColumnsOf(kResultsRecordVersion)) {
      if (at.position > c.answered) {
        // Empty in the row; the reader keeps nothing of it.
        EXPECT_EQ(RecordFieldText(inputs, at), "") << at.name;
        EXPECT_EQ(TextOf(back, at), TextOf(Session{}, at)) << at.name;
      } else {
        EXPECT_EQ(TextOf(back, at), RecordFieldText(inputs, at)) << at.name;
      }
    }
  }
}

}  // namespace
}  // namespace peklar::record
