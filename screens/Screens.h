#pragma once

// The presentation screens: title, introduction, instructions, the continue prompt, the closing
// screen of a completed test and the farewell.
namespace peklar {

// What the participant answered at the continue prompt: 0 leave, 1 another test for the same
// participant, 2 a new registration and then a test. Written only by AskContinue.
inline int continueAnswer = 0;

void ShowTitle();
void ShowIntroduction();
void ShowInstructions();
void AskContinue();
void ShowClosing();
[[noreturn]] void ShowFarewell();

}  // namespace peklar
