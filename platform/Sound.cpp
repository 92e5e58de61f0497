#include "platform/Sound.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/MusicText.h"

namespace peklar {

namespace {

// Below this a tone is a silence; above the top the tone generator has no such frequency.
constexpr double kLowestTone = 37;
constexpr double kHighestTone = 32767;
constexpr double kLongestToneTicks = 65535;

// The warning bell: the period's 800 Hz for about a quarter of a second.
constexpr double kBellFrequency = 800;
constexpr double kBellTicks = 4.5;

MusicSettings music;

// Waits while the queue is full, then adds the entry.
void Enqueue(const Note& note) {
  Host& host = CurrentHost();
  while (host.PendingNotes() >= kNoteQueueLength) host.WaitForSound();
  host.QueueNote(note);
}

void WaitUntilPlayedOut() {
  Host& host = CurrentHost();
  while (host.PendingNotes() > 0) host.WaitForSound();
}

}  // namespace

void PlayMusic(std::string_view text) {
  MusicEntries result = InterpretMusic(text, music);
  for (const Note& note : result.entries) Enqueue(note);
  // What came before a bad command is queued, as it would have been played, then it fails.
  if (result.failure != 0) Raise(result.failure);
  if (!music.background) WaitUntilPlayedOut();
}

void Tone(double frequency, double ticks) {
  if (!(frequency <= kHighestTone) || !(ticks >= 0 && ticks <= kLongestToneTicks)) {
    Raise(kIllegalFunctionCall);
  }
  if (!music.background) WaitUntilPlayedOut();
  if (ticks == 0) return;
  Enqueue(Note{frequency < kLowestTone ? 0.0 : frequency, ticks * kClockTickSeconds});
}

void Beep() {
  WaitUntilPlayedOut();
  CurrentHost().QueueNote(Note{kBellFrequency, kBellTicks * kClockTickSeconds, true});
  WaitUntilPlayedOut();
}

void ResetSound() {
  music = MusicSettings{};
}

}  // namespace peklar
