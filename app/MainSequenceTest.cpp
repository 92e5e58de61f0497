// The whole run on the virtual host: the order of the screens as the continue answer steers it,
// and how failures end a run before the top-ten list is loaded and are skipped after it.
#include "app/MainSequence.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ErrorPages.h"
#include "platform/Display.h"
#include "platform/FileSystemCalls.h"
#include "platform/Sound.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/LockHolderTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/ResultsRecord.h"
#include "text/TextTestSupport.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

using testing::ScopedRunDirectory;
using Keys = std::vector<std::string>;

const std::string kEsc = "\x1b";

// What the participant was looking at whenever the program waited.
enum class Screen { Form, ContinuePrompt, Other };

int PixelOf(const DisplayState& d, int x, int y) {
  return d.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

Screen Classify(const DisplayState& d) {
  if (d.mode != DisplayMode::Graphics || d.palette[0] != 1) return Screen::Other;
  // The form's hint bar with its two dividers; the prompt's first box.
  if (PixelOf(d, 10, 294) == 11 && PixelOf(d, 87, 300) == 11 && PixelOf(d, 552, 300) == 11) {
    return Screen::Form;
  }
  if (PixelOf(d, 165, 215) != 0 && PixelOf(d, 465, 215) != 0 && PixelOf(d, 300, 195) != 0) {
    return Screen::ContinuePrompt;
  }
  return Screen::Other;
}

// The screens a run waited on: the screen of every blocking read of a key, and the length of
// every pause in clock ticks.
struct ScreenLog {
  std::vector<Screen> blockedOn;
  std::vector<int> pauseTicks;

  // How often the run came to this screen: each run of blocking reads on it counts once.
  int Visits(Screen screen) const {
    int visits = 0;
    for (std::size_t i = 0; i < blockedOn.size(); ++i) {
      if (blockedOn[i] == screen && (i == 0 || blockedOn[i - 1] != screen)) ++visits;
    }
    return visits;
  }
  int Pauses(int ticks) const {
    int n = 0;
    for (int t : pauseTicks) n += t == ticks ? 1 : 0;
    return n;
  }
};

// Forwards to a virtual host and keeps the ScreenLog of the run.
class RunLog : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  ScreenLog log;

  void WaitForInput(double until, Wait reason) override {
    if (reason == Wait::Block) log.blockedOn.push_back(Classify(CurrentDisplay()));
    if (reason == Wait::Pause) {
      log.pauseTicks.push_back(static_cast<int>(std::lround((until - Now()) / kClockTickSeconds)));
    }
    inner_.WaitForInput(until, reason);
  }
};

constexpr int kPause2Ticks = 36;  // only the instructions (and the closing screen) pause 2 s

Keys Line(const std::string& text) {
  Keys keys;
  for (char c : text) keys.emplace_back(1, c);
  keys.push_back("\r");
  return keys;
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Step {
  double wait = 0;  // seconds to let pass before the keys
  Keys keys;
  bool close = false;  // then the window is closed
};

// From the title to the form's last answer, after which the age, the instructions and the test
// screen follow by themselves.
std::vector<Step> UpToTheTest(const std::string& name) {
  return {
      {0, {" "}},  // ends the title show at its next one-second pause
      // The introduction and the top-ten list run by themselves; then the form.
      {90, Line(name) + Line("1") + Keys{"4"}},
      {3, Line("1967-12-23") + Line("") + Keys{"y"}},
  };
}

// From the title to the first test quit at its first item.
std::vector<Step> UpToTheFirstPrompt(const std::string& name) {
  std::vector<Step> steps = UpToTheTest(name);
  steps.push_back({90, {kEsc, "y"}});  // the age, the instructions, the test screen; quit
  return steps;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A whole run in a fresh directory with the program's run-time data (the glyph store and the
// norms; the figure files are not needed to quit a test at its first item).
class MainSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.Copy(PEKLAR_DATA_DIR, {"HZIDX.LIB", "HZSML.LIB", "PERCENT.DAT"});
    participant = Participant{};
    // As at the start of a process: no list loaded yet.
    topTenTable = TopTenTable{};
    topTenLoaded = false;
  }

  struct Outcome {
    int status;
    std::string stdoutText;  // what the run left on standard output (its final text screen)
    bool scriptDone;         // every key of the script was read
    ScreenLog log;
    std::vector<std::string> operatorLines;  // what the host told the operator
  };

  // Runs the program from its start with these steps.
  static Outcome Run(const std::vector<Step>& steps, const VirtualHost::Options& options = {}) {
    ScopedVirtualHost host(options);
    for (const Step& s : steps) {
      if (s.wait > 0) host.host().ScheduleWait(s.wait);
      for (const std::string& k : s.keys) host.host().ScheduleKey(k);
      if (s.close) host.host().ScheduleClose();
    }
    RunLog watching(host.host());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();  // the virtual host's lines for the operator
    const int status = RunProgram();
    ::testing::internal::GetCapturedStderr();
    return {status, ::testing::internal::GetCapturedStdout(), host.host().ScriptDone(),
            watching.log, host.host().OperatorLines()};
  }

  ScopedRunDirectory directory_;
};

