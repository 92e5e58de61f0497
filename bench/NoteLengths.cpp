// peklar-note-lengths: finds every note in a recording of the sound output (raw mono signed
// 16-bit samples, as SDL's disk audio driver writes them) and compares its length with the
// exact length that the music texts give.
//
//   peklar-note-lengths [--rate HZ] [--list] FILE TUNE...
//
// The tunes are the music texts in the order they were played, repeated as often as the
// recording goes on (a screen that plays its tunes again and again). Their lengths are worked out
// here from the music text alone, independently of the program: a note of length n lasts
// (4 / n) x (60 / tempo) seconds, sounds for 7/8 of it and is silent for the last 1/8; a rest
// (N0) is silent for its whole length; tempo, octave and default length carry over from one text
// to the next.
//
// In the samples a sound starts from silence along a ramp of 24 samples (gain 1/24, 2/24, ...)
// and its end is followed by a ramp down (gain 23/24 ... 1/24, then 0), so a sound's first
// non-zero sample is its first sample, and any sample of the ramp down that is not on an edge of
// the square wave tells, from its level, how many samples after the sound's end it lies. Each
// sound is matched with the next expected note, its pitch checked from its zero crossings.
//
// Printed: for every tune (numbered from 0 as given), the notes found and the largest deviation of
// a sound's length and of the silence after it from the exact figure, in samples; where the queue
// ran dry between tunes (the silence is longer than the music says by more than a sample), the gap;
// and the largest drift of a note's start from the exact running total within each stretch of
// back-to-back notes. --list prints every note. Exit status 0 when every length is within one
// sample, 1 otherwise, 2 for bad input.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// The host's level: a fifth of full scale, ramps of 24 samples.
constexpr double kFullLevel = 0.2 * 32767;
constexpr int kRamp = 24;

struct Expected {
  int tune;          // index among the tunes given
  int indexInTune;   // 1-based, among the tune's notes (rests not counted)
  double frequency;  // Hz
  double sound;      // seconds sounding
  double silence;    // seconds silent after it, rests after it included
};

struct Found {
  std::int64_t start;  // first sample of the sound
  std::int64_t end;    // one past its last sample at full gain (where the ramp down begins)
  long crossings;      // sign changes inside the sound
};

// The music texts as a list of notes with the silence after each. Only the commands that the
// program's tunes use: T, O, L, N, A-G with "-", "#" or "+" and a length, MB/MF/MN/ML/MS.
bool ParseTunes(const std::vector<std::string>& tunes, std::vector<Expected>& notes,
                std::vector<double>& leadingRest) {
  int tempo = 120;
  int octave = 4;
  int length = 4;
  leadingRest.assign(tunes.size(), 0);
  for (std::size_t t = 0; t < tunes.size(); ++t) {
    const std::string& text = tunes[t];
    int inTune = 0;
    std::size_t i = 0;
    auto number = [&](int fallback) {
      if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
      int n = 0;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        n = n * 10 + (text[i++] - '0');
      }
      return n;
    };
    // A rest before the tune's first note opens the tune; any other belongs to the note before.
    auto addSilence = [&](double seconds) {
      if (inTune == 0) {
        leadingRest[t] += seconds;
      } else {
        notes.back().silence += seconds;
      }
    };
    auto addNote = [&](int semitoneFromC, int noteOctave, int noteLength) {
      double seconds = (4.0 / noteLength) * (60.0 / tempo);
      // C of octave k is 65.4 x 2^k Hz; equal temperament.
      double frequency = 65.4 * std::pow(2.0, noteOctave + semitoneFromC / 12.0);
      notes.push_back({static_cast<int>(t), ++inTune, frequency, seconds * 7 / 8, seconds / 8});
    };
    while (i < text.size()) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
      if (c == ' ') continue;
      if (c == 'm') {
        if (i < text.size()) ++i;  // MB, MF, MN, ML, MS: no notes
      } else if (c == 't') {
        tempo = number(tempo);
      } else if (c == 'o') {
        octave = number(octave);
      } else if (c == 'l') {
        length = number(length);
      } else if (c == 'n') {
        int n = number(0);
        if (n == 0) {
          addSilence((4.0 / length) * (60.0 / tempo));
        } else {
          // N1 is C of octave 0.
          addNote((n - 1) % 12, (n - 1) / 12, length);
        }
      } else if (c >= 'a' && c <= 'g') {
        static const std::map<char, int> kSemitone = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                                      {'g', 7}, {'a', 9}, {'b', 11}};
        int semitone = kSemitone.at(c);
        if (i < text.size() && text[i] == '-') {
          --semitone;
          ++i;
        } else if (i < text.size() && (text[i] == '#' || text[i] == '+')) {
          ++semitone;
          ++i;
        }
        addNote(semitone, octave, number(length));
      } else {
        std::cerr << "peklar-note-lengths: cannot read \"" << c << "\" in tune " << t << "\n";
        return false;
      }
    }
  }
  return true;
}

