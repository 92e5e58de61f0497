// The top-ten save under faults: every system call of the save failing in turn, a full or
// write-protected medium, a read-only directory and odd things under the temporary file's name.
// Whatever fails, the list already on the disk stays byte for byte and the next save works.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Files.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "text/FaultCallsTestSupport.h"
#include "text/TextTestSupport.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;
using testing::Call;
using testing::Describe;
using testing::Fault;
using testing::FaultyCalls;
using testing::ScopedRunDirectory;

constexpr const char* kTemporaryName = "peklar.b10.new";

// Two rows in the saver's own form, so a save of the same list would give other bytes only
// through the new result and the eight default rows.
const std::string kOldList = "\"OLD\",3,\"1990-01-01\"\r\n\"ODD\",2,\"1990-01-02\"\r\n";
const std::string kNewListStart = "\"NEW\",9,\"1996-05-17\"\r\n\"OLD\",3,\"1990-01-01\"\r\n";

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::set<std::string> Files() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

void RemoveAll() {
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
}

// A fresh directory and host for each test; the table holds the old list with a new result
// of 9 ranked in, ready to be saved.
class TopTenSaveFaults : public ::testing::Test {
 protected:
  void SetUp() override { Prepare("PEKLAR.B10"); }
  void TearDown() override {
    ResetFiles();
    SetFailureMode(FailureMode::AdapterPage);
  }

  // The old list under `name`, loaded, and the new result ranked in.
  void Prepare(const std::string& name) {
    RemoveAll();
    Write(name, kOldList);
    topTenTable = TopTenTable{};
    LoadTopTen();
    Participant who;
    who.name = "NEW";
    InsertResult(who, 9);
  }

  ScopedVirtualHost host_;
  ScopedRunDirectory directory_;
};

// How many calls of each kind a save makes when nothing fails.
std::vector<int> CallsOfACleanSave() {
  const FaultyCalls counting;
  SaveTopTen();
  std::vector<int> made;
  for (std::size_t k = 0; k < testing::kCallKinds; ++k) made.push_back(counting.Made(Call(k)));
  return made;
}

TEST_F(TopTenSaveFaults, EveryFailingCallOfTheSaveLeavesTheOldListByteForByte) {
  const std::vector<int> clean = CallsOfACleanSave();
  ASSERT_EQ(Contents("PEKLAR.B10").substr(0, kNewListStart.size()), kNewListStart);
  // The calls the save is built from; each must have been made for the sweep to mean anything.
  ASSERT_GE(clean[static_cast<int>(Call::OpenForWriting)], 1);
  ASSERT_GE(clean[static_cast<int>(Call::Write)], 1);
  ASSERT_GE(clean[static_cast<int>(Call::Fsync)], 1);
  ASSERT_GE(clean[static_cast<int>(Call::Rename)], 1);

  // Each kind of failure a disk gives, at every call of the save that can meet it.
  struct Kind {
    Call call;
    int error;
    long partial;  // a write that first takes this many bytes
    bool lasting;
  };
  const std::vector<Kind> kinds{
      {Call::OpenForWriting, EACCES, -1, false},
      {Call::OpenForWriting, EROFS, -1, false},
      {Call::OpenForWriting, ENOSPC, -1, false},
      {Call::OpenForWriting, EMFILE, -1, false},
      {Call::Write, ENOSPC, -1, true},
      {Call::Write, EDQUOT, -1, true},
      {Call::Write, EIO, -1, false},
      {Call::Write, EFBIG, -1, false},
      {Call::Write, ENOSPC, 0, true},
      {Call::Write, ENOSPC, 1, true},
      {Call::Write, ENOSPC, 12, true},
      {Call::Fsync, EIO, -1, false},
      {Call::Fsync, ENOSPC, -1, false},
      {Call::Fsync, EDQUOT, -1, false},
      {Call::Rename, EIO, -1, false},
      {Call::Rename, EACCES, -1, false},
      {Call::Rename, ENOSPC, -1, false},
      {Call::Rename, EXDEV, -1, false},
  };
  int runs = 0, expectedRuns = 0;
  for (const Kind& kind : kinds) {
    expectedRuns += clean[static_cast<std::size_t>(kind.call)];
    for (int n = 0; n < clean[static_cast<std::size_t>(kind.call)]; ++n) {
      const Fault fault{kind.call, n, kind.error, kind.partial, kind.lasting};
      Prepare("PEKLAR.B10");
      {
        const FaultyCalls faulty({fault});
        SaveTopTen();  // skipped silently under SkipFailures
        ASSERT_GT(faulty.Triggered(), 0) << Describe(fault);
      }
      ++runs;
      EXPECT_EQ(Contents("PEKLAR.B10"), kOldList) << Describe(fault);
      EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << Describe(fault);
      EXPECT_EQ(FreeFile(), 1) << Describe(fault) << ": a file was left open";
      // The disk mended, the same table saves in full.
      SaveTopTen();
      EXPECT_EQ(Contents("PEKLAR.B10").substr(0, kNewListStart.size()), kNewListStart)
          << Describe(fault);
      EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << Describe(fault);
    }
  }
  EXPECT_EQ(runs, expectedRuns);
  EXPECT_GE(runs, 4 + 7 * kListRows + 3 + 4);  // at least one write a row
}

