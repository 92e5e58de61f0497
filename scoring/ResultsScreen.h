#pragma once

#include "administration/TestState.h"
#include "registration/Participant.h"

// The results screen: the score of a completed test, its entry into the top-ten list and the
// results record, fifteen seconds to read it, and the light-cyan frames that close it.
namespace peklar {

void ShowResults(const Participant& who, const TestOutcome& test);

}  // namespace peklar
