#pragma once

#include <string>
#include <string_view>

#include "tools/record/ResultsFile.h"

// Texts the reports and the workbook share: the heads of the record's columns (their labels in
// the column table), the item's name in its set, and the figures as the reports print them.
namespace peklar::report {

// The label of a column of the record ("姓名 Name" for "name"), found at compile time.
consteval std::string_view ColumnLabel(std::string_view column) {
  return RecordColumnNamed(column).label;
}

// The head of a column in the workbook: its label; for a column of a position, the label with
// the position ("第3题 题目 item 3").
std::string ColumnHead(const PlacedColumn& column);

// "A1" ... "E12" for the bank items 1-60.
std::string ItemName(int item);

// A real with `decimals` decimals, a point as the separator whatever the locale; "—" for none.
std::string Fixed(double value, int decimals);

// A text as a page shows it: control characters (a line end in a name) as U+FFFD, so that a
// name stays on its line.
std::string Printable(std::string_view text);

// How a session's test ended, in Chinese and English ("未完成：中途退出 abandoned").
std::string StatusLabel(RecordStatus status);

// The sentence a report prints when a result rests on the shipped illustrative norms.
inline constexpr std::string_view kIllustrativeWarning =
    "常模仅供演示：百分位、智商和智力等级来自程序自带的示例常模，并非来自真实被试，"
    "不能作为测量结果。 Illustrative norms: the percentile, IQ and band come from the "
    "demonstration "
    "norms shipped with the program, not from real participants; they are no measurement.";

}  // namespace peklar::report
