#include "platform/sdl/SquareWave.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace peklar {

namespace {

// The integral of the square wave from 0 to `phase`: it rises over the high half of each cycle
// and falls back to 0 over the low half, the same in every cycle.
double SquareIntegral(double phase) {
  double u = phase - std::floor(phase);
  return u < 0.5 ? u : 1 - u;
}

}  // namespace

double SquareMean(double phase, double width) {
  return (SquareIntegral(phase + width) - SquareIntegral(phase)) / width;
}

SquareWave::SquareWave(int sampleRate, double amplitude)
    : rate_(sampleRate), amplitude_(amplitude) {}

void SquareWave::Queue(const Note& note) {
  DropFinished();
  if (entries_.empty()) {
    // The queue ran dry: a new run begins at the next sample.
    runStart_ = position_;
    runSeconds_ = 0;
  }
  runSeconds_ += std::max(note.seconds, 0.0);
  std::int64_t end = runStart_ + std::llround(runSeconds_ * rate_);
  // The bell is a tone like any other.
  entries_.push_back(Entry{note.frequency, end});
}

void SquareWave::DropFinished() {
  while (!entries_.empty() && entries_.front().end <= position_) {
    entries_.pop_front();
    ++finished_;
  }
}

double SquareWave::NextSample() {
  DropFinished();
  double target = 0;
  if (!entries_.empty() && entries_.front().frequency > 0) {
    // A sound after a silence starts at the beginning of a cycle; a sound after a sound changes
    // pitch without a break in the phase, as the speaker's timer did.
    if (gain_ == 0) phase_ = 0;
    frequency_ = entries_.front().frequency;
    target = 1;
  }
  // During a ramp down the oscillator goes on at the pitch of the sound that ended.
  constexpr double kStep = 1.0 / kRampSamples;
  gain_ = target > gain_ ? std::min(target, gain_ + kStep) : std::max(target, gain_ - kStep);
  double width = frequency_ / rate_;
  double value = 0;
  if (gain_ > 0 && width > 0) {
    value = gain_ * SquareMean(phase_, width);
    phase_ += width;
    phase_ -= std::floor(phase_);
  }
  ++position_;
  return value;
}

void SquareWave::Render(std::span<std::int16_t> out) {
  const double scale = amplitude_ * std::numeric_limits<std::int16_t>::max();
  for (std::int16_t& sample : out) {
    sample = static_cast<std::int16_t>(std::lround(NextSample() * scale));
  }
  // An entry whose last sample has just been produced counts as played at once.
  DropFinished();
}

void SquareWave::Skip(std::int64_t samples) {
  if (samples <= 0) return;
  position_ += samples;
  DropFinished();
  gain_ = 0;
  phase_ = 0;
}

int SquareWave::Pending() const {
  int pending = 0;
  for (const Entry& e : entries_) {
    if (e.end > position_) ++pending;
  }
  return pending;
}

std::optional<std::int64_t> SquareWave::FrontEnd() const {
  for (const Entry& e : entries_) {
    if (e.end > position_) return e.end;
  }
  return std::nullopt;
}

std::optional<std::int64_t> SquareWave::BackEnd() const {
  if (entries_.empty() || entries_.back().end <= position_) return std::nullopt;
  return entries_.back().end;
}

}  // namespace peklar
