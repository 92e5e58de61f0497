// The check of the run directory before the title: whatever would keep the program from
// writing the top-ten list, the results record or the glyph store's growth is told to the
// operator before anything is shown; quitting there ends the run with status 4 and changes
// nothing, going on runs the program as always.
#include "app/RunDirectoryCheck.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MainSequence.h"
#include "platform/DisplayState.h"
#include "platform/FileSystemCalls.h"
#include "platform/MediumState.h"
#include "platform/OperatorText.h"
#include "platform/RunDirectoryLock.h"
#include "platform/StartNotice.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/LockHolderTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "text/TextTestSupport.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;
using testing::ScopedRunDirectory;

// Answers the question with `goOn` and notes what the program had shown by then.
class Operator : public testing::ForwardingHost {
 public:
  Operator(VirtualHost& inner, bool goOn) : ForwardingHost(inner), goOn_(goOn) {}

  int presents = 0;
  int asked = 0;
  int presentsWhenAsked = -1;
  StartNotice notice;

  void Present(const DisplayState& d, bool force) override {
    ++presents;
    inner_.Present(d, force);
  }
  bool GoOnAtStart(const StartNotice& told) override {
    ++asked;
    presentsWhenAsked = presents;
    notice = told;
    return goOn_;
  }

 private:
  bool goOn_;
};

// Every name in the directory with what it holds, but for the (empty) lock file.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (fs::is_symlink(entry.symlink_status())) {
      contents[name] = "link to " + fs::read_symlink(entry.path()).string();
      continue;
    }
    if (name == kLockFileName && fs::file_size(entry.path()) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    contents[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return contents;
}

// The reasons in one language, one after another.
std::string Joined(const std::vector<OperatorText>& reasons, std::string OperatorText::*language) {
  std::string all;
  for (const OperatorText& r : reasons) all += r.*language + "; ";
  return all;
}

// Opens that would create a file are refused, as on a directory the user may not write into.
int RefuseCreating(const char* path, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0) {
    errno = EACCES;
    return -1;
  }
  return RealSystemCalls().open(path, flags, mode);
}

// The list cannot be read (a device error), whatever else may be done with it.
int ListUnreadable(const char* path, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) == O_RDONLY && std::string(path) == "PEKLAR.B10") {
    errno = EIO;
    return -1;
  }
  return RealSystemCalls().open(path, flags, mode);
}

// Counts the probe files made (or refused, with `refusing`), passing the opens on.
std::atomic<int> probeFiles{0};
bool refusing = false;
int CountingProbes(const char* path, int flags, mode_t mode) {
  if (std::string(path).rfind("peklar.chk.", 0) == 0) ++probeFiles;
  return refusing ? RefuseCreating(path, flags, mode) : RealSystemCalls().open(path, flags, mode);
}

class RunDirectoryCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.Copy(PEKLAR_DATA_DIR, {"HZIDX.LIB", "HZSML.LIB", "PERCENT.DAT"});
    std::ofstream("PEKLAR.B10") << "\"OLD\",3,\"1990-01-01\"\r\n";
    std::ofstream("RESULTS.CSV") << "date\r\n";
    topTenTable = TopTenTable{};
    topTenLoaded = false;
  }

  ScopedRunDirectory directory_;
};

