#pragma once

#include <string_view>
#include <vector>

#include "platform/Host.h"

// The music-text interpreter: a text of music commands and the current music settings in, the
// note-queue entries out. It touches no host, so PlayMusic's meaning can be checked on its own.
namespace peklar {

enum class Articulation { Legato, Normal, Staccato };

// What persists from one music text to the next.
struct MusicSettings {
  int length = 4;   // default note length: 1 whole, 4 quarter, 16 sixteenth
  int tempo = 120;  // quarter notes per minute
  int octave = 4;
  Articulation articulation = Articulation::Normal;
  bool background = false;  // "MB" on, "MF" off
};

struct MusicEntries {
  std::vector<Note> entries;  // in queue order: a note is a sound and a silence, a rest a silence
  int failure = 0;            // 0, or the failure number of the command the reading stopped at
};

// Reads the whole text, or up to the first command that is not valid (unknown, a number
// missing or out of range), and updates `settings` as the commands say.
MusicEntries InterpretMusic(std::string_view music, MusicSettings& settings);

// Note number 1-84: C of octave 0 is 1, each number one equal-tempered semitone up, the A of
// octave 2 (number 34) 440 Hz.
double NoteFrequency(int noteNumber);

}  // namespace peklar
