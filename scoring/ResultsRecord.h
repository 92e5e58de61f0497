#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "administration/TestState.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"

// The results record: one CSV row for every completed test, appended to "RESULTS.CSV" in the
// run directory when the results screen is shown, so that results can be collected (the norms
// tool reads them). It is an addition beside the program's own files and changes nothing on
// the screens or in the top-ten list. docs/RESULTS-RECORD.md describes the file.
namespace peklar {

constexpr const char* kResultsRecordFileName = "RESULTS.CSV";

// The column names in order: the test's figures, then "item N", "answer N", "choice N" and
// "seconds N" for the positions N = 1 to 15.
std::vector<std::string> ResultsRecordColumns();

// One CSV field: as it is, or between double quotes with its quotes doubled when it holds a
// comma, a double quote, a carriage return or a line feed.
std::string CsvField(std::string_view text);

// The header row and the row of a completed test (from the participant, the test's outcome, the
// clock and `score`), each with CR LF. With score.normsRead false the percentile, IQ and band
// are left empty.
std::string ResultsRecordHeader();
std::string ResultsRecordRow(const Participant& who, const TestOutcome& test,
                             const TestScore& score);

// Appends the row (after the header when the file is new or empty) with one write and flushes
// it to the disk. Each file step is a Step: under SkipFailures a record that cannot be written
// is abandoned silently, and a failed write leaves the file as it was.
void AppendResultsRecord(const Participant& who, const TestOutcome& test, const TestScore& score);

}  // namespace peklar
