#include "scoring/ResultsRecord.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/FileSystemCalls.h"
#include "platform/Gb2312.h"
#include "platform/NumberedFiles.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/EducationNames.h"
#include "registration/Participant.h"
#include "scoring/NormsIdentity.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::ScopedRunDirectory;

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The version 3 header: the row's own columns, then five for each position.
std::string Header() {
  std::string header =
      "record version,date,time,session id,status,positions answered,program version,host name,"
      "examiner,site,name,sex,education,birth date,age years,age months,age days,decimal age,"
      "number correct,raw score,percentile,iq,band,norms file,norms sha256,norms illustrative,"
      "elapsed seconds";
  for (int n = 1; n <= 15; ++n) {
    const std::string p = ",position " + std::to_string(n);
    header +=
        p + " item" + p + " correct option" + p + " chosen option" + p + " right" + p + " seconds";
  }
  return header + "\r\n";
}
const std::string kHeader = Header();
const std::string kBom = "\xEF\xBB\xBF";

// The positions of a known test: item, answer position, choice, seconds; positions 3, 6, 9, 12
// and 15 answered wrongly, so 10 correct.
constexpr std::array<ItemRecord, kItemsPerTest> kItems{{
    {2, 2, 2, 1.25},
    {6, 3, 3, 2.25},
    {10, 4, 5, 3.25},
    {14, 5, 5, 4.25},
    {18, 6, 6, 5.25},
    {22, 7, 8, 6.25},
    {26, 8, 8, 7.25},
    {30, 1, 1, 8.25},
    {34, 2, 3, 9.25},
    {38, 3, 3, 10.25},
    {42, 4, 4, 11.25},
    {46, 5, 6, 12.25},
    {50, 6, 6, 13.25},
    {54, 7, 7, 14.25},
    {58, 8, 1, 15.256},
}};

// What follows the elapsed seconds in the known test's row: item, correct option, chosen
// option, right, seconds.
constexpr const char* kItemFields =
    "2,2,2,1,1.25,6,3,3,1,2.25,10,4,5,0,3.25,14,5,5,1,4.25,18,6,6,1,5.25,22,7,8,0,6.25,"
    "26,8,8,1,7.25,30,1,1,1,8.25,34,2,3,0,9.25,38,3,3,1,10.25,42,4,4,1,11.25,46,5,6,0,12.25,"
    "50,6,6,1,13.25,54,7,7,1,14.25,58,8,1,0,15.26\r\n";

// Where and with what the known test was taken.
const RecordContext kContext{"3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b",
                             "1.0.0",
                             "station-7",
                             {"percent.dat", std::string(kShippedNormsSha256), true}};

// 10 correct: raw score 40, percentile 88, IQ 126, band 1.
constexpr TestScore kScore{40, 88, 126, 88, 1, true};

// A fresh directory and host (the clock at 1996-05-17 09:00:00) and the state of a finished
// test. Failures travel unless a test switches to SkipFailures.
class ResultsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::ErrorPage);
    who_ = {Gb("王小明"), "1970-03-09", 26, 2, 8, 26.19f, Sex::Male, 5};
    educationNames[5] = Gb("大学");
    test_.correctCount = 10;
    test_.elapsedSeconds = 754;
    for (std::size_t p = 1; p <= kItemsPerTest; ++p) test_.items[p] = kItems[p - 1];
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
  Participant who_;
  TestOutcome test_;
};

TEST_F(ResultsRecordTest, RowHoldsEveryFigureOfTheTest) {
  EXPECT_EQ(ResultsRecordHeader(), kHeader);
  EXPECT_EQ(ResultsRecordStart(), kBom + kHeader);
  EXPECT_EQ(ResultsRecordColumns().size(), 102u);
  const std::string head =
      "3,1996-05-17,09:00:00,3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b,completed,15,1.0.0,station-7,,,";
  EXPECT_EQ(ResultsRecordRow(who_, test_, kScore, kContext),
            head + "王小明,男,大学,1970-03-09,26,2,8,26.19,10,40,88,126,优秀,percent.dat," +
                std::string(kShippedNormsSha256) + ",1,754," + kItemFields);

  // Norms that could not be read give no percentile, IQ or band: the fields stay empty; so do
  // the norms' name and digest when there was no file, and the form's answers before the form.
  TestScore unread = kScore;
  unread.normsRead = false;
  RecordContext none = kContext;
  none.norms = {};
  who_.sex = Sex::Unknown;
  who_.education = 0;
  EXPECT_EQ(ResultsRecordRow(who_, test_, unread, none),
            head + "王小明,,,1970-03-09,26,2,8,26.19,10,40,,,,,,0,754," + kItemFields);

  // Female, another education level, norms of one's own.
  who_.sex = Sex::Female;
  who_.education = 1;
  educationNames[1] = Gb("小学及以下");
  RecordContext own = kContext;
  own.norms = NormsIdentityOf("PERCENT.DAT", "own norms\r\n");
  EXPECT_EQ(ResultsRecordRow(who_, test_, kScore, own),
            head + "王小明,女,小学及以下,1970-03-09,26,2,8,26.19,10,40,88,126,优秀,PERCENT.DAT," +
                own.norms.sha256 + ",0,754," + kItemFields);

  // The operator's texts, quoted and guarded as the name is.
  RecordContext operatorTexts = kContext;
  operatorTexts.examiner = "张老师, 2号";
  operatorTexts.site = "=Lab \"B\"";
  const std::string row = ResultsRecordRow(who_, test_, kScore, operatorTexts);
  const std::string start =
      "3,1996-05-17,09:00:00,3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b,completed,"
      "15,1.0.0,station-7,\"张老师, 2号\",\"'=Lab \"\"B\"\"\",王小明,";
  EXPECT_EQ(row.substr(0, start.size()), start) << row;
}

