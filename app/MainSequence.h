#pragma once

// The whole life of a run on the installed host: the check of the run directory, the main
// sequence from the title to the farewell, the failure rule and the error pages. Returns the
// exit status (0 after the farewell, 1 after an error page, 4 when the operator quit at the run
// directory's check, or the status an EndOfRun carried).
namespace peklar {

int RunProgram();

}  // namespace peklar
