#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The results record RESULTS.CSV as the tools read it: rows of record version 2 (98 columns,
// the first "2") and of version 1 (74 columns, the first a date, written before the version
// column existed), in any mix, since a record begun by an older program is continued by a newer
// one without a new header. docs/RESULTS-RECORD.md describes both.
namespace peklar::record {

constexpr int kPositions = 15;

struct Position {
  int item = 0;           // 1-60
  int correctOption = 0;  // 1-8; 0 when the item's figure file was missing
  int chosenOption = 0;   // 1-8
  bool right = false;
  double seconds = 0;
};

struct Session {
  int line = 0;                                     // where the row starts in the file
  int version = 0;                                  // 1 or 2
  std::string date;                                 // YYYY-MM-DD
  std::string time;                                 // HH:MM:SS
  std::string sessionId, programVersion, hostName;  // version 2 only
  std::string name, sex, education;                 // sex and education: version 2 only
  std::string birthDate;
  int ageYears = 0, ageMonths = 0, ageDays = 0;
  double decimalAge = 0;
  int numberCorrect = 0;
  int rawScore = 0;
  std::optional<int> percentile, iq;  // none when the norms could not be read
  std::string band;
  std::string normsFile, normsSha256;     // version 2 only; empty without a norms file
  std::optional<bool> normsIllustrative;  // none for version 1, which did not record it
  int elapsedSeconds = 0;
  std::array<Position, kPositions> positions{};

  // A name for the session in messages and file names: its id, or "line N" for version 1.
  std::string Key() const;
};

struct ReadOutcome {
  std::vector<Session> sessions;
  std::vector<std::string> skipped;  // "line N: why", one for every row that is no result
};

// Every session of the record. A row that is not a whole, consistent result (a row cut short,
// a field out of its range, a count that does not match its right answers) is skipped and
// named by its line, never guessed at. Header rows of either version are passed over.
ReadOutcome ReadResultsFile(std::string_view csv);

// The columns of each version, in order.
const std::vector<std::string>& ColumnsOfVersion(int version);

}  // namespace peklar::record
