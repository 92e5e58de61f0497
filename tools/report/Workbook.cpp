#include <xlsxwriter.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/report/Reports.h"
#include "tools/report/Texts.h"

namespace peklar::report {

namespace {

// What a cell holds: nothing, a text, a number, a date or a time of day.
struct DateCell {
  int year, month, day;
};
struct TimeCell {
  int hour, minute, second;
};
using Cell = std::variant<std::monostate, std::string, double, DateCell, TimeCell>;

std::optional<DateCell> ParsedDate(const std::string& text) {
  DateCell d{};
  char end = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &end) != 3)
    return std::nullopt;
  if (d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  return d;
}

Cell TextOrEmpty(const std::string& text) {
  if (text.empty()) return std::monostate{};
  return text;
}

Cell Optional(const std::optional<int>& value) {
  if (!value) return std::monostate{};
  return static_cast<double>(*value);
}

// The value the reader kept for a column of a session: a text, a whole number, one that may be
// missing, a real; nothing for a column the tools do not keep.
using Kept = std::variant<std::monostate, std::string, int, std::optional<int>, double, bool,
                          std::optional<bool>, RecordStatus>;

Kept KeptValue(const record::Session& s, const PlacedColumn& at) {
  Kept kept;
  UseRecordedField(s, at, [&](const auto& field) { kept = field; });
  return kept;
}

// The cell of a column for a session, as its form shows it; what a row of an earlier version
// lacks stays empty.
Cell CellOf(const record::Session& s, const PlacedColumn& at) {
  const Kept kept = KeptValue(s, at);
  if (const auto* text = std::get_if<std::string>(&kept)) {
    if (at.column->form == ColumnForm::Date) return ParsedDate(*text).value();
    if (at.column->form == ColumnForm::Time) {
      TimeCell t{};
      std::sscanf(text->c_str(), "%2d:%2d:%2d", &t.hour, &t.minute, &t.second);
      return t;
    }
    if (at.column->form == ColumnForm::DateOrText) {
      if (const auto d = ParsedDate(*text)) return *d;
    }
    return TextOrEmpty(*text);
  }
  if (const auto* whole = std::get_if<int>(&kept)) {
    if (at.column->form == ColumnForm::Item) return ItemName(*whole);
    return static_cast<double>(*whole);
  }
  if (const auto* maybe = std::get_if<std::optional<int>>(&kept)) return Optional(*maybe);
  if (const auto* real = std::get_if<double>(&kept)) return *real;
  if (const auto* flag = std::get_if<bool>(&kept)) return *flag ? 1.0 : 0.0;
  if (const auto* flag = std::get_if<std::optional<bool>>(&kept)) {
    if (!*flag) return std::monostate{};
    return **flag ? 1.0 : 0.0;
  }
  if (const auto* status = std::get_if<RecordStatus>(&kept))
    return std::string(StatusText(*status));
  return std::monostate{};
}

// The width of a column: wide enough for a session id or a digest.
double WidthOf(const RecordColumn& column) {
  switch (column.form) {
    case ColumnForm::Uuid:
      return 38;
    case ColumnForm::Sha256:
      return 66;
    default:
      return 12;
  }
}

struct Formats {
  lxw_format* head;
  lxw_format* date;
  lxw_format* time;
  lxw_format* decimals;
};

void Write(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell, const Formats& f,
           bool twoDecimals) {
  if (const auto* text = std::get_if<std::string>(&cell)) {
    // A string cell: a text that begins with "=" stays a text, never a formula.
    worksheet_write_string(sheet, row, col, text->c_str(), nullptr);
  } else if (const auto* number = std::get_if<double>(&cell)) {
    worksheet_write_number(sheet, row, col, *number, twoDecimals ? f.decimals : nullptr);
  } else if (const auto* d = std::get_if<DateCell>(&cell)) {
    lxw_datetime value{d->year, d->month, d->day, 0, 0, 0};
    worksheet_write_datetime(sheet, row, col, &value, f.date);
  } else if (const auto* t = std::get_if<TimeCell>(&cell)) {
    lxw_datetime value{0, 0, 0, t->hour, t->minute, static_cast<double>(t->second)};
    worksheet_write_datetime(sheet, row, col, &value, f.time);
  }
}

}  // namespace

bool WriteWorkbook(const std::vector<record::Session>& sessions, const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) return false;
  Formats f{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
            workbook_add_format(book)};
  format_set_bold(f.head);
  format_set_text_wrap(f.head);
  format_set_num_format(f.date, "yyyy-mm-dd");
  format_set_num_format(f.time, "hh:mm:ss");
  format_set_num_format(f.decimals, "0.00");

  // One row per session, in the columns of the rows written now.
  lxw_worksheet* records = workbook_add_worksheet(book, "记录 Records");
  const std::vector<PlacedColumn>& columns = RecordColumnsOf(kResultsRecordVersion);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    worksheet_write_string(records, 0, static_cast<lxw_col_t>(c), ColumnHead(columns[c]).c_str(),
                           f.head);
  }
  worksheet_set_row(records, 0, 45, nullptr);
  // One width per column: overlapping column ranges are not valid in a workbook, and
  // LibreOffice then keeps only the first width given.
  for (std::size_t c = 0; c < columns.size(); ++c) {
    worksheet_set_column(records, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         WidthOf(*columns[c].column), nullptr);
  }
  worksheet_freeze_panes(records, 1, 0);
  lxw_row_t row = 1;
  for (const record::Session& s : sessions) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      Write(records, row, static_cast<lxw_col_t>(c), CellOf(s, columns[c]), f,
            columns[c].column->twoDecimalCells);
    }
    ++row;
  }
  worksheet_autofilter(records, 0, 0, row - 1, static_cast<lxw_col_t>(columns.size() - 1));

  // One row per answered position, for analyses by item.
  lxw_worksheet* answers = workbook_add_worksheet(book, "作答 Answers");
  const std::vector<std::string> heads{
      "会话编号 Session id",    "测验日期 Date", "姓名 Name",
      "序号 Position",          "题目 Item",     "正确选项 Correct option",
      "所选选项 Chosen option", "对错 Right",    "用时·秒 Seconds"};
  for (std::size_t c = 0; c < heads.size(); ++c) {
    worksheet_write_string(answers, 0, static_cast<lxw_col_t>(c), heads[c].c_str(), f.head);
  }
  worksheet_set_row(answers, 0, 30, nullptr);
  worksheet_set_column(answers, 0, 0, 38, nullptr);
  worksheet_set_column(answers, 1, 8, 12, nullptr);
  worksheet_freeze_panes(answers, 1, 0);
  row = 1;
  for (const record::Session& s : sessions) {
    for (int n = 1; n <= s.positionsAnswered; ++n) {
      const record::Position& p = s.positions[static_cast<std::size_t>(n - 1)];
      Write(answers, row, 0, s.Key(), f, false);
      Write(answers, row, 1, ParsedDate(s.date).value(), f, false);
      Write(answers, row, 2, TextOrEmpty(s.name), f, false);
      Write(answers, row, 3, static_cast<double>(n), f, false);
      Write(answers, row, 4, ItemName(p.item), f, false);
      Write(answers, row, 5, static_cast<double>(p.correctOption), f, false);
      Write(answers, row, 6, static_cast<double>(p.chosenOption), f, false);
      Write(answers, row, 7, p.right ? 1.0 : 0.0, f, false);
      Write(answers, row, 8, p.seconds, f, true);
      ++row;
    }
  }
  return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace peklar::report
