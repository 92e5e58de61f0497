#include "scoring/ResultsRecord.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/FileSystemCalls.h"
#include "platform/Files.h"
#include "platform/Gb2312.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::ScopedRunDirectory;

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kHeader =
    "date,time,name,birth date,age years,age months,age days,decimal age,number correct,"
    "raw score,percentile,iq,band,elapsed seconds,"
    "item 1,answer 1,choice 1,seconds 1,item 2,answer 2,choice 2,seconds 2,"
    "item 3,answer 3,choice 3,seconds 3,item 4,answer 4,choice 4,seconds 4,"
    "item 5,answer 5,choice 5,seconds 5,item 6,answer 6,choice 6,seconds 6,"
    "item 7,answer 7,choice 7,seconds 7,item 8,answer 8,choice 8,seconds 8,"
    "item 9,answer 9,choice 9,seconds 9,item 10,answer 10,choice 10,seconds 10,"
    "item 11,answer 11,choice 11,seconds 11,item 12,answer 12,choice 12,seconds 12,"
    "item 13,answer 13,choice 13,seconds 13,item 14,answer 14,choice 14,seconds 14,"
    "item 15,answer 15,choice 15,seconds 15\r\n";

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

// What follows the elapsed seconds in the known test's row.
constexpr const char* kItemFields =
    "2,2,2,1.25,6,3,3,2.25,10,4,5,3.25,14,5,5,4.25,18,6,6,5.25,22,7,8,6.25,26,8,8,7.25,"
    "30,1,1,8.25,34,2,3,9.25,38,3,3,10.25,42,4,4,11.25,46,5,6,12.25,50,6,6,13.25,"
    "54,7,7,14.25,58,8,1,15.26\r\n";

// 10 correct: raw score 40, percentile 88, IQ 126, band 1.
constexpr TestScore kScore{40, 88, 126, 88, 1, true};

// A fresh directory and host (the clock at 1996-05-17 09:00:00) and the state of a finished
// test. Failures travel unless a test switches to SkipFailures.
class ResultsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::ErrorPage);
    who_ = {Gb("王小明"), "1970-03-09", 26, 2, 8, 26.19f};
    test_.correctCount = 10;
    test_.elapsedSeconds = 754;
    for (int p = 1; p <= kItemsPerTest; ++p) test_.items[p] = kItems[p - 1];
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
  Participant who_;
  TestOutcome test_;
};

TEST_F(ResultsRecordTest, RowHoldsEveryFigureOfTheTest) {
  EXPECT_EQ(ResultsRecordHeader(), kHeader);
  EXPECT_EQ(ResultsRecordRow(who_, test_, kScore),
            std::string("1996-05-17,09:00:00,王小明,1970-03-09,26,2,8,"
                        "26.19,10,40,88,126,优秀,754,") +
                kItemFields);

  // Norms that could not be read give no percentile, IQ or band: the fields stay empty.
  TestScore unread = kScore;
  unread.normsRead = false;
  EXPECT_EQ(ResultsRecordRow(who_, test_, unread),
            std::string("1996-05-17,09:00:00,王小明,1970-03-09,26,2,8,"
                        "26.19,10,40,,,,754,") +
                kItemFields);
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
  const std::string start = "1996-05-17,09:00:00,\"李,\"\"四\"\"\",1970-03-09,26,";
  EXPECT_EQ(row.substr(0, start.size()), start) << row;
}

TEST_F(ResultsRecordTest, HeaderOnceThenOneRowPerTest) {
  AppendResultsRecord(who_, test_, kScore);
  const std::string first = ResultsRecordRow(who_, test_, kScore);
  ASSERT_EQ(Contents(kResultsRecordFileName), kHeader + first);
  test_.correctCount = 3;
  AppendResultsRecord(who_, test_, kScore);
  const std::string second = ResultsRecordRow(who_, test_, kScore);
  EXPECT_NE(second, first);
  EXPECT_EQ(Contents(kResultsRecordFileName), kHeader + first + second);
  EXPECT_EQ(FreeFile(), 1);  // closed again

  // An empty file gets the header; a file of other content is continued.
  std::filesystem::remove(kResultsRecordFileName);
  std::ofstream(kResultsRecordFileName).close();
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
