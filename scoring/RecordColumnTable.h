/*
 * Ties each field of a results row to its header name, the check on reading, the place its value
 * goes and the function that writes it. Writing runs from RowInputs through `write` to text;
 * reading goes from text, checked by `form` and its limits, to the member `field` points to.
 * Entries pointing into RecordedSession occur once in a row and ignore the position; those
 * pointing into RecordedPosition, at the end, occur 15 times. A version 1 row thus has 14 + 4 x 15
 * = 74 fields, version 2 has 23 + 5 x 15 = 98 and version 3 has 27 + 5 x 15 = 102. Moving an entry
 * or changing its `since` changes the layout of rows.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/Gb2312.h"
#include "scoring/RecordColumn.h"

// The columns of the results record, one entry each (the queries on them are in
// scoring/ResultsRecordColumns.h).
namespace peklar {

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
          // Only the presence of a score is asked here, not whether the norms were read, because
          // four times the count needs no norms. With 10 right answers and no readable norms the
          // row still has 40 here, while percentile, IQ and band stay empty. A completed test with
          // nothing right writes 0, which must stay distinct from the empty text of a test that
          // was not completed: the reader keeps the field as an optional for this. The test comes
          // before the arrow because an empty optional must not be dereferenced.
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
          // The guard matters because scoring without norms still yields ordinary-looking numbers:
          // every raw score from 0 to 60 then becomes percentile 90, which would be recorded as if
          // measured. NormsFigures asks for the score before it looks at normsRead, so the arrow
          // is reached only when there is a score. The value is `percentile`, not
          // `shownPercentile`: with the anchors 10, 12, 15, 20, 25, 30, 33 a raw score of 36 gives
          // 102 here and 100 on the screen. The limits of the column are therefore those of a
          // 16-bit integer and not 0 to 100.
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
          // Takes the IQ from the same score as the percentile column, under the same condition,
          // so the two are filled or empty together and belong to each other. Percentile 102 goes
          // with IQ 136, whereas the 100 shown on the screen would give 134; anyone working the IQ
          // out again must start from the recorded percentile. Without the condition, a test
          // scored with no norms would be recorded with IQ 127, the figure that percentile 90
          // converts to. A percentile of 150 gives 169, so a narrow range of usual IQ values would
          // not do for the reader's check.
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
          // The band is an index into the labels, from 0 for the highest to 6 for the lowest. A
          // boundary IQ belongs to the lower band: 130 gives index 1 and 131 gives index 0, so an
          // IQ of 136 is written as the first label. The cast turns a negative index into a very
          // large one, and `at` throws for an index outside the array instead of reading beyond
          // it. Without norms the score still holds band 1, which is why the condition is needed
          // here too. The labels are UTF-8 already and, unlike the participant's name, must not go
          // through Utf8FromGb.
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
          // The return type has to be spelled out: both arms are string literals, so the lambda
          // would otherwise return a character pointer and not fit `write`. The flag does not
          // depend on the score, so a test that was not completed has it as well. A 0 alone does
          // not say that other norms were used, since it is also the default when no file was
          // found or read; the digest column, empty in that case, tells the two apart. The digest
          // covers every byte: the shipped norms saved with LF in place of CR LF convert scores
          // alike but are written as 0.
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
          // The position is used as the index just as it comes, so items[1] belongs to the first
          // position; the positions read back into RecordedSession start at 0 instead, and code
          // that compares the two must shift by one. Nothing here checks the position against
          // `positionsAnswered`: the caller has to leave the fields of later positions empty and
          // not call this for them, or an unanswered position would be recorded as a wrong answer.
          // The reference avoids copying the record and is used only within this call, while the
          // outcome it points into is still there.
          const ItemRecord& item = in.At(n);
          // Both comparisons bind tighter than `&&`, and the whole condition chooses the text.
          // Correct option 3 with choice 3 writes 1, and with choice 5 writes 0. Correct option 0
          // writes 0 whatever the choice; without the first comparison a choice that was also 0
          // would count as right. Correct option 9 lies outside the choices 1 to 8, so it writes 0
          // without a case of its own. A change to this rule has to be made in the count of
          // correct answers too, or the flags of a row would no longer add up to its number
          // correct.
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

}  // namespace peklar
