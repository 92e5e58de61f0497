#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "administration/TestState.h"
#include "platform/Gb2312.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"

// The columns of the results record, in one table: for each its name in the header, its head in
// the reports, the record version it first appears in, how its field is written from what the
// row is made of, and how the tools' reader (tools/record) reads it back. The writer
// (ResultsRecordRow and the header), the reader, the workbook and the reports take the columns
// from here, and a test checks docs/RESULTS-RECORD.md against the table. A new column is one
// entry of kRecordColumns, with the version it is new in (and, when the tools are to know its
// value, one field of RecordedSession or RecordedPosition).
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

// The columns in the order of a row: the row's own columns, then those of each position,
// repeated for the positions 1 to 15. A version's row has the columns whose `since` it has
// reached, in this order.
inline constexpr std::array kRecordColumns{
    RecordColumn{
        .name = "record version",
        .version1Name = {},
        .label = "记录版本 Record version",
        .since = 2,
        .form = ColumnForm::Whole,
        // The reader has told the row's version by this field already.
        .lowest = 2,
        .highest = 32767,
        .field = &RecordedSession::version,
        .write = [](const RowInputs& in, int) { return std::to_string(in.version); },
        .twoDecimalCells = false,
        .about = "the row's record version: the first field of every row since version 2",
    },
    RecordColumn{
        .name = "date",
        .version1Name = {},
        .label = "测验日期 Date",
        .since = 1,
        .form = ColumnForm::Date,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::date,
        .write = [](const RowInputs& in, int) { return in.date; },
        .twoDecimalCells = false,
        .about = "the date of the test, year first (`1996-05-17`): the system date as the "
                 "program keeps it (the test date the participant confirmed on the form), when "
                 "the row is written (as the results screen is shown, or as a test not "
                 "completed ends)",
    },
    RecordColumn{
        .name = "time",
        .version1Name = {},
        .label = "时间 Time",
        .since = 1,
        .form = ColumnForm::Time,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::time,
        .write = [](const RowInputs& in, int) { return in.time; },
        .twoDecimalCells = false,
        .about = "the time of day at that moment, `HH:MM:SS`",
    },
    RecordColumn{
        .name = "session id",
        .version1Name = {},
        .label = "会话编号 Session id",
        .since = 2,
        .form = ColumnForm::Uuid,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::sessionId,
        .write = [](const RowInputs& in, int) { return in.context.sessionId; },
        .twoDecimalCells = false,
        .about = "a random UUID (version 4), new for every test recorded, from the operating "
                 "system's random source",
    },
    // How the test ended, and how far it went: near the front, where a reader sorting rows
    // sees them first.
    RecordColumn{
        .name = "status",
        .version1Name = {},
        .label = "状态 Status",
        .since = 3,
        .form = ColumnForm::Status,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::status,
        .write = [](const RowInputs& in, int) { return std::string(StatusText(in.status)); },
        .twoDecimalCells = false,
        .about = "how the test ended: `completed` (scored and shown), `abandoned` (the "
                 "participant quit it) or `interrupted` (the run ended during it); rows of "
                 "versions 1 and 2 are all of completed tests",
    },
    RecordColumn{
        .name = "positions answered",
        .version1Name = {},
        .label = "已答题数 Positions answered",
        .since = 3,
        .form = ColumnForm::Whole,
        .lowest = 0,
        .highest = kItemsPerTest,
        .field = &RecordedSession::positionsAnswered,
        .write = [](const RowInputs& in, int) { return std::to_string(in.positionsAnswered); },
        .twoDecimalCells = false,
        .about = "how many positions, from the first, had their answer confirmed, 0–15: 15 for "
                 "a completed test; the columns of the positions after them are empty",
    },
    RecordColumn{
        .name = "program version",
        .version1Name = {},
        .label = "程序版本 Program version",
        .since = 2,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::programVersion,
        .write = [](const RowInputs& in, int) { return in.context.programVersion; },
        .twoDecimalCells = false,
        .about = "the program's version (`1.0.0`)",
    },
    RecordColumn{
        .name = "host name",
        .version1Name = {},
        .label = "计算机 Host",
        .since = 2,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::hostName,
        .write = [](const RowInputs& in, int) { return in.context.hostName; },
        .twoDecimalCells = false,
        .about = "the computer's host name",
    },
    // The operator's texts, written as typed (quoted and guarded against formulas as the name).
    RecordColumn{
        .name = "examiner",
        .version1Name = {},
        .label = "主试 Examiner",
        .since = 3,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::examiner,
        .write = [](const RowInputs& in, int) { return in.context.examiner; },
        .twoDecimalCells = false,
        .about = "who gave the test, as the operator's settings name them (UTF-8); empty when "
                 "they do not",
    },
    RecordColumn{
        .name = "site",
        .version1Name = {},
        .label = "地点 Site",
        .since = 3,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::site,
        .write = [](const RowInputs& in, int) { return in.context.site; },
        .twoDecimalCells = false,
        .about = "where the test was given, as the operator's settings name it (UTF-8); empty "
                 "when they do not",
    },
    RecordColumn{
        .name = "name",
        .version1Name = {},
        .label = "姓名 Name",
        .since = 1,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::name,
        // The program's texts are GB2312; the record is UTF-8 throughout.
        .write = [](const RowInputs& in, int) { return Utf8FromGb(in.who.name); },
        .twoDecimalCells = false,
        .about = "the participant's name as stored (at most 15 bytes of GB2312, trailing blanks "
                 "included), converted to UTF-8",
    },
    RecordColumn{
        .name = "sex",
        .version1Name = {},
        .label = "性别 Sex",
        .since = 2,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::sex,
        .write = [](const RowInputs& in, int) { return SexText(in.who.sex); },
        .twoDecimalCells = false,
        .about = "the form's answer: `男` or `女`",
    },
    RecordColumn{
        .name = "education",
        .version1Name = {},
        .label = "文化程度 Education",
        .since = 2,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::education,
        .write = [](const RowInputs& in, int) { return EducationText(in.who.education); },
        .twoDecimalCells = false,
        .about = "the education level chosen on the form, by its name (`小学及以下` … "
                 "`研究生及以上`)",
    },
    RecordColumn{
        .name = "birth date",
        .version1Name = {},
        .label = "出生日期 Birth date",
        .since = 1,
        .form = ColumnForm::DateOrText,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::birthDate,
        .write = [](const RowInputs& in, int) { return Utf8FromGb(in.who.birthDate); },
        .twoDecimalCells = false,
        .about = "the birth date, year first, as the form stored it",
    },
    RecordColumn{
        .name = "age years",
        .version1Name = {},
        .label = "年龄·岁 Age years",
        .since = 1,
        .form = ColumnForm::Whole,
        .lowest = -200,
        .highest = 200,
        .field = &RecordedSession::ageYears,
        .write = [](const RowInputs& in, int) { return std::to_string(in.who.ageYears); },
        .twoDecimalCells = false,
        .about = "the age in whole years, as the results screen shows it",
    },
    RecordColumn{
        .name = "age months",
        .version1Name = {},
        .label = "年龄·月 Age months",
        .since = 1,
        .form = ColumnForm::Whole,
        .lowest = -12,
        .highest = 12,
        .field = &RecordedSession::ageMonths,
        .write = [](const RowInputs& in, int) { return std::to_string(in.who.ageMonths); },
        .twoDecimalCells = false,
        .about = "the months beyond the whole years, as the results screen shows them",
    },
    RecordColumn{
        .name = "age days",
        .version1Name = {},
        .label = "年龄·天 Age days",
        .since = 1,
        .form = ColumnForm::Whole,
        .lowest = -31,
        .highest = 31,
        .field = &RecordedSession::ageDays,
        .write = [](const RowInputs& in, int) { return std::to_string(in.who.ageDays); },
        .twoDecimalCells = false,
        .about = "the days beyond the whole months, as the results screen shows them",
    },
    RecordColumn{
        .name = "decimal age",
        .version1Name = {},
        .label = "十进制年龄 Decimal age",
        .since = 1,
        .form = ColumnForm::Real,
        .lowest = -200,
        .highest = 200,
        .field = &RecordedSession::decimalAge,
        .write = [](const RowInputs& in, int) { return TwoDecimals(in.who.decimalAge); },
        .twoDecimalCells = true,
        .about = "the decimal age, two decimals (`26.19`): the figure that chooses the norms line",
    },
    RecordColumn{
        .name = "number correct",
        .version1Name = {},
        .label = "答对题数 Number correct",
        .since = 1,
        .form = ColumnForm::Whole,
        .lowest = 0,
        .highest = kItemsPerTest,
        .field = &RecordedSession::numberCorrect,
        .write = [](const RowInputs& in, int) { return std::to_string(in.test.correctCount); },
        .twoDecimalCells = false,
        .about = "correct answers, 0–15; of a test not completed, the right answers so far",
    },
    RecordColumn{
        .name = "raw score",
        .version1Name = {},
        .label = "原始分 Raw score",
        .since = 1,
        .form = ColumnForm::WholeOrEmpty,
        .lowest = 0,
        .highest = 4 * kItemsPerTest,
        .field = &RecordedSession::rawScore,
        .write = [](const RowInputs& in, int) -> std::string {
          return in.score ? std::to_string(in.score->rawScore) : "";
        },
        .twoDecimalCells = false,
        .about = "4 × the number correct, 0–60; empty for a test not completed",
    },
    // Without norms the figures are no measurement, and a test not completed has none: the
    // three fields stay empty.
    RecordColumn{
        .name = "percentile",
        .version1Name = {},
        .label = "百分位 Percentile",
        .since = 1,
        .form = ColumnForm::WholeOrEmpty,
        .lowest = -32768,
        .highest = 32767,
        .field = &RecordedSession::percentile,
        .write = [](const RowInputs& in, int) -> std::string {
          return in.NormsFigures() ? std::to_string(in.score->percentile) : "";
        },
        .twoDecimalCells = false,
        .about = "the percentile from the norms, unclamped (it can exceed 100; the screen shows "
                 "at most 100); empty when the norms could not be read or the test was not "
                 "completed",
    },
    RecordColumn{
        .name = "iq",
        .version1Name = {},
        .label = "智商 IQ",
        .since = 1,
        .form = ColumnForm::WholeOrEmpty,
        .lowest = -32768,
        .highest = 32767,
        .field = &RecordedSession::iq,
        .write = [](const RowInputs& in, int) -> std::string {
          return in.NormsFigures() ? std::to_string(in.score->iq) : "";
        },
        .twoDecimalCells = false,
        .about = "the IQ figure, computed from the unclamped percentile; empty when the norms "
                 "could not be read or the test was not completed",
    },
    RecordColumn{
        .name = "band",
        .version1Name = {},
        .label = "智力等级 Band",
        .since = 1,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::band,
        .write = [](const RowInputs& in, int) -> std::string {
          return in.NormsFigures()
                     ? std::string(kBandLabels.at(static_cast<std::size_t>(in.score->band)))
                     : "";
        },
        .twoDecimalCells = false,
        .about = "the ability band's label in UTF-8 (`超优`, `优秀`, `中上`, `中等`, `中下`, "
                 "`低能`, `缺陷`); empty when the norms could not be read or the test was not "
                 "completed",
    },
    RecordColumn{
        .name = "norms file",
        .version1Name = {},
        .label = "常模文件 Norms file",
        .since = 2,
        .form = ColumnForm::Text,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::normsFile,
        .write = [](const RowInputs& in, int) { return in.context.norms.fileName; },
        .twoDecimalCells = false,
        .about = "the name of the norms file as found in the run directory (`PERCENT.DAT`, "
                 "whatever its letter case); empty when there is none",
    },
    RecordColumn{
        .name = "norms sha256",
        .version1Name = {},
        .label = "常模 SHA-256 Norms SHA-256",
        .since = 2,
        .form = ColumnForm::Sha256,
        .lowest = 0,
        .highest = 0,
        .field = &RecordedSession::normsSha256,
        .write = [](const RowInputs& in, int) { return in.context.norms.sha256; },
        .twoDecimalCells = false,
        .about = "the SHA-256 of that file's bytes, 64 lower-case hexadecimal digits; empty when "
                 "there is none",
    },
    RecordColumn{
        .name = "norms illustrative",
        .version1Name = {},
        .label = "示例常模 Illustrative norms",
        .since = 2,
        .form = ColumnForm::Flag,
        .lowest = 0,
        .highest = 1,
        .field = &RecordedSession::normsIllustrative,
        .write = [](const RowInputs& in, int) -> std::string {
          return in.context.norms.illustrative ? "1" : "0";
        },
        .twoDecimalCells = false,
        .about = "`1` when that file is the shipped illustrative norms (known by their SHA-256, "
                 "`fbc90f3d…a39301`), `0` otherwise (also without a norms file)",
    },
    RecordColumn{
        .name = "elapsed seconds",
        .version1Name = {},
        .label = "总用时·秒 Elapsed seconds",
        .since = 1,
        .form = ColumnForm::Whole,
        .lowest = 0,
        .highest = 1000000,
        .field = &RecordedSession::elapsedSeconds,
        .write = [](const RowInputs& in, int) { return std::to_string(in.test.elapsedSeconds); },
        .twoDecimalCells = true,
        .about = "whole seconds from the start of the test to the last confirmed answer, as the "
                 "clock line last showed them (through midnight, counted on)",
    },
    // What was shown at each position of the test and how it was answered.
    RecordColumn{
        .name = "item",
        .version1Name = {},
        .label = "题目 item",
        .since = 1,
        .form = ColumnForm::Item,
        .lowest = 1,
        .highest = 60,
        .field = &RecordedPosition::item,
        .write = [](const RowInputs& in, int n) { return std::to_string(in.At(n).item); },
        .twoDecimalCells = false,
        .about = "the item number (1–60) shown at position N",
    },
    RecordColumn{
        .name = "correct option",
        .version1Name = "answer",
        .label = "正确选项 correct option",
        .since = 1,
        .form = ColumnForm::Whole,
        // 0 to 8, or 7 and 9, the matrix's slot, which a malformed figure file's answer record
        // can name (docs/CHANGES.md).
        .lowest = 0,
        .highest = 9,
        .field = &RecordedPosition::correctOption,
        .write = [](const RowInputs& in, int n) { return std::to_string(in.At(n).answerPosition); },
        .twoDecimalCells = false,
        .about = "where the correct option was drawn, 1–8 (0 when the item's figure file was "
                 "missing, so no answer could be right; 7 or 9 when a malformed figure file names "
                 "the matrix as its answer, which no choice matches)",
    },
    RecordColumn{
        .name = "chosen option",
        .version1Name = "choice",
        .label = "所选选项 chosen option",
        .since = 1,
        .form = ColumnForm::Whole,
        .lowest = 1,
        .highest = 8,
        .field = &RecordedPosition::chosenOption,
        .write = [](const RowInputs& in, int n) { return std::to_string(in.At(n).choice); },
        .twoDecimalCells = false,
        .about = "the option the participant confirmed, 1–8",
    },
    RecordColumn{
        .name = "right",
        .version1Name = {},
        .label = "对错 right",
        .since = 2,
        .form = ColumnForm::Flag,
        .lowest = 0,
        .highest = 1,
        .field = &RecordedPosition::right,
        // Right as the test loop counts it: the confirmed option is where the correct one was
        // drawn (never when the item's figure file was missing, answer position 0).
        .write = [](const RowInputs& in, int n) -> std::string {
          const ItemRecord& item = in.At(n);
          return item.answerPosition != 0 && item.choice == item.answerPosition ? "1" : "0";
        },
        .twoDecimalCells = false,
        .about = "`1` when the chosen option is the correct one, `0` otherwise (in version 1 "
                 "the reader works it out from the two options)",
    },
    RecordColumn{
        .name = "seconds",
        .version1Name = {},
        .label = "用时·秒 seconds",
        .since = 1,
        .form = ColumnForm::Real,
        .lowest = 0,
        .highest = 1e6,
        .field = &RecordedPosition::seconds,
        .write = [](const RowInputs& in, int n) { return TwoDecimals(in.At(n).seconds); },
        .twoDecimalCells = true,
        .about = "seconds from the item being drawn to the confirmed choice, two decimals (time "
                 "spent on a quit question that was declined is included)",
    },
};

