// The farewell: the page, the wipe to colour 9 and the last words, ending in text mode. (The
// save of the list before it is the main sequence's: app/ResultsAndFarewellTest.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Sound.h"
#include "platform/TextScreenDump.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "screens/Farewell.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::CopyProgramGlyphStore;
using testing::ScopedRunDirectory;

bool AllPixels(const DisplayState& d, int attribute) {
  for (std::uint8_t p : d.pixels) {
    if (p != attribute) return false;
  }
  return true;
}

// Forwards to a virtual host and watches the farewell: every pause with the screen as it began,
// and the moment the whole screen first shows colour 9 after the first pause.
class FarewellProbe : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  struct PauseRecord {
    double start, end;
    int ticks;
    DisplayState display;
  };
  std::vector<PauseRecord> pauses;
  double wipedAt = -1;

  void Spend(double seconds) override {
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

// The farewell in a fresh directory with the program's glyph store.
class FarewellTest : public ::testing::Test {
 protected:
  void SetUp() override { CopyProgramGlyphStore(directory_); }

  ScopedRunDirectory directory_;
};

TEST_F(FarewellTest, ShowsThePageWipesItAndEndsInTextMode) {
  ScopedVirtualHost host;
  OpenGraphicsMode();
  SetPixelCoordinates();
  FarewellProbe probe(host.host());
  ShowFarewell();

  // The page holds ten seconds, the goodbye five.
  ASSERT_EQ(probe.pauses.size(), 2u);
  EXPECT_EQ(probe.pauses[0].ticks, 182);
  EXPECT_EQ(probe.pauses[1].ticks, 91);
  const DisplayState& page = probe.pauses[0].display;
  EXPECT_EQ(page.palette[0], 1);
  for (std::size_t i = 0; i <= 7; ++i) {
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

}  // namespace
}  // namespace peklar
