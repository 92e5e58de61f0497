#include "tools/record/ResultsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Gb2312.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Dates.h"
#include "registration/EducationNames.h"
#include "scoring/ResultsRecord.h"
#include "tools/record/SessionSet.h"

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

// A quote left open does not take the rows after it: a line that begins like a row of the record
// starts a new row, and the row left open is named. A quote that closes on a later line (a line
// end in a name) is a field like any other.
TEST(ResultsFile, AnOpenQuoteTakesOnlyItsOwnRow) {
  struct Case {
    const char* what;
    std::string next;  // the line after the row left open
    int sessions;      // read after it
  };
  std::string open = Version3Row(kId);
  open.replace(open.find("李四"), 6, "\"李四");
  const Case cases[] = {
      {"a row of version 3", Version3Row(kId), 2},
      {"a row of version 2", Version2Row(kId), 2},
      {"a row of version 1", Version1Row("B"), 2},
      {"a header", Join(ColumnsOfVersion(3)) + Version3Row(kId), 2},
      {"a header after a byte-order mark",
       "\xEF\xBB\xBF" + Join(ColumnsOfVersion(1)) + Version1Row("B"), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = ReadResultsFile(Version1Row("A") + open + c.next + Version1Row("C"));
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0], "line 2: a quote is not closed before line 3");
    ASSERT_EQ(read.sessions.size(), 1u + static_cast<std::size_t>(c.sessions));
    EXPECT_EQ(read.sessions.back().name, "C");
  }
  // A quoted name across two lines, the second not like a row: one field.
  std::string lines = Version3Row(kId);
  lines.replace(lines.find("李四"), 6, "\"李\r\n四\"");
  const ReadOutcome read = ReadResultsFile(lines + Version1Row("C"));
  ASSERT_TRUE(read.skipped.empty()) << read.skipped.front();
  ASSERT_EQ(read.sessions.size(), 2u);
  EXPECT_EQ(read.sessions[0].name, "李\r\n四");
  EXPECT_EQ(read.sessions[1].line, 3);
  // Left open to the end of the file.
  const ReadOutcome end = ReadResultsFile(Version1Row("A") + open);
  ASSERT_EQ(end.skipped.size(), 1u);
  EXPECT_EQ(end.skipped[0], "line 2: a quote is not closed");
}

// A field over 4096 bytes (a name of 10 MB) or a row of more fields than any version has is named
// and skipped, and the reading goes on in bounded memory.
TEST(ResultsFile, FieldsAndRowsOverTheLimitsAreSkipped) {
  struct Case {
    const char* what;
    std::string row;
    const char* why;
  };
  std::string huge = Version3Row(kId);
  huge.replace(huge.find("李四"), 6, std::string(10'000'000, 'x'));
  std::string quoted = Version3Row(kId);
  quoted.replace(quoted.find("李四"), 6, "\"" + std::string(5000, ',') + "\"");
  std::string wide = Version1Row("A");
  wide.insert(wide.size() - 2, std::string(200, ','));
  const Case cases[] = {
      {"a name of 10 MB", huge, "line 2: field 11 is longer than 4096 bytes"},
      {"a quoted field of 5000 commas", quoted, "line 2: field 11 is longer than 4096 bytes"},
      {"200 fields more", wide, "line 2: more than 128 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = ReadResultsFile(Version1Row("A") + c.row + Version1Row("C"));
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0], c.why);
    ASSERT_EQ(read.sessions.size(), 2u);
    EXPECT_EQ(read.sessions[1].line, 3);
  }
}

