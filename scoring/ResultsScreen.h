#pragma once

#include "administration/TestState.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"

// The results screen of a completed test, in two parts around what the main sequence does
// between them (it ranks the result into the top-ten list and appends the results record):
// the score as it is given, then fifteen seconds to read it and the light-cyan frames that
// close it.
namespace peklar {

// Whether the participant sees the score: the count, the percentile, the IQ and the band. The
// operator may keep it from the screen (the test is scored, recorded and ranked all the same).
enum class ScoreOnScreen { Shown, Withheld };

// Paints the participant's age, the count and the score; "--" for the percentile and the IQ,
// and no band marker, when the norms could not be read; the note on row 24 when the figures
// come from the shipped illustrative norms. With the score withheld, the heading, the name and
// the age stay, and one line thanking the participant takes the place of the rest (no count,
// percentile, IQ, band or note of the norms).
void ShowResults(const Participant& who, const TestOutcome& test, const TestScore& score,
                 bool illustrativeNorms, ScoreOnScreen scoreOnScreen);

// Holds the screen fifteen seconds (a key ends the hold and stays pending), then closes it.
void CloseResults();

}  // namespace peklar