// ---------------------------------------------------------------------------------------------
// The continue answer.

TEST_F(MainSequenceTest, TheContinueAnswerSteersTheNextScreens) {
  struct Case {
    const char* what;
    std::vector<Step> after;  // from the first continue prompt on
    int forms;
    int instructions;
    int prompts;
    std::string name;
  };
  const Case cases[] = {
      {"1: the next test at once, no form and no instructions",
       {{0, {"Y", "N", kEsc, "y", "N"}}},
       1,
       1,
       2,
       "LI"},
      {"2: the form and the instructions, then the test",
       {{0, Keys{"Y", "Y"} + Line("wang") + Line("2") + Keys{"\r"}},
        {3, Line("1970-1-1") + Line("") + Keys{"y"}},
        {90, {kEsc, "y", "N"}}},
       2,
       2,
       2,
       "WANG"},
      {"0: the farewell", {{0, {"N"}}}, 1, 1, 1, "LI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedRunDirectory fresh;
    fresh.CopyAll(directory_.path());  // the run-time data of the fixture's directory
    std::vector<Step> steps = UpToTheFirstPrompt("li");
    steps.insert(steps.end(), c.after.begin(), c.after.end());

    const Outcome outcome = Run(steps);

    EXPECT_EQ(outcome.status, 0);  // the farewell ended the run
    EXPECT_TRUE(outcome.scriptDone);
    EXPECT_EQ(outcome.stdoutText, "");  // a cleared text screen
    EXPECT_EQ(outcome.log.Visits(Screen::Form), c.forms);
    EXPECT_EQ(outcome.log.Pauses(kPause2Ticks), c.instructions);
    EXPECT_EQ(outcome.log.Visits(Screen::ContinuePrompt), c.prompts);
    EXPECT_EQ(participant.name, c.name);
    EXPECT_TRUE(std::filesystem::exists("peklar.b10"));  // the farewell saved the list
  }
}

// ---------------------------------------------------------------------------------------------
// Failures.

// The general error page as the text screen shows it at the end of the run.
std::vector<std::string> ErrorPageLines(int number) {
  std::vector<std::string> lines(4, "");
  lines.push_back("             There are something wrong with your program!");
  lines.push_back("");
  lines.push_back("             Please read the file PEKLAR.DOC carefully.");
  lines.push_back("");
  lines.push_back("             Of course, you can write to me with the following address,");
  lines.push_back("             and tell me the Error level, I will give you a help.");
  lines.push_back("");
  for (std::string_view contact : kContactLines) lines.emplace_back(contact);
  lines.push_back("");
  lines.push_back("             Error level is " + std::to_string(number) + " ");
  return lines;
}

TEST_F(MainSequenceTest, WithoutGraphicsTheRunEndsOnTheErrorPageWithLevelFive) {
  VirtualHost::Options options;
  options.graphics = false;
  const Outcome outcome = Run({{0, {" "}}}, options);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(Lines(outcome.stdoutText), ErrorPageLines(5));
  EXPECT_EQ(outcome.stdoutText.find("Adapter"), std::string::npos);
  EXPECT_EQ(CurrentDisplay().mode, DisplayMode::Text);
  EXPECT_FALSE(std::filesystem::exists("peklar.b10"));
}

TEST_F(MainSequenceTest, ContactLinesBeginWithThirteenBlanksAndFitTheRow) {
  for (std::string_view line : kContactLines) {
    EXPECT_EQ(line.substr(0, 13), std::string(13, ' '));
    EXPECT_NE(line[13], ' ');
    EXPECT_LE(line.size(), 80u);
  }
}

// System calls that fail the way a full or broken disk, or a write-protected glyph store, would.
ssize_t NoSpaceWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t NoSpacePwrite(int, const void*, size_t, off_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t BrokenPwrite(int, const void*, size_t, off_t) {
  errno = EIO;
  return -1;
}
// The glyph index cannot be opened for writing, as for a read-only file (root would be let in).
int ReadOnlyIndexOpen(const char* path, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) != O_RDONLY && std::strstr(path, "HZIDX.LIB") != nullptr) {
    errno = EACCES;
    return -1;
  }
  return RealSystemCalls().open(path, flags, mode);
}

