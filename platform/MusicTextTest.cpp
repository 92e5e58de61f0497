/*
 * Feeds short music texts to InterpretMusic and compares the resulting queue with durations and
 * pitches worked out beforehand. Tests go through the local Interpret helper, which starts from
 * default settings, or keep a MusicSettings of their own when carried state or a failing command
 * is at issue. Sound and silence are told apart by frequency, zero meaning silence, and a note
 * outside legato is expected as a pair of entries.
 */
#include "platform/MusicText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Failure.h"

namespace peklar {
namespace {

constexpr const char* kTitleTune = "t120o1l16b9n0baan0bn0bn0baaan0b9n0baan0b";

// What the text does to the settings is lost on return; tests that need it call InterpretMusic
// directly.
MusicEntries Interpret(std::string_view text) {
  MusicSettings settings;
  return InterpretMusic(text, settings);
}

TEST(MusicText, TitleTuneIsFifteenNotesAndSevenRests) {
  MusicEntries tune = Interpret(kTitleTune);
  EXPECT_EQ(tune.failure, 0);
  // Fifteen notes of two entries each plus seven rests of one: 15 * 2 + 7 = 37.
  ASSERT_EQ(tune.entries.size(), 37u);
  int notes = 0;
  int rests = 0;
  double total = 0;
  for (std::size_t i = 0; i < tune.entries.size(); ++i) {
    const Note& e = tune.entries[i];
    total += e.seconds;
    if (e.frequency > 0) {
      ++notes;
      // A note is followed by its own silence.
      ASSERT_LT(i + 1, tune.entries.size());
      EXPECT_EQ(tune.entries[i + 1].frequency, 0);
      // Steps over the note's silence so that it is not counted as a rest; its time still goes
      // into the total.
      ++i;
      total += tune.entries[i].seconds;
    } else {
      ++rests;
      EXPECT_DOUBLE_EQ(e.seconds, 0.125);  // a rest in the default length, a sixteenth
    }
  }
  EXPECT_EQ(notes, 15);
  EXPECT_EQ(rests, 7);
  // 13 sixteenths, 2 notes of length 9 and 7 sixteenth rests.
  EXPECT_NEAR(total, 13 * 0.125 + 2 * (4.0 / 9 * 0.5) + 7 * 0.125, 1e-9);
}

TEST(MusicText, NoteLengthsSplitIntoSoundAndSilence) {
  struct Case {
    const char* text;
    double sounding;
    double silent;
  };
  // Without an M command the articulation is Normal, so 7/8 sounds: 0.125 * 7 / 8 = 0.109375.
  const Case cases[] = {
      {"t120l16a", 0.109375, 0.015625},              // a sixteenth at tempo 120 lasts 0.125 s
      {"t120a9", 0.2222222 * 7 / 8, 0.2222222 / 8},  // a note's own length
      {"t60l4a", 0.875, 0.125},                      // a quarter at tempo 60 lasts 1 s
      {"t120l4a.", 0.75 * 7 / 8, 0.75 / 8},          // a dot: half as long again
      {"t120l4a..", 1.125 * 7 / 8, 1.125 / 8},
      {"t120msl4a", 0.375, 0.125},  // staccato sounds three quarters
      {"t120mnl4a", 0.4375, 0.0625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MusicEntries m = Interpret(c.text);
    ASSERT_EQ(m.entries.size(), 2u);
    EXPECT_NEAR(m.entries[0].seconds, c.sounding, 1e-6);
    EXPECT_NEAR(m.entries[1].seconds, c.silent, 1e-6);
    EXPECT_GT(m.entries[0].frequency, 0);
    EXPECT_EQ(m.entries[1].frequency, 0);
  }
}

TEST(MusicText, LegatoAndRestsAreOneEntry) {
  struct Case {
    const char* text;
    double frequency;
    double seconds;
  };
  // P brings its own length while N uses the L setting: p2 is 4 / 2 * 0.5 = 1 s, n0 after l8 is 4
  // / 8 * 0.5 = 0.25 s.
  const Case cases[] = {
      {"t120 ml l4 o2 a", 440, 0.5},
      {"t120 l8 n0", 0, 0.25},
      {"t120 p2", 0, 1.0},
      {"t120 p4.", 0, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MusicEntries m = Interpret(c.text);
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_NEAR(m.entries[0].frequency, c.frequency, 0.01);
    EXPECT_NEAR(m.entries[0].seconds, c.seconds, 1e-9);
  }
}

TEST(MusicText, FrequenciesAreEqualTemperedFromA440) {
  struct Case {
    const char* text;
    double hertz;
  };
  // Flat and sharp spellings meet: d- and c# in octave 2 are both number 26, 440 * 2^(-8/12) =
  // 277.18 Hz.
  const Case cases[] = {
      {"o1a", 220.00},  {"o1b", 246.94},   {"o2d-", 277.18}, {"o2e-", 311.13}, {"o2e", 329.63},
      {"o2g-", 369.99}, {"o2a", 440.00},   {"o2b", 493.88},  {"O2C#", 277.18}, {"o2c+", 277.18},
      {"o0c", 65.41},   {"o3c", 523.25},   {"n34", 440.00},  {"n1", 65.41},    {"o2>a", 880.00},
      {"o2<a", 220.00}, {"o6>c", 4186.01}, {"o0<c", 65.41},  // ">" and "<" stop at octaves 6 and 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MusicEntries m = Interpret(c.text);
    ASSERT_FALSE(m.entries.empty());
    EXPECT_NEAR(m.entries[0].frequency, c.hertz, 0.005);
  }
}

TEST(MusicText, SettingsPersistAndMbSwitchesToBackground) {
  MusicSettings settings;
  EXPECT_FALSE(settings.background);
  InterpretMusic("t60 o2 l8 mb", settings);
  EXPECT_TRUE(settings.background);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.length, 8);
  // The next text plays with the settings the last one left.
  MusicEntries next = InterpretMusic("a", settings);
  ASSERT_EQ(next.entries.size(), 2u);
  EXPECT_NEAR(next.entries[0].frequency, 440, 0.01);
  // Tempo 60 and length 8 give 4 / 8 * 1 = 0.5 s, sound and silence together.
  EXPECT_NEAR(next.entries[0].seconds + next.entries[1].seconds, 0.5, 1e-9);
  // A text without MB or MF leaves the background switch alone.
  EXPECT_TRUE(settings.background);
  InterpretMusic("MF", settings);
  EXPECT_FALSE(settings.background);
}

TEST(MusicText, BadCommandStopsReadingWithFailure5) {
  struct Case {
    const char* text;
    std::size_t entriesBefore;
  };
  // Most numbers sit just outside a limit, such as 31 and 256 for T. Work before the bad command
  // is kept: "ab p0" keeps two notes of two entries, "n0 =x" one rest.
  const Case cases[] = {
      {"a x", 2},  {"t31", 0}, {"t256", 0}, {"o7", 0}, {"l0", 0}, {"l65", 0},   {"n85", 0},
      {"a65b", 0}, {"a0", 0},  {"mz", 0},   {"m", 0},  {"t", 0},  {"ab p0", 4}, {"n0 =x", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MusicSettings settings;
    MusicEntries m = InterpretMusic(c.text, settings);
    EXPECT_EQ(m.failure, kIllegalFunctionCall);
    EXPECT_EQ(m.entries.size(), c.entriesBefore);
  }
}

TEST(MusicText, BlanksAndCaseDoNotMatter) {
  // Blanks stand between a letter and its number but not among the digits, where one would end the
  // number.
  MusicEntries spaced = Interpret(" T 120 O 1 L 16 B 9 N 0 b a ");
  MusicEntries packed = Interpret("t120o1l16b9n0ba");
  ASSERT_EQ(spaced.entries.size(), packed.entries.size());
  for (std::size_t i = 0; i < packed.entries.size(); ++i) {
    EXPECT_DOUBLE_EQ(spaced.entries[i].frequency, packed.entries[i].frequency);
    EXPECT_DOUBLE_EQ(spaced.entries[i].seconds, packed.entries[i].seconds);
  }
}

}  // namespace
}  // namespace peklar
