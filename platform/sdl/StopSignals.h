#pragma once

// SIGINT and SIGTERM ask the run to end, as closing the window does. The handler only raises a
// flag; the host looks at it at its next call and ends the run there.
namespace peklar {

void InstallStopSignals();
void RestoreStopSignals();

bool StopRequested();
void RequestStop();  // the window was closed

}  // namespace peklar
