// The title show: its repetitions and how a key ends them, the two slides, the white frame and
// the music it queues.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/Numbers.h"
#include "platform/Pacing.h"
#include "platform/Sound.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "screens/Title.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::CopyProgramGlyphStore;
using testing::ScopedRunDirectory;

// The two blocks the show slides: the name (201 x 69) and the second line (421 x 91).
constexpr int kNameWidth = 201, kNameHeight = 69;
constexpr int kLineWidth = 421, kLineHeight = 91;

struct Corner {
  int x, y;
  friend bool operator==(const Corner&, const Corner&) = default;
};

// Forwards to a virtual host and watches the show: the pauses (one per repetition, at its end),
// the screen after every save or put of a block of either size, the screen as the first note is
// queued, and keys pressed at chosen moments.
class TitleProbe : public testing::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  struct PauseRecord {
    double start, end;
  };
  std::vector<PauseRecord> pauses;
  std::vector<DisplayState> nameBlocks;  // the save, then every put
  std::vector<DisplayState> lineBlocks;
  std::vector<DisplayState> atFirstNote;

  // Keys: after this many drawing operations, at this call of WaitForSound, or part of the way
  // into this pause (all counted from 1; 0 for none). A pause's keys are pressed one after the
  // other at the same moment; "" is a shift key.
  int keyAfterDrawing = 0;
  int keyAtSoundWait = 0;
  struct PausePress {
    int pause;
    double after;
    std::string key;
  };
  std::vector<PausePress> pausePresses;

  void Spend(double seconds) override {
    inner_.Spend(seconds);
    if (keyAfterDrawing > 0 && ++drawings_ == keyAfterDrawing) PushKey("k");
    // A save or put costs one operation and its pixels (platform/Pacing.h); no other drawing of
    // the show touches that many pixels at once.
    if (std::abs(seconds - DrawingCostSeconds(1, kNameWidth * kNameHeight)) < 1e-12) {
      nameBlocks.push_back(CurrentDisplay());
    } else if (std::abs(seconds - DrawingCostSeconds(1, kLineWidth * kLineHeight)) < 1e-12) {
      lineBlocks.push_back(CurrentDisplay());
    }
  }
  void WaitForInput(double until, Wait reason) override {
    if (reason != Wait::Pause) return inner_.WaitForInput(until, reason);
    pauses.push_back({inner_.Elapsed(), 0});
    for (const PausePress& p : pausePresses) {
      if (p.pause == static_cast<int>(pauses.size())) {
        inner_.WaitForInput(inner_.Now() + p.after, reason);
        if (p.key.empty()) PushKey("");  // a shift key
        for (char k : p.key) PushKey(std::string(1, k));
        pauses.back().end = inner_.Elapsed();
        return;
      }
    }
    inner_.WaitForInput(until, reason);
    pauses.back().end = inner_.Elapsed();
  }
  void QueueNote(const Note& note) override {
    if (atFirstNote.empty()) atFirstNote.push_back(CurrentDisplay());
    inner_.QueueNote(note);
  }
  void WaitForSound() override {
    if (keyAtSoundWait > 0 && ++soundWaits_ == keyAtSoundWait) PushKey("k");
    inner_.WaitForSound();
  }

 private:
  int drawings_ = 0;
  int soundWaits_ = 0;
};

int PixelOf(const DisplayState& d, int x, int y) {
  return d.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

std::vector<int> Region(const DisplayState& d, int x, int y, int width, int height) {
  std::vector<int> pixels;
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) pixels.push_back(PixelOf(d, column, row));
  }
  return pixels;
}

bool Same(const DisplayState& a, const DisplayState& b) {
  return a.pixels == b.pixels;
}

// The corner of each put: the saved region must be found there, whole, after the put.
std::vector<Corner> PutCorners(const std::vector<DisplayState>& blocks, Corner saved, int width,
                               int height, const std::vector<Corner>& candidates) {
  std::vector<Corner> found;
  const std::vector<int> block = Region(blocks.front(), saved.x, saved.y, width, height);
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    Corner at{-1, -1};
    for (const Corner& c : candidates) {
      if (Region(blocks[k], c.x, c.y, width, height) == block) at = c;
    }
    found.push_back(at);
  }
  return found;
}

// The title in a fresh directory with the program's glyph store, on a fresh virtual host with
// the graphics mode open, as the main sequence calls it (failures end the run on the error page).
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramGlyphStore(directory_);
    SetFailureMode(FailureMode::ErrorPage);
    OpenGraphicsMode();
    SetPixelCoordinates();
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  VirtualHost& host() { return host_.host(); }

  ScopedVirtualHost host_;
  ScopedRunDirectory directory_;
};

