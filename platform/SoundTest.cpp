/*
 * Runs the sound functions on a virtual host and checks its log of queued entries against its
 * elapsed virtual time. Elapsed time shows whether a call waited, and the log shows what sounds
 * when. The music settings outlive a single PlayMusic call, so "MB" in one call also governs the
 * tunes and tones that follow it.
 */
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Failure.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

constexpr const char* kTitleTune = "t120o1l16b9n0baan0bn0bn0baaan0b9n0baan0b";
// At tempo 120 a quarter note lasts 0.5 s. The tune has 13 sixteenth notes of 0.125 s, two ninth
// notes (b9) of 4/9 x 0.5 s, and seven n0 rests of a sixteenth each.
constexpr double kTitleTuneSeconds = 13 * 0.125 + 2 * (4.0 / 9 * 0.5) + 7 * 0.125;

TEST(Sound, BackgroundTuneIsQueuedAtOnce) {
  ScopedVirtualHost scoped;
  PlayMusic("MB");
  PlayMusic(kTitleTune);
  EXPECT_EQ(scoped.host().Elapsed(), 0);
  const auto& log = scoped.host().SoundLog();
  // Each of the 15 notes makes two entries, its sounding part and a gap, and each of the 7 rests
  // makes one: 37, which just fits the queue of 38 without waiting.
  ASSERT_EQ(log.size(), 37u);
  // Played back to back from the moment of queueing.
  double start = 0;
  for (const SoundLogEntry& e : log) {
    EXPECT_NEAR(e.start, start, 1e-9);
    start += e.seconds;
  }
  EXPECT_NEAR(start, kTitleTuneSeconds, 1e-9);
  EXPECT_NEAR(log[0].frequency, 246.94, 0.01);
  // The b9 sounds for 7/8 of its length; the gap entry takes the rest.
  EXPECT_NEAR(log[0].seconds, 4.0 / 9 * 0.5 * 7 / 8, 1e-9);
}

TEST(Sound, ForegroundTuneReturnsWhenItHasSounded) {
  ScopedVirtualHost scoped;
  PlayMusic(kTitleTune);
  EXPECT_NEAR(scoped.host().Elapsed(), kTitleTuneSeconds, 1e-9);
  EXPECT_EQ(scoped.host().SoundLog().size(), 37u);
}

TEST(Sound, FullQueueMakesTheCallerWaitForTheFrontEntry) {
  ScopedVirtualHost scoped;
  // 19 sixteenth notes fill the 38 entries of the queue.
  PlayMusic("MB t120 l16 o2 " + std::string(19, 'a'));
  // Filling the queue exactly does not wait, since the check comes before each entry is added and
  // the last one finds 37 pending.
  EXPECT_EQ(scoped.host().Elapsed(), 0);
  ASSERT_EQ(scoped.host().SoundLog().size(), 38u);
  Tone(1000, 1);
  // 7/8 of 0.125 s: the caller goes on as soon as one place is free, not when the whole queue has
  // played.
  EXPECT_NEAR(scoped.host().Elapsed(), 0.109375, 1e-9);  // the first note's sounding part
  const SoundLogEntry& tone = scoped.host().SoundLog().back();
  EXPECT_NEAR(tone.start, 19 * 0.125, 1e-9);
  EXPECT_EQ(tone.frequency, 1000);
  EXPECT_NEAR(tone.seconds, kClockTickSeconds, 1e-12);
}

TEST(Sound, ForegroundToneWaitsForEarlierSoundsOnly) {
  ScopedVirtualHost scoped;
  // In the foreground a tone waits before it is queued, not after, so the first returns at once
  // and the second waits for the first to end.
  Tone(440, 18.2);
  EXPECT_EQ(scoped.host().Elapsed(), 0);
  Tone(880, 2);
  EXPECT_NEAR(scoped.host().Elapsed(), 18.2 * kClockTickSeconds, 1e-9);
  ASSERT_EQ(scoped.host().SoundLog().size(), 2u);
  EXPECT_NEAR(scoped.host().SoundLog()[1].start, 18.2 * kClockTickSeconds, 1e-9);
}

TEST(Sound, ToneBelow37HzIsASilence) {
  ScopedVirtualHost scoped;
  PlayMusic("MB");
  Tone(36.9, 3);
  Tone(37, 3);
  const auto& log = scoped.host().SoundLog();
  ASSERT_EQ(log.size(), 2u);
  // The silence is still queued with frequency 0 and its full length, so it keeps its place in
  // time. The limit itself, 37, sounds.
  EXPECT_EQ(log[0].frequency, 0);
  EXPECT_NEAR(log[0].seconds, 3 * kClockTickSeconds, 1e-12);
  EXPECT_EQ(log[1].frequency, 37);
}

TEST(Sound, ToneOutsideTheGeneratorsRangeFails) {
  ScopedVirtualHost scoped;
  // One case for each limit: frequency above 32767, ticks below 0 and ticks above 65535.
  for (auto [frequency, ticks] : {std::pair{40000.0, 1.0}, {440.0, -1.0}, {440.0, 70000.0}}) {
    try {
      Tone(frequency, ticks);
      ADD_FAILURE() << frequency << " Hz for " << ticks << " ticks";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.number, kIllegalFunctionCall);
    }
  }
  // The arguments are checked before anything is queued, so a refused tone leaves no trace.
  EXPECT_TRUE(scoped.host().SoundLog().empty());
}

TEST(Sound, BadMusicQueuesWhatCameBeforeAndFails) {
  ScopedVirtualHost scoped;
  try {
    PlayMusic("MB t120 l4 a q");
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.number, kIllegalFunctionCall);
  }
  // The two entries are the a and its gap; the failure for q is raised only after they are queued.
  EXPECT_EQ(scoped.host().SoundLog().size(), 2u);
}

TEST(Sound, BeepWaitsForTheQueueThenSoundsTheBell) {
  ScopedVirtualHost scoped;
  PlayMusic("MB t120 l4 o2 a");  // half a second
  Beep();
  const auto& log = scoped.host().SoundLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[2].bell);
  EXPECT_NEAR(log[2].start, 0.5, 1e-9);
  // The bell: 800 Hz for 4.5 clock ticks.
  EXPECT_EQ(log[2].frequency, 800);
  EXPECT_NEAR(log[2].seconds, 4.5 * kClockTickSeconds, 1e-9);
  // Beep waits before and after the bell even in background mode, so the elapsed time covers both
  // the note and the bell.
  EXPECT_NEAR(scoped.host().Elapsed(), 0.5 + log[2].seconds, 1e-9);
}

TEST(Sound, ResetSoundReturnsToForegroundAndStartSettings) {
  ScopedVirtualHost scoped;
  PlayMusic("MB t60 o1 l1");
  ResetSound();
  PlayMusic("a");  // a quarter of octave 4 at tempo 120, in the foreground
  const auto& log = scoped.host().SoundLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NEAR(log[0].frequency, 1760, 0.01);
  // Both resets show here: with MB still on no time would have passed, and a whole note at tempo
  // 60 would have taken 4 s.
  EXPECT_NEAR(scoped.host().Elapsed(), 0.5, 1e-9);
}

}  // namespace
}  // namespace peklar