TEST_F(RunDirectoryCheckTest, WhatCannotBeWrittenIsToldBeforeAnythingIsShown) {
  const ScopedRunDirectory elsewhere;
  const fs::path outside = elsewhere.path() / "someone-else";
  std::ofstream(outside) << "kept";
  fs::current_path(directory_.path());

  struct Case {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> told;  // words of the reasons
    const char* chinese;            // and words of them in Chinese
    MediumState medium{true, 1000000};
    int (*open)(const char*, int, mode_t) = nullptr;  // in place of the real open
    bool lockHeld = false;                            // by another program, for the whole check
  };
  const std::vector<Case> cases{
      {"the record a symbolic link",
       [&] {
         fs::remove("RESULTS.CSV");
         fs::create_symlink(outside, "RESULTS.CSV");
       },
       {"the results record RESULTS.CSV will not be written: it is a symbolic link"},
       "结果记录 RESULTS.CSV 不会写入：它是符号链接"},
      {"the list made read-only by its owner",
       [] { fs::permissions("PEKLAR.B10", fs::perms(0444)); },
       {"the top-ten list PEKLAR.B10 will not be saved: it is read-only (mode 0444)"},
       "排行榜 PEKLAR.B10 不会保存：它是只读的（权限 0444）"},
      {"the list a hard link",
       [&] {
         fs::remove("PEKLAR.B10");
         fs::create_hard_link(outside, "PEKLAR.B10");
       },
       {"the top-ten list PEKLAR.B10 will not be saved: it has more than one hard link"},
       "排行榜 PEKLAR.B10 不会保存：它有不止一个硬链接"},
      {"a dangling link where a new list would go",
       [&] {
         fs::remove("PEKLAR.B10");
         fs::create_symlink(elsewhere.path() / "nothing", "peklar.b10");
       },
       {"the top-ten list peklar.b10 will not be saved: it is a symbolic link"},
       "排行榜 peklar.b10 不会保存：它是符号链接"},
      {"the glyph store's bitmap file a hard link",
       [&] { fs::create_hard_link("HZSML.LIB", elsewhere.path() / "second-name"); },
       {"the glyph store file HZSML.LIB cannot take new characters: it has more than one hard "
        "link"},
       "字库文件 HZSML.LIB 无法加入新的字：它有不止一个硬链接"},
      {"the lock file a dangling link",
       [&] { fs::create_symlink(elsewhere.path() / "nothing", kLockFileName); },
       {"its lock file peklar.lck cannot be taken (it is a symbolic link)"},
       "无法取得它的锁文件 peklar.lck（它是符号链接）"},
      {"the lock file a hard link",
       [&] {
         std::ofstream(elsewhere.path() / "lock-elsewhere") << "";
         fs::create_hard_link(elsewhere.path() / "lock-elsewhere", kLockFileName);
       },
       {"its lock file peklar.lck cannot be taken (it has more than one hard link)"},
       "无法取得它的锁文件 peklar.lck（它有不止一个硬链接）"},
      {"the lock held by another program",
       [] {},
       {"its lock file peklar.lck cannot be taken (another program holds it and did not let it "
        "go within 5 seconds)"},
       "无法取得它的锁文件 peklar.lck（另一个程序占着它，5 秒内没有放开）",
       MediumState{true, 1000000},
       nullptr,
       true},
      {"the probe finds 2 free units",
       [] {},
       {"the disk probe finds the medium write-protected or with fewer than 3 free allocation "
        "units, so the top-ten list will not be saved"},
       "磁盘检测发现介质有写保护或可用分配单元少于 3 个，所以排行榜不会保存",
       MediumState{true, 2}},
      {"no file can be made",
       [] {},
       {"no file can be made in it (Permission denied)",
        "its lock file peklar.lck cannot be "
        "taken (Permission denied)"},
       "在该目录中无法新建文件（权限不够）",
       MediumState{true, 1000000},
       RefuseCreating},
      {"the list cannot be read",
       [] {},
       {"the top-ten list PEKLAR.B10 cannot be read, so it will be neither shown nor saved: "
        "Input/output error"},
       "排行榜 PEKLAR.B10 无法读取，所以既不会显示也不会保存：输入/输出错误",
       MediumState{true, 1000000},
       ListUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedRunDirectory fresh;
    fresh.CopyAll(directory_.path());
    c.make();
    std::optional<testing::LockHolder> holder;
    if (c.lockHeld) holder.emplace();
    const auto before = Snapshot();
    VirtualHost::Options options;
    options.medium = c.medium;
    ScopedVirtualHost host(options);
    Operator quitting(host.host(), false);
    int status = 0;
    {
      FileSystemCalls calls = RealSystemCalls();
      if (c.open != nullptr) calls.open = c.open;
      const ScopedSystemCalls seam(calls);
      ::testing::internal::CaptureStderr();
      status = RunProgram();
      ::testing::internal::GetCapturedStderr();  // the wait for a held lock is told there
    }
    EXPECT_EQ(status, kQuitAtTheRunDirectoryCheck);
    EXPECT_EQ(quitting.asked, 1);
    EXPECT_EQ(quitting.presentsWhenAsked, 0) << "something was shown before the question";
    EXPECT_EQ(quitting.presents, 0) << "something was shown after Quit";
    EXPECT_EQ(quitting.notice.directory, fresh.path().string());
    const std::string english = Joined(quitting.notice.unsaved, &OperatorText::english);
    const std::string chinese = Joined(quitting.notice.unsaved, &OperatorText::chinese);
    for (const std::string& words : c.told) {
      EXPECT_NE(english.find(words), std::string::npos)
          << "not told: " << words << "\ntold: " << english;
    }
    EXPECT_NE(chinese.find(c.chinese), std::string::npos)
        << "not told: " << c.chinese << "\ntold: " << chinese;
    EXPECT_TRUE(quitting.notice.settings.empty());
    EXPECT_EQ(Snapshot(), before) << "the check or the quit changed the directory";
    EXPECT_FALSE(topTenLoaded);
  }
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// A directory that can take everything is not asked about; one that cannot, answered with "go
// on", runs the program: the title is drawn, and the virtual host has told standard error.
// The new-file probe started ahead (as peklar starts it while its window opens) gives the check
// the answer it would have found itself, the check makes no probe of its own then, and no file
// is left behind.
TEST_F(RunDirectoryCheckTest, TheNewFileProbeStartedAheadGivesTheSameAnswer) {
  for (const bool creatable : {true, false}) {
    SCOPED_TRACE(creatable ? "files can be made" : "no file can be made");
    const ScopedRunDirectory fresh;
    fresh.CopyAll(directory_.path());
    const auto before = Snapshot();
    ScopedVirtualHost host;
    Operator quitting(host.host(), false);
    FileSystemCalls calls = RealSystemCalls();
    calls.open = CountingProbes;
    refusing = !creatable;
    probeFiles = 0;
    const ScopedSystemCalls seam(calls);
    StartNewFileProbe();
    EXPECT_EQ(CheckAtStart(SettingsRead{}), creatable);
    EXPECT_EQ(probeFiles, 1);
    EXPECT_EQ(quitting.asked, creatable ? 0 : 1);
    EXPECT_EQ(Joined(quitting.notice.unsaved, &OperatorText::english)
                      .find("no file can be made in it (Permission denied)") != std::string::npos,
              !creatable);
    EXPECT_EQ(Joined(quitting.notice.unsaved, &OperatorText::chinese)
                      .find("在该目录中无法新建文件（权限不够）") != std::string::npos,
              !creatable);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(RunDirectoryCheckTest, AWritableDirectoryIsNotAskedAboutAndGoingOnRunsTheProgram) {
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable" : "a read-only record");
    if (!writable) fs::permissions("RESULTS.CSV", fs::perms(0444));
    VirtualHost::Options options;
    options.maxSeconds = 5;  // into the title
    ScopedVirtualHost host(options);
    Operator goingOn(host.host(), true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(), 3);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(goingOn.asked, writable ? 0 : 1);
    EXPECT_GT(goingOn.presents, 0) << "the title was not drawn";
    EXPECT_EQ(stderrText, "") << "only the virtual host itself writes the line";
  }
  // The virtual host's own answer: a line in Chinese and one in English on standard error for
  // each part of the notice, and on.
  ScopedVirtualHost host;
  ::testing::internal::CaptureStderr();
  StartNotice notice;
  notice.directory = "/run/dir";
  notice.unsaved = {{"一", "one"}, {"二", "two"}};
  EXPECT_TRUE(host.host().GoOnAtStart(notice));
  notice.unsaved.clear();
  notice.settingsFile = "peklar.ini";
  notice.settings = {{"第 2 行不是“名称 = 值”的形式", "line 2 is not of the form key = value"}};
  EXPECT_TRUE(host.host().GoOnAtStart(notice));
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "peklar-headless: 运行目录 /run/dir 不能保存程序写入的全部内容：一；二；不保存这些，继续\n"
      "peklar-headless: the run directory /run/dir cannot take everything written there: "
      "one; two; going on without saving that\n"
      "peklar-headless: 设置文件 peklar.ini 中有些内容没有用上：第 2 行不是“名称 = 值”的形式；"
      "不用这些，继续\n"
      "peklar-headless: parts of the settings file peklar.ini are not used: line 2 is not of "
      "the form key = value; going on without them\n");
  EXPECT_EQ(host.host().OperatorLines().size(), 4u);
}

// The settings file is checked with the directory: lines it cannot use are told before
// anything is shown, and quitting there changes nothing; a file whose lines are all used, or
// none at all, asks nothing.
TEST_F(RunDirectoryCheckTest, SettingsLinesNotUsedAreToldBeforeAnythingIsShown) {
  struct Case {
    const char* what;
    const char* file;  // PEKLAR.INI under some name, and its text; none when null
    const char* text;
    std::vector<std::string> told;  // the English of each note, in order
  };
  const std::vector<Case> cases{
      {"no settings file", nullptr, nullptr, {}},
      {"every line used",
       "PEKLAR.INI",
       "# the school's\nexaminer = 王老师\nSHOW_SCORES = No\n",
       {}},
      {"lines not used, under a lower-case name",
       "peklar.ini",
       "examiner = 王老师\nshow_score = no\nshow_scores = maybe\n",
       {"line 2: there is no setting \"show_score\" (the settings are examiner, site and "
        "show_scores)",
        "line 3: show_scores must be yes or no"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedRunDirectory fresh;
    fresh.CopyAll(directory_.path());
    if (c.file != nullptr) std::ofstream(c.file, std::ios::binary) << c.text;
    const auto before = Snapshot();
    VirtualHost::Options options;
    options.maxSeconds = 5;  // into the title, when the check lets the run go on
    ScopedVirtualHost host(options);
    Operator quitting(host.host(), false);
    const int status = RunProgram();
    EXPECT_EQ(quitting.asked, c.told.empty() ? 0 : 1);
    EXPECT_EQ(status, c.told.empty() ? 3 : kQuitAtTheRunDirectoryCheck);
    if (c.told.empty()) continue;
    EXPECT_EQ(quitting.presentsWhenAsked, 0) << "something was shown before the question";
    EXPECT_EQ(quitting.presents, 0) << "something was shown after Quit";
    EXPECT_TRUE(quitting.notice.unsaved.empty());
    EXPECT_EQ(quitting.notice.settingsFile, c.file);
    std::vector<std::string> english;
    for (const OperatorText& note : quitting.notice.settings) {
      english.push_back(note.english);
      EXPECT_EQ(note.chinese.rfind("第 ", 0), 0u) << note.chinese;
    }
    EXPECT_EQ(english, c.told);
    EXPECT_EQ(Snapshot(), before) << "the check or the quit changed the directory";
  }
}

}  // namespace
}  // namespace peklar