// A test that was not completed: the positions answered (those whose choice was confirmed) in
// full, the positions after them empty, the right answers so far, and no raw score, percentile,
// IQ or band, whatever the norms.
TEST_F(ResultsRecordTest, RowOfATestNotCompleted) {
  struct Case {
    const char* what;
    RecordStatus status;
    int answered;  // the positions confirmed before the test ended
    int correct;   // the count so far
    const char* head;
  };
  // Of the known test, positions 1-3 have 2 right, positions 1-11 have 8.
  const Case cases[] = {
      {"abandoned at position 4", RecordStatus::Abandoned, 3, 2, "abandoned,3,"},
      {"interrupted at position 12", RecordStatus::Interrupted, 11, 8, "interrupted,11,"},
      {"interrupted before the first answer", RecordStatus::Interrupted, 0, 0, "interrupted,0,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestOutcome test = test_;
    for (int p = c.answered + 1; p <= kItemsPerTest; ++p)
      test.items[static_cast<std::size_t>(p)] = {};
    test.correctCount = static_cast<std::int16_t>(c.correct);
    test.elapsedSeconds = 100;
    // The positions answered as the completed row has them, then five empty fields for each
    // of the others.
    std::string positions;
    std::string fields = kItemFields;
    for (int p = 0; p < c.answered; ++p) {
      for (int f = 0; f < 5; ++f) {
        const std::size_t comma = fields.find(',');
        positions += fields.substr(0, comma + 1);
        fields.erase(0, comma + 1);
      }
    }
    for (int p = c.answered; p < kItemsPerTest; ++p) positions += ",,,,,";
    positions.pop_back();
    EXPECT_EQ(UnfinishedTestRow(who_, test, c.status, kContext),
              "3,1996-05-17,09:00:00,3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b," + std::string(c.head) +
                  "1.0.0,station-7,,,王小明,男,大学,1970-03-09,26,2,8,26.19," +
                  std::to_string(c.correct) + ",,,,,percent.dat," +
                  std::string(kShippedNormsSha256) + ",1,100," + positions + "\r\n");
  }
  EXPECT_THROW(UnfinishedTestRow(who_, test_, RecordStatus::Completed, kContext),
               std::invalid_argument);
}

// Each completed test gets its own session id, and the context names this program and host.
TEST_F(ResultsRecordTest, ContextOfATestCompletedNow) {
  const NormsIdentity norms = NormsIdentityOf("PERCENT.DAT", "x");
  const RecordContext first = CurrentRecordContext(norms);
  const RecordContext second = CurrentRecordContext(norms);
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(first.sessionId, uuid)) << first.sessionId;
  EXPECT_TRUE(std::regex_match(second.sessionId, uuid)) << second.sessionId;
  EXPECT_NE(first.sessionId, second.sessionId);
  EXPECT_EQ(first.programVersion, PEKLAR_PROJECT_VERSION);
  std::array<char, 256> host{};
  ASSERT_EQ(gethostname(host.data(), host.size() - 1), 0);
  EXPECT_EQ(first.hostName, host.data());
  EXPECT_EQ(first.norms.sha256, norms.sha256);
}

TEST_F(ResultsRecordTest, FieldsWithCommasQuotesOrLineEndsAreQuoted) {
  struct Case {
    const char* text;
    const char* field;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"plain text", "plain text"}, Case{"a,b", "\"a,b\""},
        Case{"say \"hi\"", "\"say \"\"hi\"\"\""}, Case{"two\r\nlines", "\"two\r\nlines\""},
        Case{"lf\nonly", "\"lf\nonly\""}, Case{"\"", "\"\"\"\""}}) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
  }
  who_.name = Gb("李,\"四\"");
  const std::string row = ResultsRecordRow(who_, test_, kScore);
  const std::string start = "3,1996-05-17,09:00:00,,completed,15,,,,,\"李,\"\"四\"\"\",男,";
  EXPECT_EQ(row.substr(0, start.size()), start) << row;
}