// The save fails and so does the removal of its temporary file: the old list still stands,
// and the temporary file is taken up by the next save.
TEST_F(TopTenSaveFaults, ACleanUpThatFailsTooLeavesOnlyATemporaryFileBehind) {
  {
    const FaultyCalls faulty(
        {Fault{Call::Write, 4, ENOSPC, -1, true}, Fault{Call::Unlink, 0, EIO, -1, true}});
    SaveTopTen();
    EXPECT_GE(faulty.Made(Call::Unlink), 1);
  }
  EXPECT_EQ(Contents("PEKLAR.B10"), kOldList);
  EXPECT_EQ(Files(), (std::set<std::string>{"PEKLAR.B10", kTemporaryName}));

  // The next start reads the old list, not the temporary file.
  topTenTable = TopTenTable{};
  LoadTopTen();
  EXPECT_EQ(topTenTable.Row(1).name, "OLD");
  Participant who;
  who.name = "NEW";
  InsertResult(who, 9);
  SaveTopTen();
  EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"});
  EXPECT_EQ(Contents("PEKLAR.B10").substr(0, kNewListStart.size()), kNewListStart);
}

// A probe that answers no stops the save before it touches the disk at all.
TEST_F(TopTenSaveFaults, AMediumTheProbeRefusesGetsNoWriteOfAnyKind) {
  struct Case {
    const char* what;
    MediumState medium;
  };
  for (const Case& c : {Case{"write-protected", {false, 1000000}}, Case{"full", {true, 0}},
                        Case{"nearly full", {true, 2}}, Case{"both", {false, 0}}}) {
    VirtualHost::Options options;
    options.medium = c.medium;
    const ScopedVirtualHost medium(options);
    Prepare("PEKLAR.B10");
    const FaultyCalls counting;
    SaveTopTen();
    for (const Call call : {Call::OpenForWriting, Call::Write, Call::Pwrite, Call::Fsync,
                            Call::Rename, Call::Unlink}) {
      EXPECT_EQ(counting.Made(call), 0) << c.what << ": " << testing::CallName(call);
    }
    EXPECT_EQ(Contents("PEKLAR.B10"), kOldList) << c.what;
    EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << c.what;
  }
}

// A directory the program may not write into: the probe of the virtual host still says yes,
// so the save is tried and refused by the file system itself. The superuser may write into any
// directory, so the test needs an ordinary user.
TEST_F(TopTenSaveFaults, AReadOnlyDirectoryKeepsTheOldList) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser can write into a read-only directory";
  ASSERT_EQ(::chmod(".", 0555), 0);
  SaveTopTen();
  ASSERT_EQ(::chmod(".", 0755), 0);
  EXPECT_EQ(Contents("PEKLAR.B10"), kOldList);
  EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"});
}

// A list file marked read-only was never written by the old save (its open failed); replacing
// it by a rename must not change that. An ordinary user is needed, as above.
TEST_F(TopTenSaveFaults, AReadOnlyListFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser can write a read-only file";
  ASSERT_EQ(::chmod("PEKLAR.B10", 0444), 0);
  SaveTopTen();
  EXPECT_EQ(Contents("PEKLAR.B10"), kOldList);
  EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"});
}

// Whatever stands under the temporary file's name, left by something else: the save neither
// loses the old list nor writes anywhere but into the run directory's own list.
TEST_F(TopTenSaveFaults, WhatStandsUnderTheTemporaryNameDoesNoHarm) {
  const ScopedRunDirectory elsewhere;  // now the current directory; the list's is beside it
  const fs::path outside = elsewhere.path() / "unrelated.txt";
  Write(outside.string(), "someone else's file");
  fs::current_path(directory_.path());

  struct Case {
    const char* what;
    void (*make)(const fs::path& outside);
  };
  const std::vector<Case> cases{
      {"a directory", [](const fs::path&) { fs::create_directory(kTemporaryName); }},
      {"a directory with a file in it",
       [](const fs::path&) {
         fs::create_directory(kTemporaryName);
         Write(std::string(kTemporaryName) + "/inside", "x");
       }},
      {"a symbolic link to a file elsewhere",
       [](const fs::path& target) { fs::create_symlink(target, kTemporaryName); }},
      {"a dangling symbolic link",
       [](const fs::path& target) {
         fs::create_symlink(target.parent_path() / "nothing-here", kTemporaryName);
       }},
  };
  for (const Case& c : cases) {
    Prepare("PEKLAR.B10");
    c.make(outside);
    SaveTopTen();
    EXPECT_EQ(Contents(outside.string()), "someone else's file") << c.what;
    EXPECT_FALSE(fs::exists(outside.parent_path() / "nothing-here")) << c.what;
    EXPECT_FALSE(fs::is_symlink("PEKLAR.B10")) << c.what;
    const std::string list = Contents("PEKLAR.B10");
    EXPECT_TRUE(list == kOldList || list.substr(0, kNewListStart.size()) == kNewListStart)
        << c.what << ": " << list.substr(0, 60);
    EXPECT_EQ(FreeFile(), 1) << c.what;
  }
}

// The case variants of the name: an old list under any of them is replaced under its own
// name even when the save has to be repeated after a failure.
TEST_F(TopTenSaveFaults, AFailedSaveKeepsTheListUnderTheNameItHas) {
  for (const std::string name : {"PEKLAR.B10", "peklar.b10", "Peklar.B10"}) {
    Prepare(name);
    {
      const FaultyCalls faulty({Fault{Call::Write, 0, ENOSPC, 7, true}});
      SaveTopTen();
      EXPECT_GT(faulty.Triggered(), 0);
    }
    EXPECT_EQ(Files(), std::set<std::string>{name});
    EXPECT_EQ(Contents(name), kOldList) << name;
    SaveTopTen();
    EXPECT_EQ(Files(), std::set<std::string>{name});
    EXPECT_EQ(Contents(name).substr(0, kNewListStart.size()), kNewListStart) << name;
  }
}

}  // namespace
}  // namespace peklar