struct KeyCase {
  const char* what;
  int keyAfterDrawing = 0;
  int keyAtSoundWait = 0;
  std::vector<TitleProbe::PausePress> pausePresses = {};
  std::size_t repetitions = 1;
  bool firstPauseCut = false;  // the first repetition's one-second pause ended early
  std::string pending = "";    // what is left to read after the show
};

const KeyCase kKeyCases[] = {
    {.what = "a key while the name is painted waits for the end of the repetition",
     .keyAfterDrawing = 100},
    {.what = "a key while a tune waits for room in the queue does not cut the show short",
     .keyAtSoundWait = 1},
    {.what = "a key during the final pause cuts it short",
     .pausePresses = {{1, 0.5, "k"}},
     .firstPauseCut = true},
    {.what = "a shift key cuts the pause short but leaves no key: the show repeats",
     .pausePresses = {{1, 0.5, ""}, {2, 0.25, "k"}},
     .repetitions = 2,
     .firstPauseCut = true},
    {.what = "of two keys in the final pause the first ends the show, the second stays pending",
     .pausePresses = {{1, 0.5, "km"}},
     .firstPauseCut = true,
     .pending = "m"},
};

TEST_F(TitleTest, EndsOnlyAtTheEndOfARepetitionWithAKeyPending) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    ScopedVirtualHost fresh;
    OpenGraphicsMode();
    SetPixelCoordinates();
    TitleProbe probe(fresh.host());
    probe.keyAfterDrawing = c.keyAfterDrawing;
    probe.keyAtSoundWait = c.keyAtSoundWait;
    probe.pausePresses = c.pausePresses;

    ShowTitle();

    ASSERT_EQ(probe.pauses.size(), c.repetitions);
    const double first = probe.pauses.front().end - probe.pauses.front().start;
    if (c.firstPauseCut) {
      EXPECT_NEAR(first, 0.5, 1e-6);
    } else {
      EXPECT_NEAR(first, 18 * kClockTickSeconds, 1e-6);  // Pause 1 in full
    }
    // Every repetition shows both slides: a save and eight puts, a save and seven puts.
    EXPECT_EQ(probe.nameBlocks.size(), 9u * c.repetitions);
    EXPECT_EQ(probe.lineBlocks.size(), 8u * c.repetitions);
    EXPECT_EQ(ReadKeyNoWait(), c.pending);  // the key that ended the show was consumed
  }
}

TEST_F(TitleTest, SlidesPutTheBlocksAtTheirCorners) {
  TitleProbe probe(host());
  probe.pausePresses = {{1, 0.1, "k"}};
  ShowTitle();

  // The name: x = e / 1.5 + 26 rounded, for e = 68 down to 33 in steps of 5.
  const std::vector<Corner> nameCorners = {{71, 68}, {68, 63}, {65, 58}, {61, 53},
                                           {58, 48}, {55, 43}, {51, 38}, {48, 33}};
  ASSERT_EQ(probe.nameBlocks.size(), 9u);
  EXPECT_EQ(PutCorners(probe.nameBlocks, {71, 68}, kNameWidth, kNameHeight, nameCorners),
            nameCorners);
  // The first put lands on the block's own place: the screen is as it was when it was saved.
  EXPECT_TRUE(Same(probe.nameBlocks[0], probe.nameBlocks[1]));
  // The blank lower rows of the block wipe the trail: after the last put no ink of the name
  // (colour 12) is left below the block.
  const DisplayState& slid = probe.nameBlocks.back();
  for (int y = 33 + kNameHeight; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_NE(PixelOf(slid, x, y), 12) << x << "," << y;
  }

  // The second line rises 60 pixels in seven puts.
  std::vector<Corner> lineCorners;
  for (int f = 180; f >= 120; f -= 10) lineCorners.push_back({167, f});
  ASSERT_EQ(probe.lineBlocks.size(), 8u);
  EXPECT_EQ(PutCorners(probe.lineBlocks, {167, 180}, kLineWidth, kLineHeight, lineCorners),
            lineCorners);
  const DisplayState& risen = probe.lineBlocks.back();
  for (int y = 120 + kLineHeight; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_NE(PixelOf(risen, x, y), 14) << x << "," << y;
  }
}

