#pragma once

#include "administration/TestState.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"

// The results screen of a completed test, in two parts around what the main sequence does
// between them (it ranks the result into the top-ten list and appends the results record):
// the score as it is given, then fifteen seconds to read it and the light-cyan frames that
// close it.
namespace peklar {

// Paints the participant's age, the count and the score; "--" for the percentile and the IQ,
// and no band marker, when the norms could not be read; the note on row 24 when the figures
// come from the shipped illustrative norms.
void ShowResults(const Participant& who, const TestOutcome& test, const TestScore& score,
                 bool illustrativeNorms);

// Holds the screen fifteen seconds (a key ends the hold and stays pending), then closes it.
void CloseResults();

}  // namespace peklar
