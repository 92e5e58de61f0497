// The main sequence's steps around the screens after a completed test and at the end of a run:
// the result ranked into the list and recorded after the results screen is painted and before
// its hold, and the list saved before the farewell shows anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "administration/TestState.h"
#include "app/MainSequence.h"
#include "app/OperatorSettings.h"
#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/FileSystemCalls.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/EducationNames.h"
#include "registration/Participant.h"
#include "scoring/ResultsRecord.h"
#include "text/TextTestSupport.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

using testing::CopyProgramGlyphStore;
using testing::ScopedRunDirectory;

std::optional<std::string> FileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The list file under whatever letter case it was saved, with its name.
std::optional<std::string> ListFile() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("peklar.b10", 0) == 0 || name.rfind("PEKLAR.B10", 0) == 0) {
      return name + ":" + FileText(name).value_or("");
    }
  }
  return std::nullopt;
}

// Forwards to a virtual host and watches what the list and the directory hold: at every drawing
// operation before the first pause, and at that pause (with the screen as it was then).
class OrderProbe : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  struct Moment {
    TopTenRow first;                    // row 1 of the list
    std::optional<std::string> record;  // RESULTS.CSV
    std::optional<std::string> list;    // the list file
  };
  std::vector<Moment> drawing;  // before the first pause
  std::optional<Moment> atPause;
  std::optional<DisplayState> held;
  int pauses = 0;

  void Spend(double seconds) override {
    if (pauses == 0) drawing.push_back(Snapshot());
    inner_.Spend(seconds);
  }
  void WaitForInput(double until, Wait reason) override {
    if (reason == Wait::Pause && pauses++ == 0) {
      atPause = Snapshot();
      held = CurrentDisplay();
    }
    inner_.WaitForInput(until, reason);
  }

 private:
  static Moment Snapshot() {
    return {topTenTable.Row(1), FileText(kResultsRecordFileName), ListFile()};
  }
};

// A fresh directory with the program's glyph store and norms; the graphics mode open, the list
// empty and the test of the participant completed with 7 correct.
class ResultsAndFarewellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.Copy(PEKLAR_DATA_DIR, {"HZIDX.LIB", "HZSML.LIB", "PERCENT.DAT"});
    OpenGraphicsMode();
    SetPixelCoordinates();
    SetFailureMode(FailureMode::SkipFailures);  // as after LoadTopTen
    FillEducationNames();
    participant = {"LI MING", "1970-03-09", 26, 2, 8, 26.19f, Sex::Male, 5};
    topTenTable = TopTenTable{};
    test_.correctCount = 7;
    for (int p = 1; p <= kItemsPerTest; ++p) {
      test_.items[static_cast<std::size_t>(p)] = {static_cast<std::int16_t>(4 * p - 2), 1,
                                                  static_cast<std::int16_t>(p <= 7 ? 1 : 2), 2.5};
    }
  }
  void TearDown() override {
    SetFailureMode(FailureMode::AdapterPage);
    participant = {};
    topTenTable = TopTenTable{};
  }

  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
  TestOutcome test_;
};

// The screen is painted with the list and the record untouched; when its fifteen seconds begin,
// the result is in the list and its row on the disk. Without norms the same, with the figures
// left out of the row.
TEST_F(ResultsAndFarewellTest, TheResultIsRankedAndRecordedAfterTheScreenAndBeforeTheHold) {
  for (const bool norms : {true, false}) {
    SCOPED_TRACE(norms ? "with norms" : "without a norms file");
    if (!norms) std::filesystem::remove("PERCENT.DAT");
    std::filesystem::remove(kResultsRecordFileName);
    topTenTable = TopTenTable{};
    OrderProbe probe(host_.host());
    ResultsOfCompletedTest(participant, test_, OperatorSettings{});

    ASSERT_FALSE(probe.drawing.empty());
    for (const OrderProbe::Moment& m : probe.drawing) {
      ASSERT_EQ(m.first.name, "");
      ASSERT_FALSE(m.record.has_value());
    }
    ASSERT_TRUE(probe.atPause.has_value());
    EXPECT_EQ(probe.atPause->first.name, "LI MING");
    EXPECT_EQ(probe.atPause->first.count, 7);
    EXPECT_EQ(probe.atPause->first.date, "1996-05-17");
    ASSERT_TRUE(probe.atPause->record.has_value());
    const std::string& record = *probe.atPause->record;
    ASSERT_EQ(record.rfind(ResultsRecordStart(), 0), 0u);
    const std::string row = record.substr(ResultsRecordStart().size());
    EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1);
    EXPECT_NE(row.find(norms ? ",LI MING,男,大学,1970-03-09,26,2,8,26.19,7,28,"
                             : ",LI MING,男,大学,1970-03-09,26,2,8,26.19,7,28,,,,,,0,"),
              std::string::npos)
        << row;
    EXPECT_FALSE(probe.atPause->list.has_value());  // the list is saved only when leaving
    EXPECT_EQ(probe.held->palette[0], 4);           // the results screen's red
    EXPECT_EQ(FileText(kResultsRecordFileName), record);
    EXPECT_EQ(probe.pauses, 1);
  }
}