FileSystemCalls DiskFull() {
  FileSystemCalls calls = RealSystemCalls();
  calls.write = NoSpaceWrite;
  calls.pwrite = NoSpacePwrite;
  return calls;
}

TEST_F(MainSequenceTest, AGlyphStoreThatCannotBeWrittenDuringTheTitleEndsTheRun) {
  struct Case {
    const char* what;
    FileSystemCalls calls;
    int number;
  };
  FileSystemCalls readOnly = RealSystemCalls();
  readOnly.open = ReadOnlyIndexOpen;
  FileSystemCalls broken = RealSystemCalls();
  broken.pwrite = BrokenPwrite;
  const Case cases[] = {
      {"a read-only index of zero length", readOnly, 70},
      {"a full disk", DiskFull(), 61},
      {"a device error", broken, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty index makes the store write a new one as soon as the title paints.
    std::filesystem::resize_file("HZIDX.LIB", 0);
    std::optional<ScopedSystemCalls> failing;
    failing.emplace(c.calls);
    const Outcome outcome = Run(UpToTheFirstPrompt("li"));
    failing.reset();

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(Lines(outcome.stdoutText), ErrorPageLines(c.number));
    // The run ended inside the title: no key of the script was read, no form was shown.
    EXPECT_FALSE(outcome.scriptDone);
    EXPECT_EQ(outcome.log.Visits(Screen::Form), 0);
    EXPECT_TRUE(outcome.log.pauseTicks.empty());
    std::filesystem::copy_file(std::filesystem::path(PEKLAR_DATA_DIR) / "HZSML.LIB", "HZSML.LIB",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// A name with a code the store has no glyph for (0xAA 0xA1 lies in an unused row of GB2312) makes
// the form's painting append a record to the store. On a full disk that write fails; after the
// top-ten list has been loaded the failure is skipped and the run goes on to the farewell.
TEST_F(MainSequenceTest, TheSameFailureDuringTheFormIsSkipped) {
  const std::string unknown = "\xAA\xA1";
  const auto bitmapsBefore = std::filesystem::file_size("HZSML.LIB");
  std::vector<Step> steps = UpToTheFirstPrompt(unknown);
  steps.push_back({0, {"N"}});
  {
    const ScopedSystemCalls failing(DiskFull());
    const Outcome outcome = Run(steps);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.scriptDone);
    EXPECT_EQ(outcome.log.Visits(Screen::Form), 1);
    EXPECT_EQ(outcome.log.Pauses(kPause2Ticks), 1);  // the instructions
  }
  EXPECT_EQ(participant.name, unknown);  // the form went on to its end
  // The write really failed: the store has no new record. (The save of the list failed too.)
  EXPECT_EQ(std::filesystem::file_size("HZSML.LIB"), bitmapsBefore);
  EXPECT_FALSE(std::filesystem::exists("peklar.b10"));

  // Without the failure the same run appends the record and saves the list.
  const Outcome outcome = Run(steps);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(std::filesystem::file_size("HZSML.LIB"), bitmapsBefore + 32);
  EXPECT_TRUE(std::filesystem::exists("peklar.b10"));
}

// ---------------------------------------------------------------------------------------------
// A closed window or a signal.

// Ends the run as the real host does when the window is closed or a signal arrives: at the
// first wait for input on the screen it waits for (any screen: the title's first pause).
class Interrupting : public testing::ForwardingHost {
 public:
  Interrupting(VirtualHost& inner, std::optional<Screen> on) : ForwardingHost(inner), on_(on) {}
  void WaitForInput(double until, Wait reason) override {
    if (!on_ || Classify(CurrentDisplay()) == *on_) throw EndOfRun{1, true};
    inner_.WaitForInput(until, reason);
  }

 private:
  std::optional<Screen> on_;
};

// A list in a form the program does not write (LF line ends, two rows): a save would rewrite it.
constexpr const char* kOwnList = "\"ZHANG\",12,\"1995-03-01\"\n\"LI\",9,\"1995-04-02\"\n";

std::string FileText(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MainSequenceTest, AnInterruptionBeforeTheListIsLoadedLeavesTheListFileAlone) {
  { std::ofstream(kTopTenFileName, std::ios::binary) << kOwnList; }
  ScopedVirtualHost host;
  host.host().ScheduleKey(" ");
  int status = -1;
  {
    Interrupting interrupting(host.host(), std::nullopt);  // during the title
    ::testing::internal::CaptureStdout();
    status = RunProgram();
    ::testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(status, 0);  // ended as the farewell would, without showing it
  EXPECT_FALSE(topTenLoaded);
  EXPECT_EQ(FileText(kTopTenFileName), kOwnList);
}

TEST_F(MainSequenceTest, AnInterruptionAfterTheListIsLoadedSavesIt) {
  { std::ofstream(kTopTenFileName, std::ios::binary) << kOwnList; }
  ScopedVirtualHost host;
  host.host().ScheduleKey(" ");
  host.host().ScheduleWait(90);  // the introduction and the list run by themselves
  int status = -1;
  {
    Interrupting interrupting(host.host(), Screen::Form);
    ::testing::internal::CaptureStdout();
    status = RunProgram();
    ::testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(topTenLoaded);
  // Saved in the program's own form: ten rows, CR LF, the two rows first.
  const std::string saved = FileText(kTopTenFileName);
  EXPECT_EQ(saved.rfind("\"ZHANG\",12,\"1995-03-01\"\r\n\"LI\",9,\"1995-04-02\"\r\n", 0), 0u)
      << saved;
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 10);
}

// ---------------------------------------------------------------------------------------------
// Every test in the results record.

// The results record's rows after its header, each as its fields by column name (the rows here
// hold no quoted field).
std::vector<std::map<std::string, std::string>> RecordRows() {
  std::vector<std::map<std::string, std::string>> rows;
  std::ifstream in(kResultsRecordFileName, std::ios::binary);
  const std::vector<std::string> columns = ResultsRecordColumns();
  std::string line;
  for (bool header = true; std::getline(in, line); header = false) {
    if (header) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::map<std::string, std::string> row;
    std::size_t at = 0;
    for (const std::string& column : columns) {
      const std::size_t comma = std::min(line.find(',', at), line.size());
      row[column] = line.substr(at, comma - at);
      at = comma + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// The answers to the first `positions` items, option 1, 2, ... 6, 1, ... in turn, each once its
// item asks for it (the answer flushes the keys pressed before; the run has no figure files, so
// every item shows no picture and no answer can be right). The first comes after the age, the
// instructions and the test screen.
std::vector<Step> Answers(int positions) {
  std::vector<Step> steps;
  for (int p = 1; p <= positions; ++p) {
    steps.push_back({p == 1 ? 90.0 : 3.0, {std::to_string((p - 1) % 6 + 1), " "}});
  }
  return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The fields of a row of a test not completed after `answered` positions: the answers so far,
// nothing after them, no score.
void ExpectUnfinishedRow(const std::map<std::string, std::string>& row, const char* status,
                         int answered) {
  EXPECT_EQ(row.at("status"), status);
  EXPECT_EQ(row.at("positions answered"), std::to_string(answered));
  EXPECT_EQ(row.at("name"), "LI");
  EXPECT_EQ(row.at("number correct"), "0");
  for (const char* score : {"raw score", "percentile", "iq", "band"}) {
    EXPECT_EQ(row.at(score), "") << score;
  }
  EXPECT_EQ(row.at("norms file"), "PERCENT.DAT");
  for (int n = 1; n <= kItemsPerTest; ++n) {
    const std::string position = "position " + std::to_string(n) + " ";
    if (n <= answered) {
      EXPECT_EQ(row.at(position + "chosen option"), std::to_string((n - 1) % 6 + 1));
      EXPECT_EQ(row.at(position + "correct option"), "0");  // no figure file
      EXPECT_EQ(row.at(position + "right"), "0");
      EXPECT_NE(row.at(position + "item"), "");
    } else {
      for (const char* column : {"item", "correct option", "chosen option", "right", "seconds"}) {
        EXPECT_EQ(row.at(position + column), "") << position << column;
      }
    }
  }
}

// A list file saved by the run, and whether it names the participant LI.
bool ListNamesLi() {
  const std::string list = FileText("peklar.b10");
  return list.find("\"LI\"") != std::string::npos;
}

TEST_F(MainSequenceTest, AnAbandonedTestLeavesItsRowAndStaysOutOfTheList) {
  struct Case {
    const char* what;
    int answered;  // before Esc, then y
  };
  const Case cases[] = {
      {"quit at the first item: the participant came, so the test has its row", 0},
      {"quit at the fourth item", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedRunDirectory fresh;
    fresh.CopyAll(directory_.path());
    std::vector<Step> steps = UpToTheTest("li") + Answers(c.answered);
    steps.push_back({c.answered == 0 ? 90.0 : 3.0, {kEsc, "y"}});
    steps.push_back({0, {"N"}});  // the continue prompt: the farewell

    const Outcome outcome = Run(steps);

    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.scriptDone);
    const auto rows = RecordRows();
    ASSERT_EQ(rows.size(), 1u);
    ExpectUnfinishedRow(rows[0], "abandoned", c.answered);
    // The list was saved at the farewell, and the test is not in it.
    ASSERT_TRUE(std::filesystem::exists("peklar.b10"));
    EXPECT_FALSE(ListNamesLi());
  }
}

TEST_F(MainSequenceTest, ATestInterruptedByAClosedWindowLeavesItsRowBeforeTheListIsSaved) {
  std::vector<Step> steps = UpToTheTest("li") + Answers(2);
  steps.push_back({0.5, {}, true});  // closed during the second answer's feedback

  const Outcome outcome = Run(steps);

  EXPECT_EQ(outcome.status, 0);  // ended as the farewell would, without showing it
  EXPECT_TRUE(outcome.scriptDone);
  const auto rows = RecordRows();
  ASSERT_EQ(rows.size(), 1u);
  ExpectUnfinishedRow(rows[0], "interrupted", 2);
  ASSERT_TRUE(std::filesystem::exists("peklar.b10"));
  EXPECT_FALSE(ListNamesLi());
}

// The window closed at the moment a completed test's row is to be written (its result ranked
// in already): the run's end writes that row, with its score.
int lockCalls = 0;
int LockThenCloseTheWindow(int fd, struct flock* request) {
  // The first lock is the start-up check's, the second the completed test's row.
  if (++lockCalls == 2) throw EndOfRun{0, true};
  return RealSystemCalls().lock(fd, request);
}

TEST_F(MainSequenceTest, ACompletedTestWhoseRowWasNotYetWrittenHasItWrittenAsTheRunEnds) {
  const std::vector<Step> steps = UpToTheTest("li") + Answers(kItemsPerTest);
  FileSystemCalls calls = RealSystemCalls();
  calls.lock = LockThenCloseTheWindow;
  lockCalls = 0;
  Outcome outcome{};
  {
    const ScopedSystemCalls seam(calls);
    outcome = Run(steps);
  }

  EXPECT_EQ(outcome.status, 0);
  EXPECT_GE(lockCalls, 3);  // the row was written after the interruption
  const auto rows = RecordRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("status"), "completed");
  EXPECT_EQ(rows[0].at("positions answered"), "15");
  EXPECT_EQ(rows[0].at("raw score"), "0");
  EXPECT_NE(rows[0].at("percentile"), "");
}

// Another program holds the run directory's lock for the whole session (a station stopped with
// Ctrl-Z while it saved): every wait for it ends after five seconds, the session goes on to the
// farewell, and the operator is told before the title and at each wait.
TEST_F(MainSequenceTest, ASessionEndsWhileAnotherProgramHoldsTheLockAndTheOperatorIsTold) {
  std::vector<Step> steps = UpToTheFirstPrompt("li");
  steps.push_back({0, {"N"}});
  testing::LockHolder holder;
  ASSERT_TRUE(holder.holding());

  const Outcome outcome = Run(steps);

  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(outcome.scriptDone);
  EXPECT_EQ(outcome.log.Visits(Screen::ContinuePrompt), 1);
  // Nothing that needed the lock was written: neither the abandoned test's row nor the list.
  EXPECT_FALSE(std::filesystem::exists(kResultsRecordFileName));
  EXPECT_FALSE(std::filesystem::exists("peklar.b10"));
  // Told: the check before the title, then each of the three waits (the check's, the row's, the
  // list's) as it lasted a second and as it was given up.
  // W for a wait told, G for one given up, c and C for the check's lines in Chinese and English
  std::string told;
  for (const std::string& line : outcome.operatorLines) {
    if (line.rfind("another program holds the lock peklar.lck", 0) == 0) {
      told += 'W';
    } else if (line.rfind("gave up waiting for the lock peklar.lck", 0) == 0) {
      told += 'G';
    } else if (line.find("无法取得它的锁文件 peklar.lck（另一个程序占着它") != std::string::npos) {
      told += 'c';
    } else if (line.find("its lock file peklar.lck cannot be taken (another program holds it") !=
               std::string::npos) {
      told += 'C';
    } else {
      ADD_FAILURE() << "told: " << line;
    }
  }
  EXPECT_EQ(told, "WGcCWGWG");

  // Once the other program lets go, the same session writes both.
  holder.LetGo();
  const Outcome after = Run(steps);
  EXPECT_EQ(after.status, 0);
  EXPECT_TRUE(after.operatorLines.empty());
  EXPECT_EQ(RecordRows().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists("peklar.b10"));
}

}  // namespace
}  // namespace peklar
