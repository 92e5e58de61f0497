#pragma once

// The run directory, checked before the title: can the program write there what it writes (the
// top-ten list, the results record, the glyph store's growth)? What cannot be written is told to
// the operator through the host before any participant is tested.
namespace peklar {

// The exit status of a run the operator ended at the check.
constexpr int kQuitAtTheRunDirectoryCheck = 4;

// True when everything can be written, or the operator chose to go on without saving what
// cannot (each write then fails as its own failure rule says); false when the operator chose to
// quit. Changes nothing in the directory but the lock file and a probe file that it removes.
bool CheckRunDirectory();

// Starts the check's probe of a new file on a thread of its own: it makes, syncs and removes a
// small file, which takes under a millisecond on an idle disk and tens of them on a busy one,
// and so runs while the window opens (peklar's start); CheckRunDirectory then takes its answer.
// Without it CheckRunDirectory probes by itself.
void StartNewFileProbe();

}  // namespace peklar
