// The results record under faults: every way a disk can refuse the append, at every point of
// it. The rows already in the file stay byte for byte, no half row is ever left, and the next
// test's row is appended as if nothing had happened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Gb2312.h"
#include "platform/NumberedFiles.h"
#include "platform/RunDirectoryLock.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/ResultsRecord.h"
#include "text/FaultCallsTestSupport.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::Call;
using testing::Describe;
using testing::Fault;
using testing::FaultyCalls;
using testing::ScopedRunDirectory;

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr TestScore kScore{40, 88, 126, 88, 1, true};

// The record's rows are made of the participant and the test; one finished test of 10 correct.
class ResultsRecordFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::SkipFailures);  // the record is written after the list is loaded
    who_ = {Gb("王小明"), "1970-03-09", 26, 2, 8, 26.19f};
    test_.correctCount = 10;
    test_.elapsedSeconds = 754;
    for (int p = 1; p <= kItemsPerTest; ++p) {
      test_.items[static_cast<std::size_t>(p)] = {static_cast<std::int16_t>(4 * p - 2), 2, 2,
                                                  1.5 * p};
    }
  }
  void TearDown() override {
    ResetFiles();
    SetFailureMode(FailureMode::AdapterPage);
  }

  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
  Participant who_;
  TestOutcome test_;
};

// The file's lines, each with its CR LF; a last line without one comes back as it is.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(file.substr(start));
      break;
    }
    lines.push_back(file.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

// The names in the directory, but for the (empty) lock file.
std::set<std::string> Names() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (name == kLockFileName && std::filesystem::is_regular_file(entry.symlink_status()) &&
        std::filesystem::file_size(entry.path()) == 0) {
      continue;
    }
    names.insert(name);
  }
  return names;
}

TEST_F(ResultsRecordFaults, AFailedAppendLeavesEveryEarlierRowAndNoPartOfItsOwn) {
  // The failures of the one write of a row (or of header and row for a new file) and of what
  // follows it: refused outright, cut part of the way, making no progress.
  const std::vector<Fault> faults{
      {Call::Write, 0, ENOSPC, -1, true},  {Call::Write, 0, EDQUOT, -1, true},
      {Call::Write, 0, EIO, -1, false},    {Call::Write, 0, EFBIG, -1, false},
      {Call::Write, 0, ENOSPC, 0, true},   {Call::Write, 0, ENOSPC, 1, true},
      {Call::Write, 0, ENOSPC, 100, true}, {Call::Write, 0, EIO, 200, false},
  };
  for (const bool newFile : {false, true}) {
    for (const Fault& fault : faults) {
      std::filesystem::remove(kResultsRecordFileName);
      test_.correctCount = 10;
      if (!newFile) AppendResultsRecord(who_, test_, kScore);
      const std::string before = Contents(kResultsRecordFileName);
      ASSERT_EQ(before.empty(), newFile);
      test_.correctCount = 7;
      const std::string row = ResultsRecordRow(who_, test_, kScore);
      ASSERT_LT(static_cast<std::size_t>(std::max(fault.partial, 0L)),
                (newFile ? ResultsRecordStart().size() : 0) + row.size());
      {
        const FaultyCalls faulty({fault});
        EXPECT_NO_THROW(AppendResultsRecord(who_, test_, kScore)) << Describe(fault);
        ASSERT_GT(faulty.Triggered(), 0) << Describe(fault);
      }
      EXPECT_EQ(Contents(kResultsRecordFileName), before)
          << Describe(fault) << (newFile ? ", new file" : "");
      // No empty record is left behind, nor a temporary file.
      EXPECT_EQ(std::filesystem::exists(kResultsRecordFileName), !newFile) << Describe(fault);
      EXPECT_EQ(Names(),
                newFile ? std::set<std::string>{} : std::set<std::string>{kResultsRecordFileName})
          << Describe(fault);
      EXPECT_EQ(FreeFile(), 1) << Describe(fault);

      // The disk mended: the next test's row follows on a line of its own.
      test_.correctCount = 5;
      AppendResultsRecord(who_, test_, kScore);
      const std::string next = ResultsRecordRow(who_, test_, kScore);
      EXPECT_EQ(Contents(kResultsRecordFileName), (newFile ? ResultsRecordStart() : before) + next)
          << Describe(fault) << (newFile ? ", new file" : "");
    }
  }
}

