#pragma once

#include <string>
#include <vector>

#include "tools/record/ResultsFile.h"
#include "tools/report/GroupStats.h"

// The two PDF reports and the workbook. Each returns false when the file could not be written.
namespace peklar::report {

// One participant's session: the form's answers, the result and the norms it rests on, the 15
// positions, and a chart of the seconds per position.
bool WriteParticipantReport(const record::Session& session, const std::string& path);

// A group of sessions: `selection` says which (all rows, or a date range).
bool WriteGroupReport(const std::vector<record::Session>& sessions, const GroupStats& stats,
                      const std::string& selection, int skippedRows, const std::string& path);

// Every session, one row each, in the columns of the newest record version (rows of earlier
// versions leave the columns they lack empty), with dates and times as the spreadsheet's own
// values; and a second sheet of one row per answered position.
bool WriteWorkbook(const std::vector<record::Session>& sessions, const std::string& path);

}  // namespace peklar::report
