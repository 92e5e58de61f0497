#include "app/MainSequence.h"

#include "administration/RunTest.h"
#include "administration/TestState.h"
#include "app/ErrorPages.h"
#include "app/RunDirectoryCheck.h"
#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Numbers.h"
#include "platform/PairGlyphs.h"
#include "registration/EducationNames.h"
#include "registration/Participant.h"
#include "registration/RegistrationForm.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"
#include "scoring/ResultsRecord.h"
#include "scoring/ResultsScreen.h"
#include "screens/Closing.h"
#include "screens/ContinuePrompt.h"
#include "screens/Farewell.h"
#include "screens/Instructions.h"
#include "screens/Introduction.h"
#include "screens/Title.h"
#include "text/PairGlyphSource.h"
#include "topten/TopTenScreen.h"
#include "topten/TopTenTable.h"

namespace peklar {

void ResultsOfCompletedTest(const Participant& who, const TestOutcome& test) {
  TestScore score;
  Step([&] { score = ScoreTest(test.correctCount, who.decimalAge); });
  NormsIdentity norms;
  Step([&] { norms = IdentifyNorms(); });
  ShowResults(who, test, score, norms.illustrative);
  Step([&] { InsertResult(who, test.correctCount); });
  // On the disk before the hold, so that a crash or a closed window later loses nothing.
  AppendResultsRecord(who, test, score, CurrentRecordContext(norms));
  CloseResults();
}

void SaveListAndSayFarewell() {
  Step([] { SaveTopTen(); });  // before anything is shown, so a failed save shows nothing
  ShowFarewell();
}

namespace {

// From the seed to the loaded top-ten list. Until the list is loaded a failure ends the run on
// an error page.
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

// One test and, once it is completed, the three screens that follow it: the results, the
// top-ten list with the result ranked in, the closing screen. A quit test goes straight on.
void TestAndItsResults() {
  bool completed = false;
  Step([&] { completed = RunTest(); });
  if (!completed) return;
  Step([] { ResultsOfCompletedTest(participant, CurrentTestOutcome()); });
  Step([] { ShowTopTen(); });
  Step([] { ShowClosing(); });
}

// Registrations and tests as the participant asks, then the farewell. Under SkipFailures, Step
// here abandons whatever failure a screen let through and the sequence goes on.
void RegistrationAndTests() {
  Step([] { ShowTopTen(); });
  for (;;) {
    Step([] { RegistrationForm(); });
    Step([] { ShowInstructions(); });
    do {
      TestAndItsResults();
      Step([] { AskContinue(); });
    } while (continueAnswer == ContinueAnswer::SameParticipant);
    if (continueAnswer != ContinueAnswer::NewParticipant) break;
  }
  SaveListAndSayFarewell();
}

}  // namespace

int RunProgram() {
  // Before anything is shown: the operator learns now, not after a participant's test, that
  // results cannot be saved.
  if (!CheckRunDirectory()) return kQuitAtTheRunDirectoryCheck;
  SetFailureMode(FailureMode::AdapterPage);
  // A typed Chinese name shows in the glyph store's characters while it is typed.
  SetPairGlyphSource(&GlyphFromStore);
  int status = 0;
  try {
    OpeningSteps();
    RegistrationAndTests();  // the run ends after the farewell, with status 0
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
  SetPairGlyphSource(nullptr);
  return status;
}

}  // namespace peklar
