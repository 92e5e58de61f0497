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

const std::string kId = "3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b";

// A record begun by the old program and continued by the new one: both versions are read, each
// by its own columns.
TEST(ResultsFile, ReadsBothVersionsInOneFile) {
  const std::string csv = Join(ColumnsOfVersion(1)) + Version1Row("王小明") + Version2Row(kId);
  const ReadOutcome read = ReadResultsFile(csv);
  EXPECT_TRUE(read.skipped.empty()) << read.skipped.front();
  ASSERT_EQ(read.sessions.size(), 2u);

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
      {"garbage,row\r\n", "not a row of record version 1 or 2"},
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
// option, seconds), the norms read or not, and the norms file.
struct RoundTrip {
  const char* what;
  Participant who;
  std::initializer_list<ItemRecord> items;  // the positions from 1; the others item 1, 1, 1
  bool normsRead;
  NormsIdentity norms;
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
  };
  for (const RoundTrip& c : sessions) {
    SCOPED_TRACE(c.what);
    TestOutcome test;
    for (int p = 1; p <= kItemsPerTest; ++p) test.items[static_cast<std::size_t>(p)] = {1, 1, 1, 1};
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
    const RecordContext context{"3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b", "1.0.0", "station-7",
                                c.norms};

    const ReadOutcome read =
        ReadResultsFile(ResultsRecordHeader() + ResultsRecordRow(c.who, test, score, context));
    ASSERT_TRUE(read.skipped.empty()) << read.skipped.front();
    ASSERT_EQ(read.sessions.size(), 1u);
    const Session& back = read.sessions[0];
    EXPECT_EQ(back.name, Utf8FromGb(c.who.name));

    std::string today = TodayText();
    ReorderDate(today);
    const RowInputs inputs{kResultsRecordVersion, c.who, test, score, context, today, TimeText()};
    for (const PlacedColumn& at : RecordColumnsOf(kResultsRecordVersion)) {
      EXPECT_EQ(TextOf(back, at), at.column->write(inputs, at.position)) << at.name;
    }
  }
}

}  // namespace
}  // namespace peklar::record