// A column of each position is one whose value the reader keeps for the position.
constexpr bool IsPositionColumn(const RecordColumn& column) {
  return std::holds_alternative<int RecordedPosition::*>(column.field) ||
         std::holds_alternative<bool RecordedPosition::*>(column.field) ||
         std::holds_alternative<double RecordedPosition::*>(column.field);
}

// The version of the rows written now, their first field: the newest version a column of the
// table appears in. Rows of earlier versions may stand earlier in a file; the tools read them.
inline constexpr int kResultsRecordVersion =
    std::max_element(kRecordColumns.begin(), kRecordColumns.end(),
                     [](const RecordColumn& a, const RecordColumn& b) { return a.since < b.since; })
        ->since;

// A column by its name in the newest version (for a column of each position, the name after
// "position N "), at compile time.
consteval const RecordColumn& RecordColumnNamed(std::string_view name) {
  for (const RecordColumn& column : kRecordColumns) {
    if (column.name == name) return column;
  }
  throw std::logic_error("the results record has no such column");
}

// A column at its place in a row of one version: the column, the position it is of (1-15, or 0
// for the row's own columns) and its name in that version ("position 3 item", "item 3").
struct PlacedColumn {
  const RecordColumn* column;
  int position;
  std::string name;
};

// The columns of a row of `version` (1 to kResultsRecordVersion), in order.
const std::vector<PlacedColumn>& RecordColumnsOf(int version);

// The field of a placed column in the row made of `in`, before the CSV quoting: the column's
// own text, or nothing for a column of a position after the positions answered.
std::string RecordFieldText(const RowInputs& in, const PlacedColumn& at);

// Calls `use` with the field of `session` (a RecordedSession, or a class made from it) that the
// placed column fills: a std::string, int, double, std::optional<int>, std::optional<bool> or
// bool; not at all for a column the tools do not keep.
template <class Session, class Use>
void UseRecordedField(Session& session, const PlacedColumn& at, Use&& use) {
  std::visit(
      [&](auto member) {
        using Member = decltype(member);
        if constexpr (std::is_same_v<Member, int RecordedPosition::*> ||
                      std::is_same_v<Member, bool RecordedPosition::*> ||
                      std::is_same_v<Member, double RecordedPosition::*>) {
          use(session.positions.at(static_cast<std::size_t>(at.position - 1)).*member);
        } else if constexpr (!std::is_same_v<Member, std::monostate>) {
          use(session.*member);
        }
      },
      at.column->field);
}

}  // namespace peklar
