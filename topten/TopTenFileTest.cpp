#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/FileSystemCalls.h"
#include "platform/Gb2312.h"
#include "platform/InputFiles.h"
#include "platform/MediumState.h"
#include "platform/NumberedFiles.h"
#include "platform/RunDirectoryLock.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kDefaultRow = "无名氏|0|1980-01-01";
// One row of default values as the file holds it: the name's GB2312 bytes in quotes.
const std::string kDefaultLine = "\"\xCE\xDE\xC3\xFB\xCA\xCF\",0,\"1980-01-01\"\r\n";

// Each test runs in a fresh directory of its own, with a fresh table and a virtual host.
class TopTenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    topTenTable = TopTenTable{};
    topTenLoaded = false;
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // What stands in the directory, but for the lock file that every save leaves (empty).
  static std::set<std::string> Files() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().filename() == kLockFileName && fs::file_size(entry.path()) == 0) continue;
      names.insert(entry.path().filename());
    }
    return names;
  }
  // Rows 1-10 as "name|count|date", the name in UTF-8.
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int r = 1; r <= kListRows; ++r) {
      const TopTenRow& row = topTenTable.Row(r);
      rows.push_back(Utf8FromGb(row.name) + "|" + std::to_string(row.count) + "|" + row.date);
    }
    return rows;
  }
  static std::vector<std::string> WithDefaults(std::vector<std::string> rows) {
    rows.resize(kListRows, kDefaultRow);
    return rows;
  }
  // The file read back item by item, ten rows of name, count and date.
  static std::vector<TopTenRow> ReadBack(const std::string& name) {
    std::vector<TopTenRow> rows;
    OpenForInput(1, name);
    for (int r = 1; r <= kListRows; ++r) {
      TopTenRow row;
      row.name = ReadItem(1);
      row.count = ReadNumberItem(1);
      row.date = ReadItem(1);
      rows.push_back(row);
    }
    EXPECT_TRUE(EndOfFile(1));
    Close(1);
    return rows;
  }

  ScopedVirtualHost host_;

 private:
  testing::ScopedRunDirectory directory_;
};

TEST_F(TopTenFile, LoadReadsTenRowsAndFillsTheRestWithDefaults) {
  struct Case {
    const char* what;
    std::string fileName;  // "" for no file
    std::string content;
    std::vector<std::string> expected;  // completed with default rows
  };
  std::string elevenRows;
  for (int k = 1; k <= 11; ++k) {
    elevenRows += "\"R" + std::to_string(k) + "\"," + std::to_string(k) + ",\"1990-01-01\"\r\n";
  }
  const std::vector<Case> cases{
      {"no file", "", "", {}},
      {"an empty file", "PEKLAR.B10", "", {}},
      {"three rows, ranked",
       "PEKLAR.B10",
       "\"ZHANG\",12,\"1995-03-04\"\r\n\"LI\",9,\"1994-01-01\"\r\n\"WANG\",14,\"1996-05-17\"\r\n",
       {"WANG|14|1996-05-17", "ZHANG|12|1995-03-04", "LI|9|1994-01-01"}},
      {"equal counts keep their order unless passed over",
       "PEKLAR.B10",
       "\"A\",5,\"1990-01-01\"\r\n\"B\",5,\"1990-01-02\"\r\n\"C\",7,\"1990-01-03\"\r\n",
       {"C|7|1990-01-03", "B|5|1990-01-02", "A|5|1990-01-01"}},
      {"an empty quoted name", "PEKLAR.B10", "\"\",5,\"1990-01-01\"\r\n", {"无名氏|5|1990-01-01"}},
      {"an empty date", "PEKLAR.B10", "\"A\",5,\"\"\r\n", {"A|5|1980-01-01"}},
      {"a file that ends within a row", "PEKLAR.B10", "\"A\",5", {"A|5|1980-01-01"}},
      {"eleven rows: only the first ten are read",
       "PEKLAR.B10",
       elevenRows,
       {"R10|10|1990-01-01", "R9|9|1990-01-01", "R8|8|1990-01-01", "R7|7|1990-01-01",
        "R6|6|1990-01-01", "R5|5|1990-01-01", "R4|4|1990-01-01", "R3|3|1990-01-01",
        "R2|2|1990-01-01", "R1|1|1990-01-01"}},
      {"counts that are no number or do not fit 16 bits read as 0",
       "PEKLAR.B10",
       "\"A\",abc,\"1990-01-01\"\r\n\"B\",70000,\"1990-01-02\"\r\n\"C\",3,\"1990-01-03\"\r\n"
       "\"D\",-2,\"1990-01-04\"\r\n\"E\",2.5,\"1990-01-05\"\r\n",
       // The negative row sinks to row 10, where the empty row 11 passes it after the defaults
       // were filled in: row 10 shows empty texts until the list is next loaded.
       {"C|3|1990-01-03", "E|2|1990-01-05", "A|0|1990-01-01", "B|0|1990-01-02", kDefaultRow,
        kDefaultRow, kDefaultRow, kDefaultRow, kDefaultRow, "|0|"}},
      {"unquoted items lose their surrounding blanks",
       "PEKLAR.B10",
       "  Li Ming  , 7 , 1990-02-03 \r\n",
       {"Li Ming|7|1990-02-03"}},
      {"the name is matched ignoring case",
       "Peklar.b10",
       "\"MIXED\",4,\"1991-01-01\"\r\n",
       {"MIXED|4|1991-01-01"}},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    if (!c.fileName.empty()) Write(c.fileName, c.content);
    topTenTable = TopTenTable{};
    SetFailureMode(FailureMode::ErrorPage);
    LoadTopTen();
    EXPECT_EQ(CurrentFailureMode(), FailureMode::SkipFailures) << c.what;
    EXPECT_TRUE(topTenLoaded) << c.what;
    EXPECT_EQ(Rows(), WithDefaults(c.expected)) << c.what;
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
  }
}