// A row that reached the file whole before its flush failed stays whole: the file holds the
// header and complete rows only.
TEST_F(ResultsRecordFaults, AFailedFlushKeepsTheRowWhole) {
  AppendResultsRecord(who_, test_, kScore);
  const std::string before = Contents(kResultsRecordFileName);
  test_.correctCount = 3;
  {
    const FaultyCalls faulty({Fault{Call::Fsync, 0, EIO, -1, false}});
    AppendResultsRecord(who_, test_, kScore);
    EXPECT_EQ(faulty.Triggered(), 1);
  }
  EXPECT_EQ(Contents(kResultsRecordFileName), before + ResultsRecordRow(who_, test_, kScore));
  EXPECT_EQ(FreeFile(), 1);
}

// A record that cannot be opened (a read-only or full directory, too many files) is not made,
// and one that is not a file is left alone.
TEST_F(ResultsRecordFaults, ARecordThatCannotBeOpenedIsSkipped) {
  for (const int error : {EROFS, EACCES, ENOSPC, EMFILE, EIO}) {
    const FaultyCalls faulty({Fault{Call::OpenForWriting, 0, error, -1, false}});
    EXPECT_NO_THROW(AppendResultsRecord(who_, test_, kScore)) << error;
    EXPECT_EQ(faulty.Triggered(), 1) << error;
    EXPECT_FALSE(std::filesystem::exists(kResultsRecordFileName)) << error;
  }
  std::filesystem::create_directory(kResultsRecordFileName);
  std::ofstream(std::string(kResultsRecordFileName) + "/inside") << "kept";
  EXPECT_NO_THROW(AppendResultsRecord(who_, test_, kScore));
  EXPECT_TRUE(std::filesystem::is_directory(kResultsRecordFileName));
  EXPECT_EQ(Contents((std::string(kResultsRecordFileName) + "/inside").c_str()), "kept");
  EXPECT_EQ(FreeFile(), 1);
}

// Every step of the locked append failing in turn: the lock, the open, the write, the flush,
// and for a new record the rename and the directory's flush after it. Until the rename (or the
// write, for a record that exists) nothing of the row is in the file; after it the row is there
// whole.
TEST_F(ResultsRecordFaults, EveryFailingStepLeavesTheRowWholeOrAbsent) {
  for (const bool newFile : {false, true}) {
    std::filesystem::remove(kResultsRecordFileName);
    if (!newFile) AppendResultsRecord(who_, test_, kScore);
    const std::string before = Contents(kResultsRecordFileName);
    test_.correctCount = 7;
    const std::string with =
        (newFile ? ResultsRecordStart() : before) + ResultsRecordRow(who_, test_, kScore);
    // When the record's last byte cannot be read, the row is begun on a line of its own all
    // the same: an empty line (which readers pass over) rather than a row glued to a cut one.
    const std::string withEmptyLine = before + "\r\n" + ResultsRecordRow(who_, test_, kScore);
    for (const Fault& fault : {Fault{Call::Lock, 0, ENOLCK}, Fault{Call::OpenForWriting, 0, EROFS},
                               Fault{Call::OpenForWriting, 1, ENOSPC}, Fault{Call::Fsync, 0, EIO},
                               Fault{Call::Rename, 0, EIO}, Fault{Call::OpenForReading, 0, EIO},
                               Fault{Call::Fsync, 1, EIO}}) {
      std::filesystem::remove(kResultsRecordFileName);
      if (!newFile) std::ofstream(kResultsRecordFileName, std::ios::binary) << before;
      {
        const FaultyCalls faulty({fault});
        AppendResultsRecord(who_, test_, kScore);
        if (faulty.Triggered() == 0) continue;  // a step that this kind of append does not make
      }
      const std::string after = Contents(kResultsRecordFileName);
      const bool whole = after == with || (!newFile && after == withEmptyLine);
      EXPECT_TRUE(after == before || whole) << Describe(fault) << ", new " << newFile;
      EXPECT_EQ(std::filesystem::exists(kResultsRecordFileName), !newFile || whole)
          << Describe(fault);
      EXPECT_EQ(Names().size(), std::filesystem::exists(kResultsRecordFileName) ? 1u : 0u)
          << Describe(fault) << ": a temporary file was left";
      EXPECT_EQ(FreeFile(), 1) << Describe(fault);
    }
  }
}

