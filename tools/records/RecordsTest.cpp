#include "tools/records/Records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Gb2312.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/EducationNames.h"
#include "scoring/ResultsRecord.h"
#include "text/FaultCallsTestSupport.h"
#include "tools/records/ListLines.h"
#include "topten/TopTenTable.h"

namespace peklar::records {
namespace {

namespace fs = std::filesystem;
using testing::Call;
using testing::Fault;
using testing::FaultyCalls;

std::string Contents(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files of the run directory, by name.
std::set<std::string> Names() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

struct Ran {
  int status;
  std::string out, err;
};
Ran Records(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunRecords(args, out, err);
  return {status, out.str(), err.str()};
}

// A test as the record keeps it: its id's last digits, the participant's name, how many right
// (positions 1 to `correct`), how it ended and how many positions it answered.
struct Sitting {
  int id;
  std::string name;
  int correct;
  RecordStatus status = RecordStatus::Completed;
  int answered = 15;
};

std::string IdOf(int n) {
  std::string digits = std::to_string(n);
  return "3f2b8c1e-5d4a-4e6f-9a7b-" + std::string(12 - digits.size(), '0') + digits;
}

// A run directory where the program itself wrote the record and the top-ten list: each completed
// test ranked into the list and appended, each other one appended as a test not completed; the
// list saved at the end.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::ErrorPage);
    FillEducationNames();
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  // The row each test gets, in order.
  std::vector<std::string> Make(const std::vector<Sitting>& tests) {
    LoadTopTen();  // switches to SkipFailures, as the program runs
    std::vector<std::string> rows;
    for (const Sitting& t : tests) {
      const Participant who{Gb(t.name), "1980-01-01", 16, 0, 0, 16.0f, Sex::Male, 1};
      TestOutcome test;
      for (int p = 1; p <= t.answered; ++p) {
        ItemRecord& item = test.items[static_cast<std::size_t>(p)];
        item.item = static_cast<std::int16_t>(4 * p - 2);
        item.answerPosition = 1;
        item.choice = static_cast<std::int16_t>(p <= t.correct ? 1 : 2);
        item.seconds = 1.5;
      }
      test.correctCount = static_cast<std::int16_t>(t.correct);
      const RecordContext context{IdOf(t.id), "1.0.0", "station", {}};
      if (t.status == RecordStatus::Completed) {
        const TestScore score{static_cast<std::int16_t>(4 * t.correct), 50, 99, 50, 3, true};
        InsertResult(who, test.correctCount);
        AppendResultsRecord(who, test, score, context);
        rows.push_back(ResultsRecordRow(who, test, score, context));
      } else {
        AppendUnfinishedTestRecord(who, test, t.status, context);
        rows.push_back(UnfinishedTestRow(who, test, t.status, context));
      }
    }
    SaveTopTen();
    SetFailureMode(FailureMode::ErrorPage);
    return rows;
  }

  testing::ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
};

// The list as the program saved it, line by line.
std::vector<std::string> ListFileLines() {
  std::vector<std::string> lines;
  std::istringstream in(Contents("peklar.b10"));
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}
std::string Joined(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& part : parts) all += part;
  return all;
}

const std::string kStart = ResultsRecordStart();

// Each erase: the record loses exactly the rows named, the list exactly the entry of each
// completed session named (one entry per session; none for a result that did not rank or a test
// not completed), byte for byte; the command says what it took out.
TEST_F(RecordsTest, EraseTakesTheSessionsOutOfTheRecordAndTheirEntriesOutOfTheList) {
  struct Case {
    const char* what;
    std::vector<int> erase;          // indices into the tests
    std::vector<int> listLinesGone;  // lines of the saved list, from 0
    std::vector<const char*> said;
  };
  // The list ranks by count: A 15, B 12, D 12, C 9, E 9 (equal counts keep their order), F 3,
  // then four default rows (count 0); G was quit and never ranked.
  const std::vector<Sitting> tests{{1, "A", 15},
                                   {2, "B", 12},
                                   {3, "C", 9},
                                   {4, "D", 12},
                                   {5, "E", 9},
                                   {6, "F", 3},
                                   {7, "G", 4, RecordStatus::Abandoned, 6}};
  const Case cases[] = {
      {"a session that entered the list",
       {1},
       {1},
       {"erased session ", "removed line 2 (\"B\",12,"}},
      {"two sessions", {0, 4}, {0, 4}, {"removed line 1 (\"A\",15,", "removed line 5 (\"E\",9,"}},
      {"a test not completed: the list is not looked at", {6}, {}, {"G, abandoned"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(kResultsRecordFileName);
    fs::remove("peklar.b10");
    const std::vector<std::string> rows = Make(tests);
    const std::vector<std::string> list = ListFileLines();
    ASSERT_EQ(list.size(), 10u);
    ASSERT_EQ(list[1], "\"B\",12,\"1996-05-17\"\r\n");
    std::vector<std::string> args{"erase"};
    std::vector<std::string> keptRows;
    for (std::size_t t = 0; t < tests.size(); ++t) {
      const bool gone =
          std::find(c.erase.begin(), c.erase.end(), static_cast<int>(t)) != c.erase.end();
      if (gone) args.push_back(IdOf(tests[t].id));
      if (!gone) keptRows.push_back(rows[t]);
    }
    std::vector<std::string> keptList;
    for (std::size_t l = 0; l < list.size(); ++l) {
      if (std::find(c.listLinesGone.begin(), c.listLinesGone.end(), static_cast<int>(l)) ==
          c.listLinesGone.end()) {
        keptList.push_back(list[l]);
      }
    }
    const Ran ran = Records(args);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(Contents(kResultsRecordFileName), kStart + Joined(keptRows));
    EXPECT_EQ(Contents("peklar.b10"), Joined(keptList));
    for (const char* words : c.said) EXPECT_NE(ran.out.find(words), std::string::npos) << ran.out;
    EXPECT_EQ(Names(), (std::set<std::string>{kResultsRecordFileName, "peklar.b10", "peklar.lck"}));
  }
}

// Entries hold only a name, a count and a date. One entry per session erased; when none or
// several match, or a session that stays has the same three, the command says so.
TEST_F(RecordsTest, EntriesAreKnownByNameCountAndDateAndTheCommandSaysWhenThatIsNotEnough) {
  struct Case {
    const char* what;
    std::vector<Sitting> tests;
    std::vector<int> erase;
    int entriesLeft;  // entries of "LI" with 9 correct left in the list
    const char* said;
  };
  const Case cases[] = {
      {"two alike, both erased", {{1, "LI", 9}, {2, "LI", 9}}, {0, 1}, 0, "removed line 2"},
      {"two alike, one erased",
       {{1, "LI", 9}, {2, "LI", 9}},
       {0},
       1,
       "2 entries are alike, one is removed; 1 session(s) staying in the record"},
      {"a result that did not rank",
       {{1, "X", 15},
        {2, "X", 15},
        {3, "X", 15},
        {4, "X", 15},
        {5, "X", 15},
        {6, "X", 15},
        {7, "X", 15},
        {8, "X", 15},
        {9, "X", 15},
        {10, "X", 15},
        {11, "LI", 9}},
       {10},
       0,
       "no entry \"LI\",9,\"1996-05-17\" for session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(kResultsRecordFileName);
    fs::remove("peklar.b10");
    Make(c.tests);
    const std::string listBefore = Contents("peklar.b10");
    std::vector<std::string> args{"erase"};
    for (const int t : c.erase) args.push_back(IdOf(c.tests[static_cast<std::size_t>(t)].id));
    const Ran ran = Records(args);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find(c.said), std::string::npos) << ran.out;
    const std::string list = Contents("peklar.b10");
    std::size_t left = 0;
    for (std::size_t at = 0; (at = list.find("\"LI\",9,", at)) != std::string::npos; ++at) ++left;
    EXPECT_EQ(left, static_cast<std::size_t>(c.entriesLeft));
    if (std::string(c.what) == "a result that did not rank") {
      EXPECT_EQ(list, listBefore);
    }
  }
}

// Nothing changes when the command cannot do all of it: a session that is not there, a list not
// as the program writes it, and every file step failing in turn (the lock, an open, a write, a
// flush, either rename: when the record's rename fails the list already renamed is put back).
TEST_F(RecordsTest, AFailureLeavesBothFilesAsTheyWere) {
  const std::vector<Sitting> tests{{1, "A", 15}, {2, "B", 12}};
  Make(tests);
  const std::string record = Contents(kResultsRecordFileName);
  const std::string list = Contents("peklar.b10");
  const auto unchanged = [&](const std::string& what) {
    EXPECT_EQ(Contents(kResultsRecordFileName), record) << what;
    EXPECT_EQ(Contents("peklar.b10"), list) << what;
    EXPECT_EQ(Names(), (std::set<std::string>{kResultsRecordFileName, "peklar.b10", "peklar.lck"}))
        << what;
  };
  struct Refusal {
    std::vector<std::string> args;
    const char* said;
  };
  for (const Refusal& r : {Refusal{{"erase", IdOf(1), IdOf(9)}, "no session "},
                           Refusal{{"erase", "line-2"}, "no session line-2"}}) {
    const Ran ran = Records(r.args);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(r.said), std::string::npos) << ran.err;
    unchanged(r.said);
  }
  {
    std::ofstream("peklar.b10", std::ios::binary | std::ios::app) << "not a row\r\n";
    const Ran ran = Records({"erase", IdOf(1)});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("peklar.b10 line 11 is not a row as the program writes it"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(Contents(kResultsRecordFileName), record);
    std::ofstream("peklar.b10", std::ios::binary | std::ios::trunc) << list;
  }
  // The opens for writing: the lock file, the checks that the record and the list may be
  // replaced, the new record, the new list, the old list kept to be put back. The writes and
  // the flushes: the record, the new list, the old list. The renames: the list, the record.
  for (const Fault& fault :
       {Fault{Call::Lock, 0, ENOLCK}, Fault{Call::OpenForWriting, 0, EACCES},
        Fault{Call::OpenForWriting, 1, EROFS}, Fault{Call::OpenForWriting, 2, EACCES},
        Fault{Call::OpenForWriting, 3, ENOSPC}, Fault{Call::OpenForWriting, 4, EMFILE},
        Fault{Call::OpenForWriting, 5, ENOSPC}, Fault{Call::Write, 0, ENOSPC},
        Fault{Call::Write, 0, EIO, 100}, Fault{Call::Write, 1, ENOSPC},
        Fault{Call::Write, 2, EDQUOT}, Fault{Call::Fsync, 0, EIO}, Fault{Call::Fsync, 1, EIO},
        Fault{Call::Fsync, 2, EIO}, Fault{Call::Rename, 0, EIO}, Fault{Call::Rename, 1, EXDEV}}) {
    const std::string what =
        std::string(testing::CallName(fault.call)) + " " + std::to_string(fault.occurrence);
    Ran ran;
    {
      const FaultyCalls faulty({fault});
      ran = Records({"erase", IdOf(1)});
      ASSERT_GT(faulty.Triggered(), 0) << what;
    }
    EXPECT_EQ(ran.status, 1) << what;
    EXPECT_NE(ran.err.find("peklar-records: "), std::string::npos) << what;
    unchanged(what + ": " + ran.err);
  }
  // And with the disk mended, the same erase goes through.
  EXPECT_EQ(Records({"erase", IdOf(1)}).status, 0);
  EXPECT_EQ(Contents("peklar.b10").find("\"A\""), std::string::npos);
}

// The files replaced keep their modes (a record and a list shared with a group stay so).
TEST_F(RecordsTest, TheFilesReplacedKeepTheirModes) {
  const std::vector<std::string> rows = Make({{1, "A", 15}, {2, "B", 12}, {3, "C", 11}});
  fs::permissions(kResultsRecordFileName, fs::perms(0640));
  fs::permissions("peklar.b10", fs::perms(0604));
  ASSERT_EQ(Records({"erase", IdOf(2)}).status, 0);
  EXPECT_EQ(fs::status(kResultsRecordFileName).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status("peklar.b10").permissions(), fs::perms(0604));
  std::ofstream("OTHER.CSV", std::ios::binary) << kStart + rows[1];
  ASSERT_EQ(Records({"merge", "OTHER.CSV"}).status, 0);
  EXPECT_EQ(Contents(kResultsRecordFileName), kStart + rows[0] + rows[2] + rows[1]);
  EXPECT_EQ(fs::status(kResultsRecordFileName).permissions(), fs::perms(0640));
}

// A version 1 row has no session id: it is listed and erased as line-N, its line in the file as
// it is now; every session is one line of the list, its name escaped where it holds a control
// character.
TEST_F(RecordsTest, ListNamesEverySessionOnALineOfItsOwn) {
  std::string v1 =
      "date,time,name,birth date,age years,age months,age days,decimal age,"
      "number correct,raw score,percentile,iq,band,elapsed seconds";
  std::string row = "1996-01-02,10:00:00,ZHANG,1980-01-01,16,0,1,16.00,15,60,110,141,超优,300";
  for (int n = 1; n <= 15; ++n) {
    v1 += ",item " + std::to_string(n) + ",answer " + std::to_string(n) + ",choice " +
          std::to_string(n) + ",seconds " + std::to_string(n);
    row += "," + std::to_string(n) + ",1,1,2.00";
  }
  std::ofstream(kResultsRecordFileName, std::ios::binary) << v1 << "\r\n" << row << "\r\n";
  Make({{1, "A\\B", 15}, {2, "G", 4, RecordStatus::Interrupted, 5}, {3, "C\rD", 15}});
  const Ran ran = Records({"list"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "line-2\t1996-01-02 10:00:00\tZHANG\tcompleted\n" + IdOf(1) +
                         "\t1996-05-17 09:00:00\tA\\\\B\tcompleted\n" + IdOf(2) +
                         "\t1996-05-17 09:00:00\tG\tinterrupted\n" + IdOf(3) +
                         "\t1996-05-17 09:00:00\tC\\x0dD\tcompleted\n");
  const Ran erased = Records({"erase", "line-2"});
  ASSERT_EQ(erased.status, 0) << erased.err;
  EXPECT_EQ(Contents(kResultsRecordFileName).find("ZHANG"), std::string::npos);
  EXPECT_EQ(Contents(kResultsRecordFileName).rfind(v1 + "\r\n", 0), 0u);
}

// Merging adds the sessions another record has and this one lacks, by session id (a version 1
// row by all its fields), each as its row stands, after every byte of this record; a new record
// begins as the program begins one.
TEST_F(RecordsTest, MergeAddsTheSessionsThisRecordLacks) {
  const std::vector<std::string> rows = Make({{1, "A", 15}, {2, "B", 12}});
  const std::string mine = Contents(kResultsRecordFileName);
  fs::create_directory("other");
  std::string theirs = kStart + rows[1];
  {
    const testing::ScopedRunDirectory elsewhere;
    Make({{3, "C", 9}, {4, "D", 7, RecordStatus::Abandoned, 9}});
    theirs += Contents(kResultsRecordFileName).substr(kStart.size());
  }
  // Their rows with LF alone, and a last row without its line end.
  std::string lf = theirs;
  for (std::size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos;) lf.erase(at, 1);
  lf.pop_back();
  std::ofstream("other/THEIRS.CSV", std::ios::binary) << lf;
  const std::string added = theirs.substr(kStart.size() + rows[1].size());

  Ran ran = Records({"merge", "other/THEIRS.CSV", "other/THEIRS.CSV"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(Contents(kResultsRecordFileName), mine + added);
  EXPECT_NE(ran.out.find("2 session(s) added, 1 already in RESULTS.CSV"), std::string::npos)
      << ran.out;
  // Again: nothing to add, the record left as it is.
  ran = Records({"merge", "other/THEIRS.CSV"});
  EXPECT_NE(ran.out.find("nothing to add"), std::string::npos) << ran.out;
  EXPECT_EQ(Contents(kResultsRecordFileName), mine + added);

  // Into a run directory without a record: a new one, mark and header first, its owner's only.
  fs::remove(kResultsRecordFileName);
  ASSERT_EQ(Records({"merge", "other/THEIRS.CSV"}).status, 0);
  EXPECT_EQ(Contents(kResultsRecordFileName), kStart + rows[1] + added);
  EXPECT_EQ(fs::status(kResultsRecordFileName).permissions(), fs::perms(0600));
  // A record whose last row was cut short: the rows added begin on a line of their own.
  const std::string cut = kStart + rows[0].substr(0, 50);
  std::ofstream(kResultsRecordFileName, std::ios::binary | std::ios::trunc) << cut;
  ASSERT_EQ(Records({"merge", "other/THEIRS.CSV"}).status, 0);
  EXPECT_EQ(Contents(kResultsRecordFileName), cut + "\r\n" + rows[1] + added);
}

TEST(RecordsCommand, ABadCommandLineIsStatus2) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"erase"}, {"merge"}, {"list", "x"}, {"drop", "x"}, {"--dir"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunRecords(args, out, err), 2);
    EXPECT_NE(err.str().find("usage: peklar-records"), std::string::npos);
  }
}

TEST(ListLines, AreRowsAsTheProgramWritesThem) {
  int bad = 0;
  const std::string file = "\"A B\",12,\"1996-05-17\"\r\n\"\",-3,\"\"\n\"C\",0,\"x\"";
  const auto lines = ListLines(file, bad);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].name, "A B");
  EXPECT_EQ((*lines)[0].end, 23u);
  EXPECT_EQ((*lines)[1].count, -3);
  EXPECT_EQ((*lines)[2].end, file.size());
  for (const char* text : {"A,1,\"d\"\r\n", "\"A\",x,\"d\"\r\n", "\"A\",1,d\r\n", "\"A\"1,\"d\"",
                           "\"A\",1,\"d\"\"\r\n"}) {
    EXPECT_FALSE(ListLines(std::string("\"B\",2,\"d\"\r\n") + text, bad).has_value()) << text;
    EXPECT_EQ(bad, 2) << text;
  }
}

}  // namespace
}  // namespace peklar::records