// A line ends at a carriage return, at a carriage return followed by a line feed (one line
// end), or at a line feed alone, as for the norms file: the same rows, quoted or not, with each
// of the three line ends load the same list.
TEST_F(TopTenFile, CrLfCrOnlyAndLfOnlyLineEndsLoadTheSameList) {
  const std::vector<std::string> rows{"\"ZHANG\",14,\"1995-03-04\"", "WANG , 12 , 1996-05-17",
                                      "\"LI\",9,\"1994-01-01\""};
  const std::vector<std::string> expected =
      WithDefaults({"ZHANG|14|1995-03-04", "WANG|12|1996-05-17", "LI|9|1994-01-01"});
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    std::string file;
    for (const std::string& row : rows) file += row + end;
    Write("PEKLAR.B10", file);
    topTenTable = TopTenTable{};
    LoadTopTen();
    EXPECT_EQ(Rows(), expected) << (end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
  }
}

TEST_F(TopTenFile, SavesDefaultRowsAsTheseBytes) {
  LoadTopTen();
  SaveTopTen();
  EXPECT_EQ(Files(), std::set<std::string>{"peklar.b10"});
  std::string expected;
  for (int r = 1; r <= kListRows; ++r) expected += kDefaultLine;
  EXPECT_EQ(Read("peklar.b10"), expected);
}

TEST_F(TopTenFile, ReplacesTheFileUnderTheNameItHas) {
  for (const std::string name : {"PEKLAR.B10", "Peklar.B10", "peklar.b10"}) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    Write(name, "\"OLD\",3,\"1990-01-01\"\r\n");
    topTenTable = TopTenTable{};
    LoadTopTen();
    ASSERT_EQ(Utf8FromGb(topTenTable.Row(1).name), "OLD") << name;
    Participant who;
    who.name = "NEW";
    InsertResult(who, 9);
    SaveTopTen();
    EXPECT_EQ(Files(), std::set<std::string>{name});
    std::string expected = "\"NEW\",9,\"1996-05-17\"\r\n\"OLD\",3,\"1990-01-01\"\r\n";
    for (int r = 3; r <= kListRows; ++r) expected += kDefaultLine;
    EXPECT_EQ(Read(name), expected) << name;
  }
}

