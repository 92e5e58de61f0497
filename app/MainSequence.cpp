#include "app/MainSequence.h"

#include <optional>

#include "administration/RunTest.h"
#include "administration/TestState.h"
#include "app/ErrorPages.h"
#include "app/OperatorSettings.h"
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

namespace {

// The row that the test under way still owes the results record, so that a run that ends early
// (the window closed, a signal) writes it before it ends: from the start of a test until its
// result is ranked in, the row of a test not completed (interrupted, or abandoned once the
// participant has quit it); from then until its row is written, the completed test's own row,
// with the score it was shown.
struct OwedRow {
  enum class Kind { None, Unfinished, Completed };
  Kind kind = Kind::None;
  RecordStatus status = RecordStatus::Interrupted;  // of an unfinished test
  TestScore score;                                  // of a completed one
  NormsIdentity norms;
};
OwedRow owedRow;

// The row of the test just stopped, with the answers confirmed so far and no score.
void RecordUnfinishedTest(RecordStatus status, const OperatorSettings& settings) {
  NormsIdentity norms;
  Step([&] { norms = IdentifyNorms(); });
  AppendUnfinishedTestRecord(participant, CurrentTestOutcome(), status,
                             RecordContextNow(norms, settings));
}

// Writes the row owed, if any. Should the run end while it is written, it is still owed, and
// the end of the run writes it.
void WriteOwedRow(const OperatorSettings& settings) {
  const OwedRow owed = owedRow;
  switch (owed.kind) {
    case OwedRow::Kind::None:
      break;
    case OwedRow::Kind::Unfinished:
      Step([&] { RecordUnfinishedTest(owed.status, settings); });
      break;
    case OwedRow::Kind::Completed:
      Step([&] {
        AppendResultsRecord(participant, CurrentTestOutcome(), owed.score,
                            RecordContextNow(owed.norms, settings));
      });
      break;
  }
  owedRow = {};
}

}  // namespace

RecordContext RecordContextNow(const NormsIdentity& norms, const OperatorSettings& settings) {
  RecordContext context = CurrentRecordContext(norms);
  context.examiner = settings.examiner;
  context.site = settings.site;
  return context;
}

void ResultsOfCompletedTest(const Participant& who, const TestOutcome& test,
                            const OperatorSettings& settings) {
  TestScore score;
  Step([&] { score = ScoreTest(test.correctCount, who.decimalAge); });
  NormsIdentity norms;
  Step([&] { norms = IdentifyNorms(); });
  ShowResults(who, test, score, norms.illustrative,
              settings.showScores ? ScoreOnScreen::Shown : ScoreOnScreen::Withheld);
  // Ranked in, the result is the completed test's: should the run end before its row is
  // written, that row is written as the run ends.
  if (owedRow.kind == OwedRow::Kind::Unfinished) {
    owedRow = {OwedRow::Kind::Completed, RecordStatus::Completed, score, norms};
  }
  Step([&] { InsertResult(who, test.correctCount); });
  // On the disk before the hold, so that a crash or a closed window later loses nothing.
  AppendResultsRecord(who, test, score, RecordContextNow(norms, settings));
  owedRow = {};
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

// The top-ten list's screen, unless the operator's settings keep the scores from the
// participant; the list is loaded, ranked and saved all the same. The screen ends cleared, and
// so does its absence, so the next screen begins as it would after it.
void TopTenScreen(const OperatorSettings& settings) {
  if (settings.showScores) {
    Step([] { ShowTopTen(); });
  } else {
    Step([] { ClearScreen(); });
  }
}

// One test and, once it is completed, the three screens that follow it: the results, the
// top-ten list with the result ranked in, the closing screen. A test that ends otherwise leaves
// the row of a test not completed in the results record before the sequence goes on: abandoned
// when the participant quit it (also before answering anything: the participant did come),
// interrupted when a failure cut it short (the rule skipped it); it is never ranked.
void TestAndItsResults(const OperatorSettings& settings) {
  std::optional<bool> completed;
  owedRow = {OwedRow::Kind::Unfinished, RecordStatus::Interrupted, {}, {}};
  Step([&] { completed = RunTest(); });
  if (completed != true) {
    if (completed.has_value()) owedRow.status = RecordStatus::Abandoned;
    WriteOwedRow(settings);
    return;
  }
  Step([&] { ResultsOfCompletedTest(participant, CurrentTestOutcome(), settings); });
  owedRow = {};
  TopTenScreen(settings);
  Step([] { ShowClosing(); });
}

// Registrations and tests as the participant asks, then the farewell. Under SkipFailures, Step
// here abandons whatever failure a screen let through and the sequence goes on.
void RegistrationAndTests(const OperatorSettings& settings) {
  TopTenScreen(settings);
  for (;;) {
    Step([] { RegistrationForm(); });
    Step([] { ShowInstructions(); });
    do {
      TestAndItsResults(settings);
      Step([] { AskContinue(); });
    } while (continueAnswer == ContinueAnswer::SameParticipant);
    if (continueAnswer != ContinueAnswer::NewParticipant) break;
  }
  SaveListAndSayFarewell();
}

}  // namespace

int RunProgram() {
  // Before anything is shown: the operator learns now, not after a participant's test, that
  // results cannot be saved, or that a setting is not used as written.
  const SettingsRead settings = ReadOperatorSettings();
  if (!CheckAtStart(settings)) return kQuitAtTheRunDirectoryCheck;
  SetFailureMode(FailureMode::AdapterPage);
  // A typed Chinese name shows in the glyph store's characters while it is typed.
  SetPairGlyphSource(&GlyphFromStore);
  int status = 0;
  try {
    OpeningSteps();
    RegistrationAndTests(settings.settings);  // the run ends after the farewell, with status 0
  } catch (const EndOfRun& end) {
    status = end.exitStatus;
    if (end.interrupted) {
      // A closed window or a signal ends the run as the farewell would: the test under way
      // leaves its row in the results record, the list is saved (when it has been loaded), the
      // farewell is not shown.
      WriteOwedRow(settings.settings);
      if (topTenLoaded) Step([] { SaveTopTen(); });
      status = 0;
    }
    owedRow = {};
  }
  CurrentHost().Finish(CurrentDisplay());
  SetPairGlyphSource(nullptr);
  return status;
}

}  // namespace peklar