// A cell that a spreadsheet would run as a formula gets an apostrophe in front; the numbers the
// record writes, negative ones included, stay numbers.
TEST_F(ResultsRecordTest, FormulaCellsGetALeadingApostrophe) {
  struct Case {
    const char* text;
    const char* field;
  };
  for (const Case& c :
       {Case{"=1+2", "'=1+2"}, Case{"+1+2", "'+1+2"}, Case{"-1+2", "'-1+2"},
        Case{"@SUM(1,2)", "\"'@SUM(1,2)\""}, Case{"=CMD|'/CCALC'!A", "'=CMD|'/CCALC'!A"},
        Case{"\t=1", "'\t=1"}, Case{"\r=1", "\"'\r=1\""}, Case{"-", "'-"}, Case{"+5", "'+5"},
        Case{"-1.", "'-1."}, Case{"--1", "'--1"}, Case{"1=1", "1=1"}, Case{"-3", "-3"},
        Case{"-0.50", "-0.50"}, Case{"12", "12"}, Case{" =1", " =1"}, Case{"'=1", "''=1"},
        Case{"'A", "''A"}}) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
  }
  // In a row: the name as typed, the negative age as a number.
  who_.name = "=1+2";
  who_.ageDays = -5;
  who_.decimalAge = -0.5f;
  const std::string row = ResultsRecordRow(who_, test_, kScore);
  EXPECT_NE(row.find(",'=1+2,"), std::string::npos) << row;
  EXPECT_NE(row.find(",1970-03-09,26,2,-5,-0.50,"), std::string::npos) << row;
}

// A new record begins with the byte-order mark and the header; every row follows, the row of a
// test not completed as any other.
TEST_F(ResultsRecordTest, HeaderOnceThenOneRowPerTest) {
  AppendResultsRecord(who_, test_, kScore);
  const std::string first = ResultsRecordRow(who_, test_, kScore);
  ASSERT_EQ(Contents(kResultsRecordFileName), kBom + kHeader + first);
  test_.correctCount = 3;
  AppendResultsRecord(who_, test_, kScore);
  const std::string second = ResultsRecordRow(who_, test_, kScore);
  EXPECT_NE(second, first);
  TestOutcome quit = test_;
  for (int p = 5; p <= kItemsPerTest; ++p) quit.items[static_cast<std::size_t>(p)] = {};
  AppendUnfinishedTestRecord(who_, quit, RecordStatus::Abandoned);
  const std::string third = UnfinishedTestRow(who_, quit, RecordStatus::Abandoned);
  EXPECT_NE(third.find(",abandoned,4,"), std::string::npos) << third;
  EXPECT_EQ(Contents(kResultsRecordFileName), kBom + kHeader + first + second + third);
  EXPECT_EQ(FreeFile(), 1);  // closed again

  // An empty file gets the mark and the header, as a new one; a file that holds anything, a
  // record without the mark among them, is continued as it is.
  std::filesystem::remove(kResultsRecordFileName);
  std::ofstream(kResultsRecordFileName).close();
  AppendResultsRecord(who_, test_, kScore);
  EXPECT_EQ(Contents(kResultsRecordFileName), kBom + kHeader + second);
  std::ofstream(kResultsRecordFileName, std::ios::binary | std::ios::trunc) << kHeader;
  AppendResultsRecord(who_, test_, kScore);
  EXPECT_EQ(Contents(kResultsRecordFileName), kHeader + second);
}

// A disk that takes ten bytes of a write and then reports itself full.
int bytesTaken = 0;
ssize_t FullAfterTenBytes(int fd, const void* data, size_t size) {
  if (bytesTaken >= 10) {
    errno = ENOSPC;
    return -1;
  }
  const size_t part = std::min<size_t>(size, 10 - static_cast<size_t>(bytesTaken));
  bytesTaken += static_cast<int>(part);
  return RealSystemCalls().write(fd, data, part);
}
int RefusedOpen(const char*, int, mode_t) {
  errno = EACCES;
  return -1;
}

TEST_F(ResultsRecordTest, AFailedWriteLeavesTheFileAsItWas) {
  AppendResultsRecord(who_, test_, kScore);
  const std::string before = Contents(kResultsRecordFileName);
  SetFailureMode(FailureMode::SkipFailures);
  {
    FileSystemCalls calls = RealSystemCalls();
    calls.write = FullAfterTenBytes;
    ScopedSystemCalls seam(calls);
    bytesTaken = 0;
    AppendResultsRecord(who_, test_, kScore);  // abandoned silently
    EXPECT_EQ(bytesTaken, 10);                 // the write did begin
  }
  EXPECT_EQ(Contents(kResultsRecordFileName), before);
  EXPECT_EQ(FreeFile(), 1);

  // The next test's row starts on a line of its own.
  test_.correctCount = 4;
  AppendResultsRecord(who_, test_, kScore);
  EXPECT_EQ(Contents(kResultsRecordFileName), before + ResultsRecordRow(who_, test_, kScore));

  // A record that cannot even be opened is not created.
  std::filesystem::remove(kResultsRecordFileName);
  FileSystemCalls calls = RealSystemCalls();
  calls.open = RefusedOpen;
  ScopedSystemCalls seam(calls);
  AppendResultsRecord(who_, test_, kScore);
  EXPECT_FALSE(std::filesystem::exists(kResultsRecordFileName));
}

}  // namespace
}  // namespace peklar