// Links at the record and at the lock file, pointing out of the run directory (a symbolic link,
// a hard link, a dangling link): nothing outside changes or appears, the link stays as it is,
// and the results screen goes on. A read-only record (its owner took the write bit away) is
// left alone for every user.
TEST_F(ResultsRecordFaults, NothingIsWrittenThroughALinkOrIntoARecordMadeReadOnly) {
  const ScopedRunDirectory elsewhere;
  const std::filesystem::path outside = elsewhere.path() / "someone-else.csv";
  std::ofstream(outside) << "kept\r\n";
  const std::filesystem::path nowhere = elsewhere.path() / "nothing-here.csv";
  std::filesystem::current_path(directory_.path());
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Case> cases{
      {"a symbolic link",
       [&] { std::filesystem::create_symlink(outside, kResultsRecordFileName); }},
      {"a hard link", [&] { std::filesystem::create_hard_link(outside, kResultsRecordFileName); }},
      {"a dangling symbolic link",
       [&] { std::filesystem::create_symlink(nowhere, kResultsRecordFileName); }},
      {"the lock file a symbolic link",
       [&] { std::filesystem::create_symlink(outside, kLockFileName); }},
      {"the lock file a dangling symbolic link",
       [&] { std::filesystem::create_symlink(nowhere, kLockFileName); }},
      {"a read-only record",
       [&] {
         std::ofstream(kResultsRecordFileName) << "kept\r\n";
         std::filesystem::permissions(
             kResultsRecordFileName,
             std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
       }},
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    c.make();
    const bool wasLink = std::filesystem::is_symlink(kResultsRecordFileName);
    EXPECT_NO_THROW(AppendResultsRecord(who_, test_, kScore)) << c.what;
    EXPECT_EQ(Contents(outside.c_str()), "kept\r\n") << c.what;
    EXPECT_EQ(std::filesystem::hard_link_count(outside),
              1u + (std::string(c.what) == "a hard link"))
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(nowhere)) << c.what;
    EXPECT_EQ(std::filesystem::is_symlink(kResultsRecordFileName), wasLink) << c.what;
    if (std::string(c.what) == "a read-only record") {
      EXPECT_EQ(Contents(kResultsRecordFileName), "kept\r\n");
    }
    EXPECT_EQ(FreeFile(), 1) << c.what;
  }
}

// A new record holds participants' names and results: it is its owner's only (0600). A record
// that exists keeps its mode.
TEST_F(ResultsRecordFaults, ANewRecordIsPrivateAndAnOldOneKeepsItsMode) {
  const mode_t mask = ::umask(022);
  AppendResultsRecord(who_, test_, kScore);
  struct stat status {};
  ASSERT_EQ(::stat(kResultsRecordFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ASSERT_EQ(::chmod(kResultsRecordFileName, 0640), 0);
  AppendResultsRecord(who_, test_, kScore);
  ASSERT_EQ(::stat(kResultsRecordFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  ::umask(mask);
}

// A record whose last row was cut short by something outside the program (a run killed in
// the middle of a large write, an editor, a copy that stopped): the earlier rows stay as they
// are and the new row starts on a line of its own, so it is not glued to the broken one.
TEST_F(ResultsRecordFaults, ARowCutShortBeforeDoesNotSwallowTheNextRow) {
  AppendResultsRecord(who_, test_, kScore);
  const std::string whole = Contents(kResultsRecordFileName);
  const std::string cut = whole.substr(0, whole.size() - 40);
  std::ofstream(kResultsRecordFileName, std::ios::binary | std::ios::trunc) << cut;
  test_.correctCount = 6;
  AppendResultsRecord(who_, test_, kScore);
  const std::string after = Contents(kResultsRecordFileName);
  ASSERT_EQ(after.substr(0, cut.size()), cut);
  const std::vector<std::string> lines = Lines(after);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), ResultsRecordRow(who_, test_, kScore))
      << "the new row was glued to the cut one";
}

}  // namespace
}  // namespace peklar
