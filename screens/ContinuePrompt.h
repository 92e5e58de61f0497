#pragma once

// The continue prompt after every test: another test, a new registration, or leave.
namespace peklar {

// What the participant answered: 0 leave, 1 another test for the same participant, 2 a new
// registration and then a test. Written only by AskContinue, which sets it to 0 before it asks,
// so that a prompt abandoned by a failure means leave.
inline int continueAnswer = 0;

void AskContinue();

}  // namespace peklar