TEST_F(TopTenFile, WhatIsSavedReadsBackAsWritten) {
  // What a hand-edited file can hold: a double quote inside an unquoted item, a comma, a NUL
  // and a line end inside quoted ones, blanks, a name of 1 MiB; and a result of the run whose
  // name holds a NUL.
  const std::string longName(1 << 20, 'x');
  Write("PEKLAR.B10", "He said \"hi\",14,1996\"05\r\n\"a,b\",13,\"x\0y\"\r\n"s +
                          "\"line\r\nend\",9,1996-05-17\r\n\"  blanks  \",8,\" d \"\r\n\"" +
                          longName + "\",7,1996-05-17\r\nneg,-7,1996-05-17\r\n");
  LoadTopTen();
  Participant who;
  who.name = "A\0B"s;
  InsertResult(who, 10);
  const TopTenTable saved = topTenTable;
  SaveTopTen();
  const std::string file = Read("PEKLAR.B10");
  // A double quote has no escape in the file; it is written as an apostrophe.
  EXPECT_EQ(file.substr(0, 34), "\"He said 'hi'\",14,\"1996'05\"\r\n\"a,b\"");
  const std::vector<TopTenRow> back = ReadBack("PEKLAR.B10");
  for (int r = 1; r <= kListRows; ++r) {
    std::string name = saved.Row(r).name, date = saved.Row(r).date;
    std::replace(name.begin(), name.end(), '"', '\'');
    std::replace(date.begin(), date.end(), '"', '\'');
    const TopTenRow& row = back[static_cast<std::size_t>(r - 1)];
    EXPECT_EQ(row.name, name) << r;
    EXPECT_EQ(row.count, saved.Row(r).count) << r;
    EXPECT_EQ(row.date, date) << r;
  }
  EXPECT_EQ(back[2].name, "A\0B"s);
  // The list loads again, the long name whole; the negative count ranked below the rows of 0
  // and fell out of the list to row 11.
  topTenTable = TopTenTable{};
  LoadTopTen();
  EXPECT_EQ(topTenTable.Row(6).name, longName);
  EXPECT_EQ(topTenTable.Row(kTableRows).count, 0);
  for (int r = 1; r <= kListRows; ++r) EXPECT_GE(topTenTable.Row(r).count, 0) << r;
}

// Failing system calls, for the save that must leave the old file as it was.
int writesBeforeFailure = 0;
ssize_t WriteThenFail(int fd, const void* data, size_t count) {
  if (writesBeforeFailure-- > 0) return ::write(fd, data, count);
  errno = ENOSPC;
  return -1;
}
ssize_t WriteNothing(int, const void*, size_t) {
  return 0;
}
int FsyncFails(int) {
  errno = EIO;
  return -1;
}
int RenameFails(const char*, const char*) {
  errno = EIO;
  return -1;
}
int OpenFails(const char*, int, mode_t) {
  errno = EACCES;
  return -1;
}

TEST_F(TopTenFile, AFailedSaveLeavesTheOldFileByteForByte) {
  struct Case {
    const char* what;
    void (*inject)(FileSystemCalls&);
  };
  const std::vector<Case> cases{
      {"the file cannot be created", [](FileSystemCalls& c) { c.open = OpenFails; }},
      {"the first write fails",
       [](FileSystemCalls& c) {
         writesBeforeFailure = 0;
         c.write = WriteThenFail;
       }},
      {"the disk fills after three rows",
       [](FileSystemCalls& c) {
         writesBeforeFailure = 3;
         c.write = WriteThenFail;
       }},
      {"a write makes no progress", [](FileSystemCalls& c) { c.write = WriteNothing; }},
      {"the flush to disk fails", [](FileSystemCalls& c) { c.fsync = FsyncFails; }},
      {"the rename fails", [](FileSystemCalls& c) { c.rename = RenameFails; }},
  };
  const std::string old = "\"OLD\",3,\"1990-01-01\"\r\n\"ODD\",2,\"1990-01-02\"";
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    Write("PEKLAR.B10", old);
    topTenTable = TopTenTable{};
    LoadTopTen();
    Participant who;
    who.name = "NEW";
    InsertResult(who, 9);
    {
      FileSystemCalls calls = RealSystemCalls();
      c.inject(calls);
      ScopedSystemCalls scoped(calls);
      SaveTopTen();  // skipped silently under SkipFailures
    }
    EXPECT_EQ(Read("PEKLAR.B10"), old) << c.what;
    EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << c.what;
    // Nothing stays open: the next save goes through.
    SaveTopTen();
    EXPECT_EQ(Read("PEKLAR.B10").substr(0, 22), "\"NEW\",9,\"1996-05-17\"\r\n") << c.what;
  }
}

