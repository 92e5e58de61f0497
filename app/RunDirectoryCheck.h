#pragma once

#include <vector>

#include "app/OperatorSettings.h"
#include "platform/OperatorText.h"

// The check before the title: can the program write in its run directory what it writes there
// (the top-ten list, the results record, the glyph store's growth), and are the operator's
// settings used as written? What cannot be written, and each line of the settings file that is
// not used, is told to the operator through the host before any participant is tested.
namespace peklar {

// The exit status of a run the operator ended at the check.
constexpr int kQuitAtTheRunDirectoryCheck = 4;

// What in the current directory would keep the program from writing there, each in words for
// the operator in both languages; empty when it can write everything. Changes nothing in the
// directory but the lock file and a probe file that it removes.
std::vector<OperatorText> RunDirectoryProblems();

// True when there is nothing to tell, or the operator chose to go on (each write that cannot be
// made then fails as its own failure rule says, and the settings not used keep their
// defaults); false when the operator chose to quit.
bool CheckAtStart(const SettingsRead& settings);

// Starts the check's probe of a new file on a thread of its own: it makes, syncs and removes a
// small file, which takes under a millisecond on an idle disk and tens of them on a busy one,
// and so runs while the window opens (peklar's start); RunDirectoryProblems then takes its
// answer. Without it RunDirectoryProblems probes by itself.
void StartNewFileProbe();

}  // namespace peklar
