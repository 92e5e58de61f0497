// The top-ten save under faults: every system call of the save failing in turn, a full or
// write-protected medium, a read-only list, and links at every file the save touches. Whatever
// fails, the list on the disk is the old one byte for byte or the whole new one, nothing
// outside the run directory changes, and the next save works.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Failure.h"
#include "platform/MediumState.h"
#include "platform/NumberedFiles.h"
#include "platform/RunDirectoryLock.h"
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

constexpr std::string_view kTemporaryPrefix = "peklar.b10.new.";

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

// The lock file that every save leaves behind: empty, a plain file.
bool IsTheLockFile(const fs::directory_entry& entry) {
  return entry.path().filename() == kLockFileName && fs::is_regular_file(entry.symlink_status()) &&
         fs::file_size(entry.path()) == 0;
}

// What stands in the directory, but for the lock file.
std::set<std::string> Files() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    if (!IsTheLockFile(entry)) names.insert(entry.path().filename());
  }
  return names;
}

// Every name in a directory with the bytes of what it holds (a link as the text of its target),
// to see that nothing outside the run directory changed.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (IsTheLockFile(entry)) continue;
    const fs::path& path = entry.path();
    contents[path.filename()] =
        fs::is_symlink(entry.symlink_status())     ? "link to " + fs::read_symlink(path).string()
        : fs::is_directory(entry.symlink_status()) ? "a directory"
                                                   : Contents(path.string());
  }
  return contents;
}

mode_t ModeOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status.st_mode & 07777;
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

TEST_F(TopTenSaveFaults, EveryFailingCallOfTheSaveLeavesTheOldListOrTheWholeNewOne) {
  std::vector<int> clean, beforeRename;
  {
    const FaultyCalls counting;
    SaveTopTen();
    for (std::size_t k = 0; k < testing::kCallKinds; ++k) {
      clean.push_back(counting.Made(Call(k)));
      beforeRename.push_back(counting.MadeBeforeRename(Call(k)));
    }
  }
  const std::string newList = Contents("PEKLAR.B10");
  ASSERT_EQ(newList.substr(0, kNewListStart.size()), kNewListStart);
  // The calls the save is built from; each must have been made for the sweep to mean anything:
  // the lock, the list read again, the new file written and flushed, the rename, and the
  // directory opened and flushed after it.
  for (const Call call : {Call::Lock, Call::OpenForReading, Call::Read, Call::OpenForWriting,
                          Call::Write, Call::Fsync, Call::Rename}) {
    ASSERT_GE(clean[static_cast<std::size_t>(call)], 1) << testing::CallName(call);
  }
  ASSERT_GT(clean[static_cast<std::size_t>(Call::Fsync)],
            beforeRename[static_cast<std::size_t>(Call::Fsync)]);

  // Each kind of failure a disk gives, at every call of the save that can meet it.
  struct Kind {
    Call call;
    int error;
    long partial;  // a write that first takes this many bytes
    bool lasting;
  };
  const std::vector<Kind> kinds{
      {Call::Lock, ENOLCK, -1, false},
      {Call::Lock, EIO, -1, false},
      {Call::OpenForReading, EACCES, -1, false},
      {Call::OpenForReading, EIO, -1, false},
      {Call::Read, EIO, -1, false},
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
  int runs = 0, expectedRuns = 0, newOutcomes = 0;
  for (const Kind& kind : kinds) {
    const auto k = static_cast<std::size_t>(kind.call);
    expectedRuns += clean[k];
    for (int n = 0; n < clean[k]; ++n) {
      const Fault fault{kind.call, n, kind.error, kind.partial, kind.lasting};
      // Up to the rename (itself included) a failure leaves the old list; after it (the
      // directory's flush) the new list is already in place.
      const bool afterRename = n >= beforeRename[k] + (kind.call == Call::Rename ? 1 : 0);
      Prepare("PEKLAR.B10");
      {
        const FaultyCalls faulty({fault});
        SaveTopTen();  // skipped silently under SkipFailures
        ASSERT_GT(faulty.Triggered(), 0) << Describe(fault);
      }
      ++runs;
      newOutcomes += afterRename ? 1 : 0;
      EXPECT_EQ(Contents("PEKLAR.B10"), afterRename ? newList : kOldList) << Describe(fault);
      EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << Describe(fault);
      EXPECT_EQ(FreeFile(), 1) << Describe(fault) << ": a file was left open";
      // The disk mended, the same table saves in full.
      SaveTopTen();
      EXPECT_EQ(Contents("PEKLAR.B10"), newList) << Describe(fault);
      EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << Describe(fault);
    }
  }
  EXPECT_EQ(runs, expectedRuns);
  EXPECT_GE(runs, 5 + 4 * 2 + 7 * kListRows + 3 * 2 + 4);  // at least one write a row
  EXPECT_GT(newOutcomes, 0);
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
  const std::set<std::string> left = Files();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left.count("PEKLAR.B10"), 1u);
  EXPECT_EQ(std::next(left.begin())->substr(0, kTemporaryPrefix.size()), kTemporaryPrefix);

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
                            Call::Rename, Call::Unlink, Call::Lock}) {
      EXPECT_EQ(counting.Made(call), 0) << c.what << ": " << testing::CallName(call);
    }
    EXPECT_EQ(Contents("PEKLAR.B10"), kOldList) << c.what;
    EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << c.what;
  }
}

