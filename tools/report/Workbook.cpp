#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <memory>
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

// Writes a cell; false when the library refused it.
bool Write(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell, const Formats& f,
           bool twoDecimals) {
  lxw_error error = LXW_NO_ERROR;
  if (const auto* text = std::get_if<std::string>(&cell)) {
    // A string cell: a text that begins with "=" stays a text, never a formula.
    error = worksheet_write_string(sheet, row, col, text->c_str(), nullptr);
  } else if (const auto* number = std::get_if<double>(&cell)) {
    error = worksheet_write_number(sheet, row, col, *number, twoDecimals ? f.decimals : nullptr);
  } else if (const auto* d = std::get_if<DateCell>(&cell)) {
    lxw_datetime value{d->year, d->month, d->day, 0, 0, 0};
    error = worksheet_write_datetime(sheet, row, col, &value, f.date);
  } else if (const auto* t = std::get_if<TimeCell>(&cell)) {
    lxw_datetime value{0, 0, 0, t->hour, t->minute, static_cast<double>(t->second)};
    error = worksheet_write_datetime(sheet, row, col, &value, f.time);
  }
  return error == LXW_NO_ERROR;
}

// A sheet being written: its rows so far (the head row included).
struct Sheet {
  lxw_worksheet* sheet = nullptr;
  lxw_row_t rows = 0;
};

// A sheet prints well: landscape on A4, as wide as the page, its head row on every page.
void PrintSetUp(lxw_worksheet* sheet) {
  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_repeat_rows(sheet, 0, 0);
  worksheet_set_footer(sheet, "&L&A&R&P / &N");
}

}  // namespace

struct Workbook::State {
  lxw_workbook* book = nullptr;
  lxw_row_t rowLimit = LXW_ROW_MAX;
  Formats f{};
  std::vector<Sheet> records;
  Sheet answers;
  bool answersFull = false;
  std::size_t sessions = 0;
  bool failed = false;
};

namespace {

const std::vector<std::string>& AnswerHeads() {
  static const std::vector<std::string> heads{
      "会话编号 Session id",    "测验日期 Date", "姓名 Name",
      "序号 Position",          "题目 Item",     "正确选项 Correct option",
      "所选选项 Chosen option", "对错 Right",    "用时·秒 Seconds"};
  return heads;
}

// The sheets of the session rows: "记录 Records", then "记录 Records 2" and so on.
std::string RecordsSheetName(std::size_t number) {
  return "记录 Records" + (number == 1 ? "" : " " + std::to_string(number));
}

Sheet NewRecordsSheet(Workbook::State& w) {
  const std::string name = RecordsSheetName(w.records.size() + 1);
  Sheet s{workbook_add_worksheet(w.book, name.c_str()), 1};
  if (s.sheet == nullptr) {
    w.failed = true;
    return s;
  }
  const std::vector<PlacedColumn>& columns = RecordColumnsOf(kResultsRecordVersion);
  // One width per column: overlapping column ranges are not valid in a workbook, and
  // LibreOffice then keeps only the first width given.
  for (std::size_t c = 0; c < columns.size(); ++c) {
    worksheet_set_column(s.sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         WidthOf(*columns[c].column), nullptr);
  }
  worksheet_set_row(s.sheet, 0, 45, nullptr);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    worksheet_write_string(s.sheet, 0, static_cast<lxw_col_t>(c), ColumnHead(columns[c]).c_str(),
                           w.f.head);
  }
  worksheet_freeze_panes(s.sheet, 1, 0);
  PrintSetUp(s.sheet);
  return s;
}

}  // namespace

static_assert(kSheetRowLimit == LXW_ROW_MAX);