// The gain step (1-24) that a sample's level stands for, or 0 when it lies on none (an edge of
// the square wave, averaged over the sample).
int GainStep(int value) {
  double steps = std::abs(value) * kRamp / kFullLevel;
  int k = static_cast<int>(std::lround(steps));
  if (k < 1 || k > kRamp) return 0;
  if (std::abs(std::lround(k * kFullLevel / kRamp) - std::abs(value)) > 1) return 0;
  return k;
}

std::vector<Found> FindSounds(const std::vector<std::int16_t>& s) {
  std::vector<Found> found;
  const auto n = static_cast<std::int64_t>(s.size());
  const auto sample = s.cbegin();  // indexed by signed sample positions
  std::int64_t i = 0;
  while (i < n) {
    while (i < n && sample[i] == 0) ++i;
    if (i >= n) break;
    const std::int64_t first = i;
    // The sound and its ramp down: non-zero samples, with at most one zero at an edge.
    std::int64_t last = i;
    while (i < n) {
      if (sample[i] != 0) {
        last = i++;
      } else if (i + 1 < n && sample[i + 1] != 0) {
        ++i;
      } else {
        break;
      }
    }
    // Cut off by the end of the recording: not a whole sound.
    if (i >= n) break;
    // The end from the ramp down: a sample at step k lies 23 - k samples after the end; the
    // most common answer among the last samples wins, which leaves out the edge samples.
    std::map<std::int64_t, int> votes;
    for (std::int64_t j = last; j > last - 2 * kRamp && j > first; --j) {
      int k = GainStep(sample[j]);
      if (k > 0 && k < kRamp) ++votes[j - (kRamp - 1) + k];
    }
    std::int64_t end = last + 1;
    int best = 0;
    for (auto [candidate, count] : votes) {
      if (count > best) {
        best = count;
        end = candidate;
      }
    }
    long crossings = 0;
    int sign = 0;
    for (std::int64_t j = first; j < end; ++j) {
      int now = sample[j] > 0 ? 1 : sample[j] < 0 ? -1 : 0;
      if (now != 0 && sign != 0 && now != sign) ++crossings;
      if (now != 0) sign = now;
    }
    found.push_back({first, end, crossings});
  }
  return found;
}

