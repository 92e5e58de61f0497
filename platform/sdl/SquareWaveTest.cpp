#include "platform/sdl/SquareWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/Sound.h"

namespace peklar {
namespace {

constexpr int kRate = 48000;
constexpr double kAmplitude = 0.2;
const double kFull = kAmplitude * 32767;

std::vector<std::int16_t> Render(SquareWave& wave, std::size_t samples) {
  std::vector<std::int16_t> out(samples);
  wave.Render(out);
  return out;
}

TEST(SquareWave, BoundariesFollowTheExactRunningTotalWithoutDrift) {
  // A thousand one-tick tones, 2636.57 samples each: rounding each length on its own would
  // drift by hundreds of samples; the boundaries must stay on the exact total.
  SquareWave wave(kRate, kAmplitude);
  constexpr int kNotes = 1000;
  for (int i = 0; i < kNotes; ++i) wave.Queue(Note{440, kClockTickSeconds});
  for (int k : {1, 2, 3, 500, 999, 1000}) {
    const std::int64_t boundary = std::llround(k * kClockTickSeconds * kRate);
    wave.Skip(boundary - 1 - wave.Position());
    EXPECT_EQ(wave.Pending(), kNotes - k + 1) << "one sample before boundary " << k;
    EXPECT_EQ(wave.FrontEnd(), boundary);
    EXPECT_EQ(wave.BackEnd(), std::llround(kNotes * kClockTickSeconds * kRate));
    Render(wave, 1);
    EXPECT_EQ(wave.Pending(), kNotes - k) << "at boundary " << k;
    EXPECT_EQ(wave.Finished(), k);
  }
  EXPECT_EQ(wave.FrontEnd(), std::nullopt);
  EXPECT_EQ(wave.BackEnd(), std::nullopt);
}

TEST(SquareWave, ANoteQueuedAfterTheQueueRanDryStartsAtTheNextSample) {
  SquareWave wave(kRate, kAmplitude);
  wave.Queue(Note{0, 0.5});
  wave.Skip(kRate);  // half a second of the note, half a second of nothing
  EXPECT_EQ(wave.Pending(), 0);
  wave.Queue(Note{500, 0.25});
  EXPECT_EQ(wave.FrontEnd(), kRate + kRate / 4);
  // The sound begins at once (the first sample of its ramp).
  EXPECT_GT(Render(wave, 1)[0], 0);
}

TEST(SquareWave, EdgesBetweenSamplesAreAveragedOverTheSamplePeriod) {
  // 1280 Hz at 48 kHz: 37.5 samples a cycle. In the third cycle (after the start ramp) the fall
  // lies at 93.75, so sample 93 is three quarters high and one quarter low; the rise at 112.5
  // cuts sample 112 in halves.
  SquareWave wave(kRate, kAmplitude);
  wave.Queue(Note{1280, 1});
  const std::vector<std::int16_t> s = Render(wave, 300);
  EXPECT_NEAR(s[92], kFull, 1);
  EXPECT_NEAR(s[93], 0.5 * kFull, 1);
  EXPECT_NEAR(s[94], -kFull, 1);
  EXPECT_NEAR(s[112], 0, 1);
  EXPECT_NEAR(s[113], kFull, 1);
  // Over whole cycles the wave has no offset.
  long sum = 0;
  for (std::size_t i = 75; i < 75 + 150; ++i) sum += s[i];  // four whole cycles
  EXPECT_LT(std::labs(sum), kFull * 2);
}

TEST(SquareWave, SoundsRampInAndOutSoTheirEdgesDoNotClick) {
  SquareWave wave(kRate, kAmplitude);
  const int sound = kRate / 100;  // 10 ms at 1000 Hz: 48 samples a cycle, edges on samples
  wave.Queue(Note{1000, 0.01});
  wave.Queue(Note{0, 0.01});
  const std::vector<std::int16_t> s = Render(wave, 3 * sound);
  constexpr int kRamp = SquareWave::kRampSamples;
  // Onset: never above a ramp from zero to full over kRamp samples.
  for (std::size_t i = 0; i < kRamp; ++i) {
    EXPECT_LE(std::abs(s[i]), (i + 1) * kFull / kRamp + 1) << i;
  }
  EXPECT_NEAR(std::abs(s[kRamp + 1]), kFull, 1);
  // Release: dies away over kRamp samples after the sound's end, then stays silent.
  for (std::size_t i = 0; i < kRamp; ++i) {
    EXPECT_LE(std::abs(s[sound + i]), (kRamp - 1 - i) * kFull / kRamp + 1) << sound + i;
  }
  for (std::size_t i = sound + kRamp; i < 3 * sound; ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(SquareWave, BackToBackSoundsChangePitchWithoutABreak) {
  // 1000 Hz then 2000 Hz, both with edges on whole samples: across the boundary every sample
  // is at full level, with no dip of a ramp between them.
  SquareWave wave(kRate, kAmplitude);
  wave.Queue(Note{1000, 0.01});
  wave.Queue(Note{2000, 0.01});
  const std::vector<std::int16_t> s = Render(wave, kRate / 50);
  for (std::size_t i = SquareWave::kRampSamples; i < kRate / 50; ++i) {
    ASSERT_NEAR(std::abs(s[i]), kFull, 1) << i;
  }
  // The first cycle of the higher tone: 12 samples high, 12 low.
  const int boundary = kRate / 100;
  EXPECT_GT(s[boundary], 0);
  EXPECT_GT(s[boundary + 11], 0);
  EXPECT_LT(s[boundary + 12], 0);
}

TEST(SquareWave, SilencesAndAnEmptyQueueAreQuiet) {
  SquareWave wave(kRate, kAmplitude);
  for (std::int16_t v : Render(wave, 1000)) ASSERT_EQ(v, 0);
  wave.Queue(Note{0, 0.01});
  EXPECT_EQ(wave.Pending(), 1);
  for (std::int16_t v : Render(wave, 1000)) ASSERT_EQ(v, 0);
  EXPECT_EQ(wave.Pending(), 0);
}

TEST(SquareWave, SquareMeanIsTheBoxFilteredWave) {
  struct Case {
    double phase, width, mean;
  };
  for (const Case& c :
       {Case{0.0, 0.25, 1.0}, Case{0.5, 0.25, -1.0}, Case{0.25, 0.5, 0.0}, Case{0.375, 0.25, 0.0},
        Case{0.0, 1.0, 0.0}, Case{0.0, 2.5, 0.2}, Case{3.0, 0.1, 1.0}, Case{0.9, 0.2, 0.0}}) {
    EXPECT_NEAR(SquareMean(c.phase, c.width), c.mean, 1e-12) << c.phase << " " << c.width;
  }
}

}  // namespace
}  // namespace peklar
