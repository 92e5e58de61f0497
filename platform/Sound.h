#pragma once

#include <string_view>

// Tones and music through one 38-entry note queue that plays in the background.
namespace peklar {

constexpr int kNoteQueueLength = 38;
constexpr double kClockTickSeconds = 65536.0 / 1193180.0;  // one tick of the 18.2 Hz clock

void PlayMusic(std::string_view music);
void Tone(double frequency, double ticks);
void Beep();
void ResetSound();  // music settings and play mode back to their start values

}  // namespace peklar