// Bytes that are not UTF-8 in a text are read as U+FFFD, and the row is named; the session is
// kept.
TEST(ResultsFile, TextsThatAreNotUtf8AreMendedAndNamed) {
  struct Case {
    std::string bytes, mended;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"LI", "LI"},
      {"李", "李"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes, above the basic plane
      {"\xFF", r},
      {"A\xC0\x80"
       "B",
       "A" + r + r + "B"},                  // an overlong NUL
      {"\xE6\x9D", r + r},                  // cut short
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\x80\xE6\x9D\x8E", r + "李"},
  };
  for (const Case& c : cases) {
    std::string text = c.bytes;
    EXPECT_EQ(MendUtf8(text), c.bytes != c.mended) << c.mended;
    EXPECT_EQ(text, c.mended);
  }
  std::string row = Version3Row(kId);
  row.replace(row.find("李四"), 6, "\xFF\xFELI");
  row.replace(row.find("王老师"), 9, "\xC3");
  const ReadOutcome read = ReadResultsFile(row);
  ASSERT_EQ(read.sessions.size(), 1u);
  EXPECT_EQ(read.sessions[0].name, r + r + "LI");
  EXPECT_EQ(read.sessions[0].examiner, r);
  ASSERT_EQ(read.mended.size(), 2u);
  EXPECT_EQ(read.mended[0],
            "line 1: examiner holds bytes that are not UTF-8; read with U+FFFD in their place");
  EXPECT_EQ(read.mended[1].substr(0, 18), "line 1: name holds");
}

// A record of megabytes is read through a buffer of 64 KB: rows across its edges, a quote left
// open with the line after it across the first edge, and where every row stands in the file.
TEST(ResultsFile, ALargeRecordIsReadRowByRowAcrossTheBuffer) {
  const std::string row = Version3Row(kId);
  std::string open = Version3Row(kId);
  open.replace(open.find("李四"), 6, "\"李四");
  for (std::size_t shift = 0; shift < 40; shift += 7) {
    SCOPED_TRACE(shift);
    // The open row's line end comes `shift` bytes before the buffer's end.
    std::string csv = "\xEF\xBB\xBF" + Join(ColumnsOfVersion(3));
    const std::size_t edge = kCsvBufferBytes;
    while (csv.size() + 2 * row.size() < edge - shift) csv += row;
    csv += std::string(edge - shift - csv.size() - open.size(), '\n');  // blank lines
    const std::size_t openAt = csv.size();
    csv += open;
    for (int n = 0; n < 6000; ++n) csv += row;  // 3 MB
    std::istringstream in(csv);
    RecordReader reader(in);
    RecordRow r;
    std::size_t sessions = 0, skipped = 0;
    std::uint64_t end = 0;
    while (reader.Next(r)) {
      if (r.kind == RecordRow::Kind::Session) {
        ++sessions;
        EXPECT_EQ(csv.substr(r.begin, r.end - r.begin), row);
        end = r.end;
      }
      if (r.kind == RecordRow::Kind::Skipped) {
        ++skipped;
        EXPECT_EQ(r.begin, openAt);
        EXPECT_EQ(csv.substr(r.begin, r.end - r.begin), open);
      }
    }
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(sessions, (openAt - Join(ColumnsOfVersion(3)).size() - 3) / row.size() + 6000);
    EXPECT_EQ(end, csv.size());
  }
}

// The sessions already read, by id (or, in version 1, by all their fields), through many more
// than the set's first size.
TEST(SessionSet, KnowsEverySessionAndWhereItWasFirstRead) {
  SessionSet seen;
  const auto idKey = [](int n) {
    RecordRow row;
    char id[40];
    std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012d",
                  static_cast<unsigned>(n) * 2654435761u, n);
    row.session.sessionId = id;
    return KeyOf(row);
  };
  for (int n = 0; n < 100000; ++n) ASSERT_FALSE(seen.Insert(idKey(n), {n % 3, n}).has_value());
  EXPECT_EQ(seen.Size(), 100000u);
  for (int n = 0; n < 100000; n += 997) {
    EXPECT_EQ(seen.Insert(idKey(n), {9, 9}), (SessionPlace{n % 3, n}));
    EXPECT_EQ(seen.Find(idKey(n)), (SessionPlace{n % 3, n}));
  }
  EXPECT_FALSE(seen.Find(idKey(100000)).has_value());
  // Rows without an id: the same fields, the same session.
  RecordRow a, b;
  a.fields = {"1996-05-17", "09:00:00", "LI"};
  b.fields = {"1996-05-17", "09:00:00", "LI"};
  EXPECT_EQ(KeyOf(a), KeyOf(b));
  b.fields[2] = "LI ";
  EXPECT_FALSE(KeyOf(a) == KeyOf(b));
  b.fields = {"1996-05-17", "09:00:00LI", ""};
  EXPECT_FALSE(KeyOf(a) == KeyOf(b));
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