TEST_F(TitleTest, FrameIsOnePixelNarrowerOnTheRightAndAtTheBottom) {
  TitleProbe probe(host());
  probe.pausePresses = {{1, 0.1, "k"}};
  ShowTitle();
  ASSERT_EQ(probe.atFirstNote.size(), 1u);
  const DisplayState& framed = probe.atFirstNote.front();
  struct Edge {
    const char* name;
    int x, y;  // the first pixel inside the frame on that side, along the middle of the side
    int dx, dy;
    int width;
  };
  const Edge edges[] = {
      {"left", 8, 175, -1, 0, 8},
      {"top", 320, 8, 0, -1, 8},
      {"right", 632, 175, 1, 0, 7},
      {"bottom", 320, 342, 0, 1, 7},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(PixelOf(framed, e.x, e.y), 0);
    for (int k = 1; k <= e.width; ++k) {
      EXPECT_EQ(PixelOf(framed, e.x + k * e.dx, e.y + k * e.dy), 15) << k;
    }
  }
}

// Tune 1 as written: t120o1l16 b9 n0 b a a n0 b n0 b n0 b a a a n0 b9 n0 b a a n0 b. A note of
// length n lasts (4 / n) x (60 / 120) s, sounds for seven eighths of it and is silent for the
// last eighth (two queue entries); a rest is one entry of the default length.
struct Token {
  double frequency;  // 0: a rest
  int length;
};
constexpr double kB = 246.94, kA = 220.0;
const std::vector<Token> kTune1 = {
    {kB, 9},  {0, 16},  {kB, 16}, {kA, 16}, {kA, 16}, {0, 16},  {kB, 16}, {0, 16},
    {kB, 16}, {0, 16},  {kB, 16}, {kA, 16}, {kA, 16}, {kA, 16}, {0, 16},  {kB, 9},
    {0, 16},  {kB, 16}, {kA, 16}, {kA, 16}, {0, 16},  {kB, 16},
};

std::vector<SoundLogEntry> Expanded(const std::vector<Token>& tune) {
  std::vector<SoundLogEntry> entries;
  for (const Token& t : tune) {
    const double seconds = 4.0 / t.length * 0.5;
    if (t.frequency == 0) {
      entries.push_back({0, 0, seconds, false});
    } else {
      entries.push_back({0, t.frequency, seconds * 7 / 8, false});
      entries.push_back({0, 0, seconds / 8, false});
    }
  }
  return entries;
}

TEST_F(TitleTest, FirstRepetitionBeginsWithTuneOneAndTheMusicOutlastsTheTitle) {
  const std::vector<SoundLogEntry> expected = Expanded(kTune1);
  ASSERT_EQ(expected.size(), 37u);  // 15 notes and 7 rests

  TitleProbe probe(host());
  probe.pausePresses = {{1, 0.1, "k"}};
  ShowTitle();
  const double ended = host().Elapsed();

  const std::vector<SoundLogEntry>& log = host().SoundLog();
  ASSERT_GT(log.size(), expected.size());
  double next = log.front().start;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(log[i].frequency, expected[i].frequency, 0.01);
    EXPECT_NEAR(log[i].seconds, expected[i].seconds, 1e-9);
    EXPECT_NEAR(log[i].start, next, 1e-9);  // back to back
    EXPECT_FALSE(log[i].bell);
    next = log[i].start + log[i].seconds;
  }
  // Tune 2 follows, from E-flat of octave 2.
  EXPECT_NEAR(log[expected.size()].frequency, 311.13, 0.01);

  // The title has ended while its tune still sounds, in background play: half a second later
  // (room in the queue again) a tone is only queued, without waiting for the music before it.
  EXPECT_GT(log.back().start + log.back().seconds, ended + 1);
  host().Spend(0.5);
  const double queued = host().Elapsed();
  Tone(500, 1);
  EXPECT_EQ(host().Elapsed(), queued);
  EXPECT_GT(CurrentHost().PendingNotes(), 1);
}

TEST_F(TitleTest, ReturnsWithAClearedScreenAndTheLastRandomBackground) {
  SeedRandom(3);
  std::vector<int> backgrounds;
  for (int i = 0; i < 4; ++i) backgrounds.push_back(RoundHalfEven(Random() * 9.0 + 6));
  SeedRandom(3);
  TitleProbe probe(host());
  probe.pausePresses = {{1, 0.1, "k"}};
  ShowTitle();
  EXPECT_EQ(CurrentDisplay().palette[0], backgrounds.back());
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(PixelAttribute(x, y), 0);
  }
}

}  // namespace
}  // namespace peklar
