#pragma once

#include "administration/TestState.h"
#include "registration/Participant.h"

// The whole life of a run on the installed host: the check of the run directory, the main
// sequence from the title to the farewell, the failure rule and the error pages.
namespace peklar {

// Returns the exit status (0 after the farewell, 1 after an error page, 4 when the operator quit
// at the run directory's check, or the status an EndOfRun carried).
//
// Every test leaves its row in the results record: a completed one as its results are shown,
// one that the participant quits (Esc, then Y) as it ends, with the status abandoned, and one
// during which the window is closed or a signal arrives as the run ends, with the status
// interrupted, before the list is saved. The rows of tests not completed hold the answers
// confirmed so far and no score, and such a test is never ranked into the list.
int RunProgram();

// The steps of the main sequence that follow a completed test and that end the run, each a
// Step of its own under SkipFailures; a failure that escapes them (the record's context) ends
// the rest of the group as a failing step of the main sequence would.
//
// The results of a completed test, in this order: the test scored with the norms and the norms
// identified, the results screen painted, the result ranked into the top-ten list, the results
// record appended (on the disk before the hold), the fifteen-second hold and the closing frames.
void ResultsOfCompletedTest(const Participant& who, const TestOutcome& test);

// Leaving: the top-ten list saved before anything is shown, then the farewell, which leaves the
// display in text mode.
void SaveListAndSayFarewell();

}  // namespace peklar
