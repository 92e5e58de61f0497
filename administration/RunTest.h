#pragma once

// One test of 15 items: the test screen, then item by item until the fifteenth is answered or
// the participant confirms quitting. Returns true for a completed test, whose outcome
// (CurrentTestOutcome) the main sequence then hands to the results screen; false for a quit one.
namespace peklar {

bool RunTest();

}  // namespace peklar
