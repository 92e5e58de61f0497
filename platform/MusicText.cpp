/*
 * Turns a text of music commands into timed entries of sound and silence. InterpretMusic hands one
 * command letter at a time to Interpret, which takes the command's numbers, accidentals and dots
 * from the same Reader, so each command must consume its own characters before the loop reads the
 * next letter. Setting commands change the caller's settings; notes and rests combine those
 * settings with what was read and append entries. An invalid command ends the reading through an
 * exception, which InterpretMusic turns into a failure number.
 */
#include "platform/MusicText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>

#include "platform/Failure.h"

namespace peklar {

namespace {

// Octave 2, letter A, by the formula in Interpret: 2 * 12 + 9 + 1 = 34.
constexpr int kNoteOfA440 = 34;

// Semitones above C of the letters A to G.
constexpr std::array<int, 7> kLetterSemitones = {9, 11, 0, 2, 4, 5, 7};

struct Range {
  int low, high;
};
constexpr Range kTempoRange{32, 255};
constexpr Range kOctaveRange{0, 6};
constexpr Range kLengthRange{1, 64};
constexpr Range kNoteNumberRange{0, 84};

// Reading position in the text; blanks between commands and their numbers count for nothing.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return i_ >= text_.size();
  }
  // The caller must have seen AtEnd return false, since the index is not checked here. The cast is
  // needed because toupper is undefined for negative char values.
  char Next() {
    SkipBlanks();
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[i_++])));
  }
  bool Take(char c) {
    SkipBlanks();
    if (i_ < text_.size() && std::toupper(static_cast<unsigned char>(text_[i_])) == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool NextIsDigit() {
    SkipBlanks();
    return i_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_]));
  }
  // A number that must be there and lie in `range`.
  int Number(Range range) {
    if (!NextIsDigit()) Raise(kIllegalFunctionCall);
    long value = 0;
    // Blanks are skipped only before the first digit, so "1 2" gives 1 and leaves the 2 to be read
    // next.
    while (i_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_]))) {
      // Anything past 100000 is out of every range already; the cap keeps it from overflowing.
      value = std::min(value * 10 + (text_[i_++] - '0'), 100000L);
    }
    if (value < range.low || value > range.high) Raise(kIllegalFunctionCall);
    return static_cast<int>(value);
  }
  // Each dot makes a length half as long again.
  double Dots() {
    double factor = 1;
    while (Take('.')) factor *= 1.5;
    return factor;
  }

 private:
  void SkipBlanks() {
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t')) ++i_;
  }
  std::string_view text_;
  std::size_t i_ = 0;
};

// A length is a fraction of a whole note of four quarters: length 4 at tempo 120 gives 1 * 0.5 =
// 0.5 s, and one dot makes that 0.75 s.
double LengthSeconds(int length, int tempo, double dots) {
  return 4.0 / length * (60.0 / tempo) * dots;
}

double SoundingPart(Articulation articulation) {
  switch (articulation) {
    case Articulation::Legato:
      return 1.0;
    case Articulation::Staccato:
      return 3.0 / 4.0;
    case Articulation::Normal:
      break;
  }
  return 7.0 / 8.0;
}

void AddNote(std::vector<Note>& entries, double frequency, double seconds,
             Articulation articulation) {
  // A normal note of 0.5 s becomes 0.4375 s of sound and 0.0625 s of silence.
  double sounding = seconds * SoundingPart(articulation);
  entries.push_back(Note{frequency, sounding});
  // Legato leaves no gap, so the note is one entry.
  if (sounding < seconds) entries.push_back(Note{0, seconds - sounding});
}

void AddRest(std::vector<Note>& entries, double seconds) {
  entries.push_back(Note{0, seconds});
}

// One command starting with `command` (already read).
void Interpret(char command, Reader& reader, MusicSettings& settings, std::vector<Note>& out) {
  switch (command) {
    case 'T':
      settings.tempo = reader.Number(kTempoRange);
      return;
    case 'O':
      settings.octave = reader.Number(kOctaveRange);
      return;
    case 'L':
      settings.length = reader.Number(kLengthRange);
      return;
    case '>':
      // Stops at octave 6 instead of failing, unlike O with 7.
      settings.octave = std::min(settings.octave + 1, kOctaveRange.high);
      return;
    case '<':
      settings.octave = std::max(settings.octave - 1, kOctaveRange.low);
      return;
    case 'M': {
      if (reader.AtEnd()) Raise(kIllegalFunctionCall);
      switch (reader.Next()) {
        case 'B':
          settings.background = true;
          return;
        case 'F':
          settings.background = false;
          return;
        case 'L':
          settings.articulation = Articulation::Legato;
          return;
        case 'N':
          settings.articulation = Articulation::Normal;
          return;
        case 'S':
          settings.articulation = Articulation::Staccato;
          return;
        default:
          Raise(kIllegalFunctionCall);
      }
    }
    case 'P': {
      // Read in its own statement: the number stands before the dots, and the order in which one
      // call's arguments are evaluated is unspecified.
      int length = reader.Number(kLengthRange);
      AddRest(out, LengthSeconds(length, settings.tempo, reader.Dots()));
      return;
    }
    case 'N': {
      int number = reader.Number(kNoteNumberRange);
      double seconds = LengthSeconds(settings.length, settings.tempo, reader.Dots());
      if (number == 0) {
        AddRest(out, seconds);
      } else {
        AddNote(out, NoteFrequency(number), seconds, settings.articulation);
      }
      return;
    }
    default:
      break;
  }
  if (command < 'A' || command > 'G') Raise(kIllegalFunctionCall);
  int number = settings.octave * 12 + kLetterSemitones[static_cast<std::size_t>(command - 'A')] + 1;
  if (reader.Take('-')) {
    --number;
  } else if (reader.Take('#') || reader.Take('+')) {
    ++number;
  }
  // A length after the letter holds for this note alone; settings.length stays as it was.
  int length = reader.NextIsDigit() ? reader.Number(kLengthRange) : settings.length;
  double seconds = LengthSeconds(length, settings.tempo, reader.Dots());
  AddNote(out, NoteFrequency(number), seconds, settings.articulation);
}

}  // namespace

double NoteFrequency(int noteNumber) {
  // Twelve numbers up double the frequency: 46 gives 440 * 2 = 880 Hz.
  return 440.0 * std::exp2((noteNumber - kNoteOfA440) / 12.0);
}

MusicEntries InterpretMusic(std::string_view music, MusicSettings& settings) {
  MusicEntries result;
  Reader reader(music);
  try {
    while (!reader.AtEnd()) Interpret(reader.Next(), reader, settings, result.entries);
  } catch (const RuntimeFailure& failure) {
    // What the commands before the failing one added or set is kept; the failing one has changed
    // nothing, since its numbers are checked before use.
    result.failure = failure.number;
  }
  return result;
}

}  // namespace peklar