// A list file its owner made read-only was never written by the old save (its open failed);
// replacing it by a rename must not change that, whoever runs the program: the owner's write
// bit decides, for the superuser as for anyone. A list that may be written is replaced and
// keeps its mode; a new list is its owner's only.
TEST_F(TopTenSaveFaults, TheListsModeBitsDecideAndAreKept) {
  struct Case {
    mode_t mode;
    bool replaced;
  };
  for (const Case& c : {Case{0444, false}, Case{0400, false}, Case{0466, false}, Case{0644, true},
                        Case{0600, true}, Case{0660, true}}) {
    Prepare("PEKLAR.B10");
    ASSERT_EQ(::chmod("PEKLAR.B10", c.mode), 0);
    SaveTopTen();
    EXPECT_EQ(Contents("PEKLAR.B10").substr(0, kNewListStart.size()),
              c.replaced ? kNewListStart : kOldList.substr(0, kNewListStart.size()))
        << std::oct << c.mode;
    EXPECT_EQ(ModeOf("PEKLAR.B10"), c.mode) << std::oct << c.mode;
    EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"}) << std::oct << c.mode;
  }
  RemoveAll();
  topTenTable = TopTenTable{};
  LoadTopTen();
  SaveTopTen();
  EXPECT_EQ(ModeOf("peklar.b10"), 0600u);
  EXPECT_EQ(ModeOf(kLockFileName), 0600u);
}

// The new list keeps the old file's owner and group where the process may give them (the
// superuser may give any), and is this user's own otherwise.
TEST_F(TopTenSaveFaults, TheReplacedListKeepsItsOwnerWherePermitted) {
  const bool superuser = ::geteuid() == 0;
  constexpr uid_t kOther = 4242;
  if (superuser) {
    ASSERT_EQ(::chown("PEKLAR.B10", kOther, kOther), 0);
  }
  SaveTopTen();
  struct stat status {};
  ASSERT_EQ(::stat("PEKLAR.B10", &status), 0);
  EXPECT_EQ(Contents("PEKLAR.B10").substr(0, kNewListStart.size()), kNewListStart);
  EXPECT_EQ(status.st_uid, superuser ? kOther : ::geteuid());
  EXPECT_EQ(status.st_gid, superuser ? kOther : ::getegid());
}

// Links at every file the save touches, each pointing out of the run directory: the list (a
// symbolic link, a hard link, a dangling link), the lock file, and leftovers under the
// temporary files' prefix. Nothing outside changes or appears; a link at the list is read
// through at the start but never replaced or written through (the save is left out, as for a
// read-only list); a leftover link is removed and the save goes on.
TEST_F(TopTenSaveFaults, NothingIsWrittenThroughALink) {
  const ScopedRunDirectory elsewhere;  // now the current directory; the list's is beside it
  const fs::path outside = elsewhere.path() / "unrelated.txt";
  Write(outside.string(), kOldList);
  const fs::path nowhere = elsewhere.path() / "nothing-here";
  fs::current_path(directory_.path());

  struct Case {
    const char* what;
    std::function<void()> make;
    bool saves;         // the save goes through (the list becomes the new one)
    bool reads = true;  // there is an old list to read
  };
  const std::vector<Case> cases{
      {"the list a symbolic link to a file elsewhere",
       [&] { fs::create_symlink(outside, "PEKLAR.B10"); }, false},
      {"the list a hard link to a file elsewhere",
       [&] { fs::create_hard_link(outside, "PEKLAR.B10"); }, false},
      {"the list a dangling symbolic link", [&] { fs::create_symlink(nowhere, "peklar.b10"); },
       false, false},
      {"the lock file a symbolic link to a file elsewhere",
       [&] {
         Write("PEKLAR.B10", kOldList);
         fs::create_symlink(outside, kLockFileName);
       },
       false},
      {"the lock file a dangling symbolic link",
       [&] {
         Write("PEKLAR.B10", kOldList);
         fs::create_symlink(nowhere, kLockFileName);
       },
       false},
      {"a symbolic link under the old temporary name",
       [&] {
         Write("PEKLAR.B10", kOldList);
         fs::create_symlink(outside, "peklar.b10.new");
       },
       true},
      {"a dangling symbolic link under a temporary name",
       [&] {
         Write("PEKLAR.B10", kOldList);
         fs::create_symlink(nowhere, "peklar.b10.new.AAAAAA");
       },
       true},
      {"a directory under the old temporary name",
       [&] {
         Write("PEKLAR.B10", kOldList);
         fs::create_directory("peklar.b10.new");
         Write("peklar.b10.new/inside", "x");
       },
       true},
  };
  const auto before = Snapshot(elsewhere.path());
  for (const Case& c : cases) {
    RemoveAll();
    c.make();
    topTenTable = TopTenTable{};
    LoadTopTen();
    EXPECT_EQ(topTenTable.Row(1).name == "OLD", c.reads) << c.what << ": read through a link";
    const auto inside = Snapshot(".");
    Participant who;
    who.name = "NEW";
    InsertResult(who, 9);
    SaveTopTen();
    EXPECT_EQ(Snapshot(elsewhere.path()), before) << c.what;
    if (c.saves) {
      EXPECT_EQ(Contents("PEKLAR.B10").substr(0, kNewListStart.size()), kNewListStart) << c.what;
      EXPECT_FALSE(fs::is_symlink("PEKLAR.B10")) << c.what;
      EXPECT_FALSE(fs::is_symlink("peklar.b10.new")) << c.what;
    } else {
      // The save was left out: the run directory is as it was, its links included.
      EXPECT_EQ(Snapshot("."), inside) << c.what;
    }
    EXPECT_EQ(FreeFile(), 1) << c.what;
  }
  EXPECT_FALSE(fs::exists(nowhere));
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
