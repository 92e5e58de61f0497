#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "administration/TestState.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"

// The kinds the results record's column table (scoring/RecordColumnTable.h) is made of: what a
// row is written from, what the tools read back, and one column's description.
namespace peklar {

// What a row keeps beside the test: where and with what it was obtained.
struct RecordContext {
  std::string sessionId;       // a new UUID for each test recorded
  std::string programVersion;  // the project's version
  std::string hostName;
  NormsIdentity norms;  // the norms file the score was converted with
  // The operator's texts (UTF-8, any characters): who gave the test and where. Empty when the
  // operator has not said.
  std::string examiner = {};
  std::string site = {};
};

// How the test of a row ended: completed (scored, shown and ranked), abandoned (the
// participant quit it), interrupted (the run ended during it: the window closed, a signal).
// Rows of record versions 1 and 2 are all of completed tests.
enum class RecordStatus { Completed, Abandoned, Interrupted };
// Their names in the record, in the order of the enum.
inline constexpr std::array<std::string_view, 3> kRecordStatusNames{"completed", "abandoned",
                                                                    "interrupted"};
constexpr std::string_view StatusText(RecordStatus status) {
  return kRecordStatusNames.at(static_cast<std::size_t>(status));
}

// What a row is written from.
struct RowInputs {
  int version;  // the record version written
  const Participant& who;
  const TestOutcome& test;
  // The score of a completed test; none for a test that was not completed, whose row has no
  // raw score, percentile, IQ or band.
  const std::optional<TestScore>& score;
  const RecordContext& context;
  RecordStatus status;
  // The positions, from 1, whose answer was confirmed: 15 for a completed test. The columns of
  // the positions after them are empty.
  int positionsAnswered;
  std::string date;  // the system date, year first
  std::string time;  // HH:MM:SS
  const ItemRecord& At(int position) const {
    return test.items[static_cast<std::size_t>(position)];
  }
  bool NormsFigures() const { return score && score->normsRead; }
};

// A row as the tools read it back: every column's value that they use.
struct RecordedPosition {
  int item = 0;           // 1-60
  int correctOption = 0;  // 1-8; 0 when the item's figure file was missing
  int chosenOption = 0;   // 1-8
  bool right = false;
  double seconds = 0;
};
struct RecordedSession {
  int version = 0;                                  // 1 to 3
  std::string date;                                 // YYYY-MM-DD
  std::string time;                                 // HH:MM:SS
  std::string sessionId, programVersion, hostName;  // version 2 on
  RecordStatus status = RecordStatus::Completed;    // version 3 on; completed before
  int positionsAnswered = kItemsPerTest;            // version 3 on; 15 before
  std::string examiner, site;                       // version 3 on
  std::string name, sex, education;                 // sex and education: version 2 on
  std::string birthDate;
  int ageYears = 0, ageMonths = 0, ageDays = 0;
  double decimalAge = 0;
  int numberCorrect = 0;              // of a test not completed, the right answers so far
  std::optional<int> rawScore;        // none for a test not completed
  std::optional<int> percentile, iq;  // none when the norms could not be read, or not completed
  std::string band;
  std::string normsFile, normsSha256;     // version 2 on; empty without a norms file
  std::optional<bool> normsIllustrative;  // none for version 1, which did not record it
  int elapsedSeconds = 0;
  // Positions 1-15 at 0-14; those after the positions answered keep their zeros.
  std::array<RecordedPosition, kItemsPerTest> positions{};
  bool Completed() const { return status == RecordStatus::Completed; }
};

// What a field holds, which says how the reader checks it and how the workbook shows it.
enum class ColumnForm {
  Text,          // any text
  DateOrText,    // any text; in the workbook a date when it is one, YYYY-MM-DD
  Date,          // YYYY-MM-DD, in the years 1900-2099
  Time,          // HH:MM:SS
  Uuid,          // 8-4-4-4-12 lower-case hexadecimal digits
  Sha256,        // 64 lower-case hexadecimal digits, or empty
  Whole,         // a whole number from `lowest` to `highest`
  WholeOrEmpty,  // the same, or empty
  Real,          // a number from `lowest` to `highest`
  Flag,          // 1 or 0
  Item,          // a bank item, 1-60; in the workbook by its name, A1 ... E12
  Status,        // one of kRecordStatusNames
};

// The field of RecordedSession, or for a column of each position the field of RecordedPosition,
// that the reader fills from the column; none for a column the tools do not keep.
using RecordedField =
    std::variant<std::monostate, std::string RecordedSession::*, int RecordedSession::*,
                 double RecordedSession::*, std::optional<int> RecordedSession::*,
                 std::optional<bool> RecordedSession::*, RecordStatus RecordedSession::*,
                 int RecordedPosition::*, bool RecordedPosition::*, double RecordedPosition::*>;

struct RecordColumn {
  // The name in the header; for a column of each position, what follows "position N ".
  std::string_view name;
  // The name in version 1 when it was another; for a column of each position, what comes
  // before " N" there.
  std::string_view version1Name;
  std::string_view label;  // the head in the reports and the workbook, in Chinese and English
  int since;               // the record version the column first appears in
  ColumnForm form;
  double lowest, highest;  // the range of Whole, WholeOrEmpty, Real, Flag and Item
  RecordedField field;
  // The field's text (before the CSV quoting) for the row; `position` 1-15 for a column of each
  // position, 0 otherwise.
  std::string (*write)(const RowInputs& in, int position);
  bool twoDecimalCells;    // its cells in the workbook show two decimals
  std::string_view about;  // its content, for docs/RESULTS-RECORD.md
};

// The texts the record keeps for the form's answers and its reals, in UTF-8.
std::string SexText(Sex sex);
std::string EducationText(int education);
// A real with two decimals, whatever the locale says about decimal points.
std::string TwoDecimals(double value);

}  // namespace peklar