Workbook::Workbook(const std::string& path, const std::string& temporaryFolder, bool large,
                   std::uint32_t rowLimit)
    : state_(std::make_unique<State>()) {
  State& w = *state_;
  w.rowLimit = rowLimit;
  lxw_workbook_options options{};
  // Each row goes to a temporary file as soon as the next one begins: the memory used does not
  // grow with the record. The temporary files hold names, so they go into the private folder.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(temporaryFolder.c_str());
  options.use_zip64 = large ? LXW_TRUE : LXW_FALSE;
  w.book = workbook_new_opt(path.c_str(), &options);
  if (w.book == nullptr) {
    w.failed = true;
    return;
  }
  w.f = {workbook_add_format(w.book), workbook_add_format(w.book), workbook_add_format(w.book),
         workbook_add_format(w.book)};
  format_set_bold(w.f.head);
  format_set_text_wrap(w.f.head);
  format_set_num_format(w.f.date, "yyyy-mm-dd");
  format_set_num_format(w.f.time, "hh:mm:ss");
  format_set_num_format(w.f.decimals, "0.00");

  w.records.push_back(NewRecordsSheet(w));
  // One row per answered position, for analyses by item.
  w.answers = {workbook_add_worksheet(w.book, "作答 Answers"), 1};
  if (w.answers.sheet == nullptr) {
    w.failed = true;
    return;
  }
  const std::vector<std::string>& heads = AnswerHeads();
  worksheet_set_column(w.answers.sheet, 0, 0, 38, nullptr);
  worksheet_set_column(w.answers.sheet, 1, 8, 12, nullptr);
  worksheet_set_row(w.answers.sheet, 0, 30, nullptr);
  for (std::size_t c = 0; c < heads.size(); ++c) {
    worksheet_write_string(w.answers.sheet, 0, static_cast<lxw_col_t>(c), heads[c].c_str(),
                           w.f.head);
  }
  worksheet_freeze_panes(w.answers.sheet, 1, 0);
  PrintSetUp(w.answers.sheet);
}

Workbook::~Workbook() {
  // A workbook not closed is given up: the library still frees what it holds.
  if (state_->book != nullptr) workbook_close(state_->book);
}

void Workbook::Add(const record::Session& s) {
  State& w = *state_;
  if (w.failed) return;
  ++w.sessions;
  if (w.records.back().rows >= w.rowLimit) {
    w.records.push_back(NewRecordsSheet(w));
    if (w.failed) return;
    notes_.push_back(
        "the workbook's sheet \"" + RecordsSheetName(w.records.size() - 1) + "\" is full at " +
        std::to_string(w.rowLimit - 1) + " sessions; session " + std::to_string(w.sessions) + " (" +
        s.Key() + ") and those after it go on in \"" + RecordsSheetName(w.records.size()) + "\"");
  }
  Sheet& records = w.records.back();
  const std::vector<PlacedColumn>& columns = RecordColumnsOf(kResultsRecordVersion);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (!Write(records.sheet, records.rows, static_cast<lxw_col_t>(c), CellOf(s, columns[c]), w.f,
               columns[c].column->twoDecimalCells)) {
      w.failed = true;
    }
  }
  ++records.rows;

  if (w.answersFull) return;
  if (w.answers.rows + static_cast<lxw_row_t>(s.positionsAnswered) > w.rowLimit) {
    // 15 rows a session: a million sessions would need fifteen sheets. The answers stop here,
    // before a session whose answers would not all fit.
    w.answersFull = true;
    notes_.push_back("the workbook's sheet \"作答 Answers\" is full at " +
                     std::to_string(w.answers.rows - 1) + " rows: the answers of session " +
                     std::to_string(w.sessions) + " (" + s.Key() +
                     ") and of every session after it are not in the workbook (the sheet "
                     "\"记录 Records\" has them all)");
    return;
  }
  for (int n = 1; n <= s.positionsAnswered; ++n) {
    const record::Position& p = s.positions[static_cast<std::size_t>(n - 1)];
    const lxw_row_t row = w.answers.rows++;
    const std::array<Cell, 9> cells{Cell{s.Key()},
                                    Cell{ParsedDate(s.date).value()},
                                    TextOrEmpty(s.name),
                                    Cell{static_cast<double>(n)},
                                    Cell{ItemName(p.item)},
                                    Cell{static_cast<double>(p.correctOption)},
                                    Cell{static_cast<double>(p.chosenOption)},
                                    Cell{p.right ? 1.0 : 0.0},
                                    Cell{p.seconds}};
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (!Write(w.answers.sheet, row, static_cast<lxw_col_t>(c), cells[c], w.f, c == 8)) {
        w.failed = true;
      }
    }
  }
}

bool Workbook::Close() {
  State& w = *state_;
  if (w.book == nullptr) return false;
  for (const Sheet& sheet : w.records) {
    worksheet_autofilter(sheet.sheet, 0, 0, sheet.rows - 1,
                         static_cast<lxw_col_t>(RecordColumnsOf(kResultsRecordVersion).size() - 1));
  }
  const lxw_error error = workbook_close(w.book);
  w.book = nullptr;
  return error == LXW_NO_ERROR && !w.failed;
}

}  // namespace peklar::report
