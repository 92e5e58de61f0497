#pragma once

// SIGINT and SIGTERM ask the run to end, as closing the window does. The handler raises a flag
// and makes a descriptor readable, so that a host sleeping on it wakes; the host looks at the
// flag at its next call and ends the run there.
namespace peklar {

void InstallStopSignals();
void RestoreStopSignals();

bool StopRequested();
void RequestStop();  // the window was closed

// Readable once a stop has been asked for (by a signal or RequestStop); -1 if there is none.
int StopDescriptor();

}  // namespace peklar
