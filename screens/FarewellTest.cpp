// The farewell: the list saved before anything is shown (or, when the medium refuses, nothing
// written at all), the page, the wipe to colour 9 and the end of the run in text mode.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/FileSystemCalls.h"
#include "platform/Gb2312.h"
#include "platform/Sound.h"
#include "platform/TextScreenDump.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "screens/Farewell.h"
#include "text/TextTestSupport.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

using testing::CopyProgramGlyphStore;
using testing::ScopedRunDirectory;

std::optional<std::string> ListFile() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("peklar.b10", 0) == 0 || name.rfind("PEKLAR.B10", 0) == 0) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      return name + ":" + text.str();
    }
  }
  return std::nullopt;
}

bool AllPixels(const DisplayState& d, int attribute) {
  for (std::uint8_t p : d.pixels) {
    if (p != attribute) return false;
  }
  return true;
}

// Forwards to a virtual host and watches the farewell: what the directory holds as the first
// drawing operation is made, every pause with the screen as it began, and the moment the whole
// screen first shows colour 9 after the first pause.
class FarewellProbe : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  bool drawn = false;
  std::optional<std::string> listAtFirstDrawing;
  struct PauseRecord {
    double start, end;
    int ticks;
    DisplayState display;
  };
  std::vector<PauseRecord> pauses;
  double wipedAt = -1;

  void Spend(double seconds) override {
    if (!drawn) {
      drawn = true;
      listAtFirstDrawing = ListFile();
    }
    inner_.Spend(seconds);
    if (pauses.size() == 1 && wipedAt < 0 && AllPixels(CurrentDisplay(), 9)) {
      wipedAt = inner_.Elapsed();
    }
  }
  void WaitForInput(double until, Wait reason) override {
    if (reason == Wait::Pause) {
      const int ticks = static_cast<int>(std::lround((until - inner_.Now()) / kClockTickSeconds));
      pauses.push_back({inner_.Elapsed(), 0, ticks, CurrentDisplay()});
    }
    inner_.WaitForInput(until, reason);
    if (reason == Wait::Pause) pauses.back().end = inner_.Elapsed();
  }
};

ssize_t FullDiskWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

struct SaveCase {
  const char* what;
  MediumState medium;
  bool diskFull;  // every write fails with ENOSPC
  bool saved;
};

const SaveCase kSaveCases[] = {
    {"a writable medium", {true, 1000000}, false, true},
    {"a read-only medium", {false, 1000000}, false, false},
    {"a medium with fewer than three free units", {true, 2}, false, false},
    {"a disk that turns out full while the list is written", {true, 1000000}, true, false},
};

// The farewell in a fresh directory with the program's glyph store, after the list has been
// loaded (no file yet, so the default rows) and one result of 12 ranked in on 1996-05-17.
class FarewellTest : public ::testing::Test {
 protected:
  void SetUp() override { CopyProgramGlyphStore(directory_); }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  ScopedRunDirectory directory_;
};

TEST_F(FarewellTest, SavesTheListBeforeAnythingIsShownThenWipesAndEndsInTextMode) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("peklar.b10");
    VirtualHost::Options options;
    options.medium = c.medium;
    ScopedVirtualHost host(options);
    OpenGraphicsMode();
    SetPixelCoordinates();
    LoadTopTen();
    Participant who;
    who.name = "LI MING";
    InsertResult(who, 12);
    FarewellProbe probe(host.host());
    std::optional<ScopedSystemCalls> fullDisk;
    if (c.diskFull) {
      FileSystemCalls calls = RealSystemCalls();
      calls.write = FullDiskWrite;
      calls.pwrite = [](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
      };
      fullDisk.emplace(calls);
    }

    int status = -1;
    try {
      ShowFarewell();
    } catch (const EndOfRun& end) {
      status = end.exitStatus;
      EXPECT_FALSE(end.interrupted);
    }
    fullDisk.reset();
    EXPECT_EQ(status, 0);

    // The save comes first: the file is complete before the first drawing operation, or, when
    // it cannot be saved, nothing at all is written, then or later.
    if (c.saved) {
      ASSERT_TRUE(probe.listAtFirstDrawing.has_value());
      EXPECT_EQ(probe.listAtFirstDrawing->rfind("peklar.b10:\"LI MING\",12,\"1996-05-17\"\r\n", 0),
                0u)
          << *probe.listAtFirstDrawing;
      EXPECT_EQ(ListFile(), probe.listAtFirstDrawing);
    } else {
      EXPECT_FALSE(probe.listAtFirstDrawing.has_value());
      EXPECT_FALSE(ListFile().has_value());
    }

    // The page holds ten seconds, the goodbye five; a failed save changes none of it.
    ASSERT_EQ(probe.pauses.size(), 2u);
    EXPECT_EQ(probe.pauses[0].ticks, 182);
    EXPECT_EQ(probe.pauses[1].ticks, 91);
    const DisplayState& page = probe.pauses[0].display;
    EXPECT_EQ(page.palette[0], 1);
    for (int i = 0; i <= 7; ++i) {
      EXPECT_EQ(page.pixels[i * kScreenWidth + i], 9);
      EXPECT_EQ(page.pixels[(349 - i) * kScreenWidth + 639 - i], 9);
    }

    // The wipe turns every pixel to colour 9 and takes about two seconds.
    ASSERT_GE(probe.wipedAt, 0) << "the wipe never covered the whole screen";
    const double wipe = probe.wipedAt - probe.pauses[0].end;
    RecordProperty("wipe_seconds", std::to_string(wipe));
    EXPECT_GT(wipe, 1.5);
    EXPECT_LT(wipe, 2.5);
    // The goodbye is painted over the wiped screen in colour 15.
    const DisplayState& goodbye = probe.pauses[1].display;
    int white = 0;
    for (std::uint8_t p : goodbye.pixels) {
      ASSERT_TRUE(p == 9 || p == 15);
      white += p == 15 ? 1 : 0;
    }
    EXPECT_GT(white, 0);

    // The run ends in text mode with nothing on the text screen.
    EXPECT_EQ(CurrentDisplay().mode, DisplayMode::Text);
    EXPECT_EQ(TextScreenDump(CurrentDisplay()), "");
  }
}

}  // namespace
}  // namespace peklar