int Usage() {
  std::cerr << "usage: peklar-note-lengths [--rate HZ] [--list] FILE TUNE...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rate = 48000;
  bool list = false;
  int a = 1;
  for (; a < argc && std::string(argv[a]).rfind("--", 0) == 0; ++a) {
    std::string option = argv[a];
    if (option == "--rate" && a + 1 < argc) {
      rate = std::atoi(argv[++a]);
    } else if (option == "--list") {
      list = true;
    } else {
      return Usage();
    }
  }
  if (argc - a < 2) return Usage();
  std::ifstream in(argv[a], std::ios::binary);
  if (!in) {
    std::cerr << "peklar-note-lengths: cannot read " << argv[a] << "\n";
    return 2;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  std::vector<std::string> tunes(argv + a + 1, argv + argc);

  std::vector<Expected> cycle;
  std::vector<double> leadingRest;
  if (!ParseTunes(tunes, cycle, leadingRest) || cycle.empty()) return 2;
  const std::vector<Found> sounds = FindSounds(samples);
  std::printf("recording: %zu samples (%.3f s at %d Hz), %zu whole sounds; the tunes: %zu notes\n",
              samples.size(), static_cast<double>(samples.size()) / rate, rate, sounds.size(),
              cycle.size());

  struct TuneStats {
    int notes = 0;
    double worstSound = 0;
    double worstSilence = 0;
  };
  std::vector<TuneStats> perTune(tunes.size());
  double worstSound = 0;
  double worstSilence = 0;
  double worstDrift = 0;
  int gaps = 0;
  double longestGap = 0;
  int wrongPitch = 0;
  // The stretch of back-to-back notes: where it began and the exact seconds since.
  std::int64_t stretchStart = 0;
  double stretchSeconds = 0;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const Expected& e = cycle[i % cycle.size()];
    const Found& f = sounds[i];
    const double soundSamples = static_cast<double>(f.end - f.start);
    const double soundDeviation = soundSamples - e.sound * rate;
    const double pitch = f.crossings / 2.0 / (soundSamples / rate);
    const bool pitchOk = std::abs(pitch / e.frequency - 1) < 0.02;
    if (!pitchOk) ++wrongPitch;
    if (i == 0) {
      stretchStart = f.start;
      stretchSeconds = 0;
    }
    const double drift = static_cast<double>(f.start - stretchStart) - stretchSeconds * rate;
    worstDrift = std::max(worstDrift, std::abs(drift));
    worstSound = std::max(worstSound, std::abs(soundDeviation));
    TuneStats& ts = perTune[static_cast<std::size_t>(e.tune)];
    ++ts.notes;
    ts.worstSound = std::max(ts.worstSound, std::abs(soundDeviation));
    double silenceDeviation = 0;
    bool haveSilence = i + 1 < sounds.size();
    bool gap = false;
    if (haveSilence) {
      const double silenceSamples = static_cast<double>(sounds[i + 1].start - f.end);
      // The exact silence before the next note: this note's own, plus any rests that open the
      // next tune.
      const Expected& next = cycle[(i + 1) % cycle.size()];
      double exactSilence =
          e.silence + (next.tune != e.tune ? leadingRest[static_cast<std::size_t>(next.tune)] : 0);
      silenceDeviation = silenceSamples - exactSilence * rate;
      if (silenceDeviation > 1 && next.tune != e.tune) {
        // The queue ran dry between two tunes: a gap, not a length.
        gap = true;
        ++gaps;
        longestGap = std::max(longestGap, silenceDeviation / rate);
      } else {
        worstSilence = std::max(worstSilence, std::abs(silenceDeviation));
        ts.worstSilence = std::max(ts.worstSilence, std::abs(silenceDeviation));
      }
    }
    if (list) {
      std::printf(
          "%5zu  tune %d note %2d  %7.2f Hz (%6.1f)  start %9lld  sound %7lld (exact %9.2f, "
          "%+5.2f)",
          i + 1, e.tune, e.indexInTune, e.frequency, pitch, static_cast<long long>(f.start),
          static_cast<long long>(f.end - f.start), e.sound * rate, soundDeviation);
      if (haveSilence) {
        std::printf("  silence %+5.2f%s", silenceDeviation, gap ? " (queue ran dry)" : "");
      }
      std::printf("  drift %+5.2f\n", drift);
    }
    // The next note's exact start in this stretch; a gap begins a new stretch.
    const Expected& next = cycle[(i + 1) % cycle.size()];
    stretchSeconds += e.sound + e.silence +
                      (next.tune != e.tune ? leadingRest[static_cast<std::size_t>(next.tune)] : 0);
    if (gap) {
      stretchStart = sounds[i + 1].start;
      stretchSeconds = 0;
    }
  }
  // Tunes are numbered from 0 in the order given; those without notes are left out.
  for (std::size_t t = 0; t < tunes.size(); ++t) {
    if (perTune[t].notes == 0) continue;
    std::printf("tune %zu: %3d notes, largest deviation: sound %.2f, silence %.2f samples\n", t,
                perTune[t].notes, perTune[t].worstSound, perTune[t].worstSilence);
  }
  std::vector<double> exactSounds;
  for (const Expected& e : cycle) {
    double samplesExact = e.sound * rate;
    if (std::none_of(exactSounds.begin(), exactSounds.end(),
                     [&](double x) { return std::abs(x - samplesExact) < 1e-6; })) {
      exactSounds.push_back(samplesExact);
    }
  }
  std::printf("exact sound lengths in the tunes (samples):");
  for (double x : exactSounds) std::printf(" %.2f", x);
  std::printf("\n");
  std::printf("notes: %zu, of a pitch other than the music's: %d\n", sounds.size(), wrongPitch);
  std::printf("largest deviation of a sound's length: %.2f samples\n", worstSound);
  std::printf("largest deviation of a silence's length: %.2f samples\n", worstSilence);
  std::printf("largest drift of a note's start from the exact running total: %.2f samples\n",
              worstDrift);
  std::printf("queue ran dry between tunes: %d times%s", gaps, gaps > 0 ? "" : "\n");
  if (gaps > 0) std::printf(", the longest gap %.4f s\n", longestGap);
  const bool ok =
      !sounds.empty() && wrongPitch == 0 && worstSound <= 1 && worstSilence <= 1 && worstDrift <= 1;
  std::printf("every note within one sample: %s\n", ok ? "yes" : "no");
  return ok ? 0 : 1;
}
