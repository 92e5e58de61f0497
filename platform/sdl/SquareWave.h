#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "platform/Host.h"

// The note queue as a PC speaker plays it: a square wave, one entry after another, each for its
// length, synthesised sample by sample. No SDL here: the audio callback feeds a device with it,
// and without a device the host only moves it on with the clock.
namespace peklar {

class SquareWave {
 public:
  static constexpr int kDefaultRate = 48000;
  // A modest level: a fifth of full scale.
  static constexpr double kDefaultAmplitude = 0.2;
  // Sounds start and stop along a linear ramp this many samples long, so no edge clicks.
  static constexpr int kRampSamples = 24;

  explicit SquareWave(int sampleRate = kDefaultRate, double amplitude = kDefaultAmplitude);

  // Adds an entry behind the others. Boundaries fall on the samples nearest to the exact running
  // total of the lengths since the queue last ran empty, so rounding never accumulates.
  void Queue(const Note& note);

  // Writes the next samples (mono, signed 16-bit) and moves on past them.
  void Render(std::span<std::int16_t> out);
  // Moves on by `samples` without producing them (no audio device: the clock drives the queue).
  void Skip(std::int64_t samples);

  // Entries not yet completely played, the sounding one included.
  int Pending() const;
  // Entries completely played since the start.
  std::int64_t Finished() const { return finished_; }
  // The sample at which the sounding entry ends, and the one at which the last entry ends;
  // nothing when the queue is empty.
  std::optional<std::int64_t> FrontEnd() const;
  std::optional<std::int64_t> BackEnd() const;
  // Samples produced or skipped since the start.
  std::int64_t Position() const { return position_; }
  int SampleRate() const { return rate_; }

 private:
  struct Entry {
    double frequency;
    std::int64_t end;  // one past the entry's last sample
  };

  void DropFinished();
  double NextSample();

  int rate_;
  double amplitude_;
  std::deque<Entry> entries_;
  std::int64_t position_ = 0;
  std::int64_t finished_ = 0;
  // The run of back-to-back entries: where it began and the exact seconds queued in it.
  std::int64_t runStart_ = 0;
  double runSeconds_ = 0;
  // The oscillator: its frequency, phase in cycles [0, 1), and the ramp gain 0-1.
  double frequency_ = 0;
  double phase_ = 0;
  double gain_ = 0;
};

// The mean of a +1/-1 square wave (high for the first half of each cycle) over the phases
// [phase, phase + width), width > 0 in cycles: the box filter that keeps the edges from aliasing.
double SquareMean(double phase, double width);

}  // namespace peklar
