#pragma once

#include "administration/TestState.h"
#include "app/OperatorSettings.h"
#include "registration/Participant.h"
#include "scoring/NormsIdentity.h"
#include "scoring/RecordColumn.h"

// The whole life of a run on the installed host: the check of the run directory, the main
// sequence from the title to the farewell, the failure rule and the error pages.
namespace peklar {

// Returns the exit status (0 after the farewell, 1 after an error page, 4 when the operator quit
// at the check before the title, or the status an EndOfRun carried). The operator's settings
// are read from the run directory first (app/OperatorSettings.h); every row of the record
// keeps their examiner and site.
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
// identified, the results screen painted (with the score, or without it when the operator's
// settings keep it from the participant), the result ranked into the top-ten list, the results
// record appended with the settings' examiner and site (on the disk before the hold), the
// fifteen-second hold and the closing frames.
void ResultsOfCompletedTest(const Participant& who, const TestOutcome& test,
                            const OperatorSettings& settings);

// The record's context of a test ended now, with the norms its score was converted with (none
// for a test not completed) and the operator's examiner and site.
RecordContext RecordContextNow(const NormsIdentity& norms, const OperatorSettings& settings);

// Leaving: the top-ten list saved before anything is shown, then the farewell, which leaves the
// display in text mode.
void SaveListAndSayFarewell();

}  // namespace peklar
