#include "app/MainSequence.h"

#include "app/EducationNames.h"
#include "app/ErrorPages.h"
#include "app/Failure.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Numbers.h"
#include "registration/RegistrationForm.h"
#include "screens/Screens.h"
#include "test/RunTest.h"
#include "topten/TopTen.h"

namespace peklar {

namespace {

// Steps 1 to 8: from the seed to the loaded top-ten list. Until the list is loaded a failure
// ends the run on an error page.
void OpeningSteps() {
  SeedRandom(Timer());
  SetFailureMode(FailureMode::AdapterPage);
  try {
    OpenGraphicsMode();
  } catch (const RuntimeFailure&) {
    // The display stays in text mode; the next step then fails with 5 and the general error
    // page follows, so the adapter message shows only for that moment.
    AdapterErrorPage();
  }
  SetFailureMode(FailureMode::ErrorPage);
  try {
    SetPixelCoordinates();
    FillEducationNames();
    ShowTitle();
    ShowIntroduction();
    LoadTopTen();  // switches on SkipFailures as its first step
  } catch (const RuntimeFailure& failure) {
    ErrorPage(failure.number);
  }
}

// Steps 9 and 10: registrations and tests as the participant asks, then the farewell. Every
// screen guards its own steps; Step here abandons whatever failure a screen let through.
[[noreturn]] void RegistrationAndTests() {
  Step([] { ShowTopTen(); });
  for (;;) {
    Step([] { RegistrationForm(); });
    Step([] { ShowInstructions(); });
    do {
      Step([] { RunTest(); });
      continueAnswer = 0;
      Step([] { AskContinue(); });
    } while (continueAnswer == 1);
    if (continueAnswer != 2) break;
  }
  ShowFarewell();
}

}  // namespace

int RunProgram() {
  SetFailureMode(FailureMode::AdapterPage);
  int status = 0;
  try {
    OpeningSteps();
    RegistrationAndTests();
  } catch (const EndOfRun& end) {
    status = end.exitStatus;
    if (end.interrupted) {
      // A closed window or a signal ends the run as the farewell would: the list is saved
      // (when it has been loaded), the farewell is not shown.
      if (topTenLoaded) Step([] { SaveTopTen(); });
      status = 0;
    }
  }
  CurrentHost().Finish(CurrentDisplay());
  return status;
}

}  // namespace peklar
