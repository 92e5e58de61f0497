#pragma once

// The continue prompt after every test: another test, a new registration, or leave.
namespace peklar {

// What the participant answered, with the numbers the answers always had. The main sequence
// runs the next test for SameParticipant, the form and then a test for NewParticipant, and
// leaves for anything else.
enum class ContinueAnswer : int {
  Leave = 0,
  SameParticipant = 1,  // another test for the same participant
  NewParticipant = 2,   // a new registration and then a test
};

// Written only by AskContinue, which sets it to Leave before it asks, so that a prompt abandoned
// by a failure means leave.
inline ContinueAnswer continueAnswer = ContinueAnswer::Leave;

void AskContinue();

}  // namespace peklar
