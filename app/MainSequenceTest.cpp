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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ErrorPages.h"
#include "platform/Display.h"
#include "platform/FileSystemCalls.h"
#include "platform/Sound.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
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
};

// From the title to the first test quit at its first item.
std::vector<Step> UpToTheFirstPrompt(const std::string& name) {
  return {
      {0, {" "}},  // ends the title show at its next one-second pause
      // The introduction and the top-ten list run by themselves; then the form.
      {90, Line(name) + Line("1") + Keys{"4"}},
      {3, Line("1967-12-23") + Line("") + Keys{"y"}},
      // The age, the instructions and the test screen; quit at the first item.
      {90, {kEsc, "y"}},
  };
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
  };

  // Runs the program from its start with these steps.
  static Outcome Run(const std::vector<Step>& steps, const VirtualHost::Options& options = {}) {
    ScopedVirtualHost host(options);
    for (const Step& s : steps) {
      if (s.wait > 0) host.host().ScheduleWait(s.wait);
      for (const std::string& k : s.keys) host.host().ScheduleKey(k);
    }
    RunLog watching(host.host());
    ::testing::internal::CaptureStdout();
    const int status = RunProgram();
    return {status, ::testing::internal::GetCapturedStdout(), host.host().ScriptDone(),
            watching.log};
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

}  // namespace
}  // namespace peklar