// The operator's examiner and site reach the record's row; with the score kept from the screen
// the test is ranked and recorded, its figures in the row, as with it shown.
TEST_F(ResultsAndFarewellTest, TheSettingsReachTheRecordAndAWithheldScoreIsStillKept) {
  struct Case {
    const char* what;
    OperatorSettings settings;
    const char* fields;  // from the examiner to the raw score
  };
  const Case cases[] = {
      {"no settings", {}, ",,LI MING,男,大学,1970-03-09,26,2,8,26.19,7,28,"},
      {"examiner and site, the score shown",
       {"张老师", "初二(3)班, 北京", true},
       ",张老师,\"初二(3)班, 北京\",LI MING,男,大学,1970-03-09,26,2,8,26.19,7,28,"},
      {"the score withheld",
       {"=Ms Wang", "Room 3", false},
       ",'=Ms Wang,Room 3,LI MING,男,大学,1970-03-09,26,2,8,26.19,7,28,"},
  };
  std::optional<std::string> scoredFigures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kResultsRecordFileName);
    topTenTable = TopTenTable{};
    OrderProbe probe(host_.host());
    ResultsOfCompletedTest(participant, test_, c.settings);
    const std::string record = FileText(kResultsRecordFileName).value_or("");
    const std::size_t at = record.find(c.fields);
    ASSERT_NE(at, std::string::npos) << record;
    // Percentile, IQ and band follow the raw score, the same whether shown or not.
    const std::string figures = record.substr(at + std::string(c.fields).size(), 12);
    EXPECT_NE(figures.substr(0, 2), ",,") << figures;
    if (!scoredFigures) scoredFigures = figures;
    EXPECT_EQ(figures, *scoredFigures);
    EXPECT_EQ(topTenTable.Row(1).name, "LI MING");
    EXPECT_EQ(topTenTable.Row(1).count, 7);
    ASSERT_TRUE(probe.held.has_value());
    // The count's line (row 10) is painted only with the score shown.
    bool countPainted = false;
    for (int y = 124; y <= 139; ++y) {
      for (int x = 180; x <= 460; ++x) {
        countPainted |= probe.held->pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != 0;
      }
    }
    EXPECT_EQ(countPainted, c.settings.showScores);
  }
}

ssize_t FailingWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

// A record that cannot be written leaves the screen, the hold, the closing and the list as they
// would have been, and the record as it was.
TEST_F(ResultsAndFarewellTest, ARecordThatCannotBeWrittenChangesNothingElse) {
  std::optional<DisplayState> written;
  {
    OrderProbe probe(host_.host());
    ResultsOfCompletedTest(participant, test_, OperatorSettings{});
    written = probe.held;
  }
  const std::optional<std::string> before = FileText(kResultsRecordFileName);
  ASSERT_TRUE(before.has_value());

  topTenTable = TopTenTable{};
  FileSystemCalls calls = RealSystemCalls();
  calls.write = FailingWrite;
  const ScopedSystemCalls seam(calls);
  OrderProbe probe(host_.host());
  ResultsOfCompletedTest(participant, test_, OperatorSettings{});
  ASSERT_TRUE(probe.held.has_value());
  EXPECT_EQ(probe.held->pixels, written->pixels);
  EXPECT_TRUE(std::all_of(CurrentDisplay().pixels.begin(), CurrentDisplay().pixels.end(),
                          [](std::uint8_t p) { return p == 11; }));  // closed in light cyan
  EXPECT_EQ(topTenTable.Row(1).name, "LI MING");
  EXPECT_EQ(FileText(kResultsRecordFileName), before);
}

ssize_t FullDiskWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t FullDiskPwrite(int, const void*, size_t, off_t) {
  errno = ENOSPC;
  return -1;
}

// Leaving: the list file is complete before the farewell's first drawing operation, or, when the
// medium cannot take it, nothing at all is written, then or later; the farewell is the same.
TEST_F(ResultsAndFarewellTest, TheListIsSavedBeforeTheFarewellShowsAnything) {
  struct Case {
    const char* what;
    MediumState medium;
    bool diskFull;  // every write fails with ENOSPC
    bool saved;
  };
  const Case cases[] = {
      {"a writable medium", {true, 1000000}, false, true},
      {"a read-only medium", {false, 1000000}, false, false},
      {"a medium with fewer than three free units", {true, 2}, false, false},
      {"a disk that turns out full while the list is written", {true, 1000000}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("peklar.b10");
    VirtualHost::Options options;
    options.medium = c.medium;
    ScopedVirtualHost host(options);
    OpenGraphicsMode();
    SetPixelCoordinates();
    LoadTopTen();
    InsertResult(participant, 12);
    OrderProbe probe(host.host());
    std::optional<ScopedSystemCalls> fullDisk;
    if (c.diskFull) {
      FileSystemCalls calls = RealSystemCalls();
      calls.write = FullDiskWrite;
      calls.pwrite = FullDiskPwrite;
      fullDisk.emplace(calls);
    }
    SaveListAndSayFarewell();
    fullDisk.reset();

    ASSERT_FALSE(probe.drawing.empty());
    const std::optional<std::string>& list = probe.drawing.front().list;
    if (c.saved) {
      ASSERT_TRUE(list.has_value());
      EXPECT_EQ(list->rfind("peklar.b10:\"LI MING\",12,\"1996-05-17\"\r\n", 0), 0u) << *list;
      EXPECT_EQ(ListFile(), list);
    } else {
      EXPECT_FALSE(list.has_value());
      EXPECT_FALSE(ListFile().has_value());
    }
    EXPECT_EQ(probe.pauses, 2);  // the page and the goodbye, whatever the save did
    EXPECT_EQ(probe.held->palette[0], 1);
    EXPECT_EQ(CurrentDisplay().mode, DisplayMode::Text);
  }
}

}  // namespace
}  // namespace peklar
