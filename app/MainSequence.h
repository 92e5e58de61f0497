#pragma once

// The whole life of a run on the installed host: the main sequence from the title to the
// farewell, the failure rule and the error pages. Returns the exit status (0 after the
// farewell, 1 after an error page, or the status an EndOfRun carried).
namespace peklar {

int RunProgram();

}  // namespace peklar