// Temporary files that killed runs left behind (under the name of the older saves and under
// unique names) are removed by the next save; a directory of such a name is left standing and
// does not stop the save.
TEST_F(TopTenFile, LeftOverTemporaryFilesDoNotDisturbTheSave) {
  Write("peklar.b10.new", "half a list from a run that was killed");
  Write("peklar.b10.new.Ab3dE9", "another half");
  fs::create_directory("peklar.b10.new.DIRECT");
  LoadTopTen();
  SaveTopTen();
  EXPECT_EQ(Files(), (std::set<std::string>{"peklar.b10", "peklar.b10.new.DIRECT"}));
  EXPECT_EQ(Read("peklar.b10").substr(0, kDefaultLine.size()), kDefaultLine);
}

TEST_F(TopTenFile, TheProbeDecidesWhetherAnythingIsWritten) {
  struct Case {
    bool writable;
    std::uint64_t freeUnits;
    bool saves;
  };
  for (const Case& c : {Case{false, 1000000, false}, Case{true, 2, false}, Case{true, 0, false},
                        Case{false, 2, false}, Case{true, 3, true}}) {
    VirtualHost::Options options;
    options.medium = MediumState{c.writable, c.freeUnits};
    ScopedVirtualHost medium(options);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    Write("PEKLAR.B10", "\"OLD\",3,\"1990-01-01\"");
    topTenTable = TopTenTable{};
    LoadTopTen();
    EXPECT_EQ(ProbeSaveMedium(), c.saves);
    Participant who;
    who.name = "NEW";
    InsertResult(who, 9);
    SaveTopTen();
    EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"});
    EXPECT_EQ(Read("PEKLAR.B10").substr(0, 6), c.saves ? "\"NEW\"," : "\"OLD\",")
        << c.writable << " " << c.freeUnits;
  }
}

TEST_F(TopTenFile, HostileFilesLoadAtMostTenRowsAndSaveReadably) {
  std::string manyRows;
  for (int k = 0; k < 10000; ++k) manyRows += "\"N" + std::to_string(k) + "\",1,\"d\"\r\n";
  std::string binary;
  std::srand(7);
  for (int k = 0; k < 5000; ++k) binary += static_cast<char>(std::rand() & 0xFF);
  struct Case {
    const char* what;
    std::string content;
  };
  const std::vector<Case> cases{
      {"a 1 MB name", "\"" + std::string(1 << 20, 'n') + "\",5,\"1990-01-01\"\r\n"},
      {"an unquoted 1 MB name", std::string(1 << 20, 'n') + ",5,1990-01-01"},
      {"NUL bytes", "\"a\0b\",3,\"19\090\"\r\n\0\0\0,\0,\0"s},
      {"CR without LF", "\"A\",1,\"d1\"\r\"B\",2,\"d2\"\r\"C\",3\r\r\r"},
      {"unbalanced quotes", "\"A,1,\"d1\"\r\n\"B\",2,\"d2\r\n\"C"},
      {"only quotes", std::string(101, '"')},
      {"only commas and line ends", ",,,,\r\n,,\n\n\r,"},
      {"10,000 rows", manyRows},
      {"binary bytes", binary},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    Write("PEKLAR.B10", c.content);
    topTenTable = TopTenTable{};
    LoadTopTen();
    ASSERT_TRUE(topTenLoaded) << c.what;
    SaveTopTen();
    const std::vector<TopTenRow> back = ReadBack("PEKLAR.B10");
    for (int r = 1; r <= kListRows; ++r) {
      std::string name = topTenTable.Row(r).name, date = topTenTable.Row(r).date;
      std::replace(name.begin(), name.end(), '"', '\'');
      std::replace(date.begin(), date.end(), '"', '\'');
      const TopTenRow& row = back[static_cast<std::size_t>(r - 1)];
      EXPECT_EQ(row.name, name) << c.what << " row " << r;
      EXPECT_EQ(row.count, topTenTable.Row(r).count) << c.what << " row " << r;
      EXPECT_EQ(row.date, date) << c.what << " row " << r;
    }
  }
}

TEST_F(TopTenFile, TenThousandRowsLoadTheFirstTen) {
  std::string manyRows;
  for (int k = 1; k <= 10000; ++k) {
    manyRows += "\"N" + std::to_string(k) + "\"," + std::to_string(k % 100) + ",\"d\"\r\n";
  }
  Write("PEKLAR.B10", manyRows);
  LoadTopTen();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N10|10|d", "N9|9|d", "N8|8|d", "N7|7|d", "N6|6|d",
                                              "N5|5|d", "N4|4|d", "N3|3|d", "N2|2|d", "N1|1|d"}));
}

}  // namespace
}  // namespace peklar
