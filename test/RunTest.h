#pragma once

// One test of 15 items, from the test screen to the closing screen, or until the participant
// confirms quitting. Defined in test/TestLoop.cpp.
namespace peklar {

void RunTest();

}  // namespace peklar
