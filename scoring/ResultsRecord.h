#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "administration/TestState.h"
#include "platform/OperatorText.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"
#include "scoring/ResultsRecordColumns.h"

// The results record: one CSV row for every completed test, appended to "RESULTS.CSV" in the
// run directory when the results screen is shown, so that results can be collected (the norms
// tool reads them), and one for a test that was abandoned or interrupted. It is an addition
// beside the program's own files and changes nothing on the screens or in the top-ten list.
// docs/RESULTS-RECORD.md describes the file.
namespace peklar {

constexpr const char* kResultsRecordFileName = "RESULTS.CSV";

// The column names of the rows written now, in order (kRecordColumns in
// scoring/RecordColumnTable.h): the record version, the session, the participant, the test's
// figures and the norms, then "position N item", "position N correct option", "position N
// chosen option", "position N right" and "position N seconds" for the positions N = 1 to 15.
std::vector<std::string> ResultsRecordColumns();

// The context of a test completed now, with the norms its score was converted with.
RecordContext CurrentRecordContext(const NormsIdentity& norms);

// One CSV field: as it is, or between double quotes with its quotes doubled when it holds a
// comma, a double quote, a carriage return or a line feed. A field that a spreadsheet would
// take as a formula (one beginning with "=", "+", "-", "@", a tab or a carriage return, unless
// it is a plain number such as -3 or -0.50) gets a leading apostrophe first.
std::string CsvField(std::string_view text);

// The header row and the row of a completed test (from the participant, the test's outcome, the
// clock, `score` and `context`; the tests leave the context empty), each with CR LF. With
// score.normsRead false the percentile, IQ and band are left empty.
std::string ResultsRecordHeader();
std::string ResultsRecordRow(const Participant& who, const TestOutcome& test,
                             const TestScore& score, const RecordContext& context = {});

// The UTF-8 byte-order mark that a record begins with, before its header, so that spreadsheet
// programs take the file for UTF-8 (without it some read it as Latin-1).
constexpr std::string_view kRecordByteOrderMark = "\xEF\xBB\xBF";
// What a new (or empty) record begins with: the byte-order mark and the header row. A record
// that holds anything already is continued as it is, without either.
std::string ResultsRecordStart();

// The row of a test that was not completed, `status` abandoned or interrupted: its positions
// answered are the positions from the first whose choice was confirmed (choice not 0), and the
// columns of the positions after them are empty; its number correct is the test's count so far;
// it has no raw score, percentile, IQ or band. Throws std::invalid_argument for the status
// completed, whose row ResultsRecordRow makes.
std::string UnfinishedTestRow(const Participant& who, const TestOutcome& test, RecordStatus status,
                              const RecordContext& context = {});

// Under the run directory's lock, appends the row with one write (after the byte-order mark and
// the header when the file is empty) and flushes it to the disk; a record that does not exist
// yet is written whole to a new file (for its owner only) that is then renamed into place. Each
// file step is a Step: under SkipFailures a record that cannot be written is abandoned silently,
// and a failed write leaves the file as it was (or leaves no file).
void AppendResultsRecord(const Participant& who, const TestOutcome& test, const TestScore& score,
                         const RecordContext& context = {});
// The same for the row of a test that was not completed (UnfinishedTestRow).
void AppendUnfinishedTestRecord(const Participant& who, const TestOutcome& test,
                                RecordStatus status, const RecordContext& context = {});

// For the start-up check of the run directory: why an existing record could not be appended to
// (a link, a read-only file), in words for the operator in both languages; nothing when it can.
// Changes nothing.
std::optional<OperatorText> ResultsRecordProblem();

}  // namespace peklar
