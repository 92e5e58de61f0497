#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "tools/report/Reports.h"
#include "tools/report/Scales.h"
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

// The cast is needed because double is the only number a Cell can hold, and an int does not
// convert to it by itself.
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

// The formats belong to the workbook, which frees them when it is closed; they must not be used
// after that or with another workbook.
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

// How a kind of sheet is laid out and printed.
struct SheetKind {
  std::string name;  // "记录 Records"; its next sheets "记录 Records 2", ...
  std::vector<std::pair<std::string, double>> heads;  // head and width of each column
  double headHeight;
  bool fitToWidth;  // printed as wide as the page (else the first two columns repeat)
};

// Every sheet prints landscape on A4, its head row on every page, with the sheet's name and the
// page in the footer. A sheet of a few columns is printed as wide as the page; the record's
// hundred columns would be too small to read so, and go on over the pages across with the
// date and time on each.
void PrintSetUp(lxw_worksheet* sheet, bool fitToWidth) {
  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_repeat_rows(sheet, 0, 0);
  if (fitToWidth) {
    worksheet_fit_to_pages(sheet, 1, 0);
  } else {
    worksheet_repeat_columns(sheet, 1, 2);
  }
  worksheet_set_footer(sheet, "&L&A&R&P / &N");
}

// A sheet's name: the kind's, numbered from the second on.
std::string SheetName(const SheetKind& kind, std::size_t number) {
  return kind.name + (number == 1 ? "" : " " + std::to_string(number));
}

// The kinds: the sessions at a glance (to print), the record's every column, the answers.
const SheetKind& SessionsKind() {
  static const SheetKind kind{"会话 Sessions",
                              {{"测验日期 Date", 11},
                               {"时间 Time", 9},
                               {"会话 Session", 10},
                               {"姓名 Name", 14},
                               {"状态 Status", 11},
                               {"已答题数 Answered", 9},
                               {"答对题数 Correct", 9},
                               {"百分位 Percentile", 10},
                               {"程序的智商数 Program's IQ", 12},
                               {"离差智商 Deviation IQ", 12},
                               {"智力等级 Band", 9},
                               {"常模行 Norms line", 9},
                               {"主试 Examiner", 14},
                               {"地点 Site", 14}},
                              30,
                              true};
  return kind;
}
const SheetKind& RecordsKind() {
  static const SheetKind kind = [] {
    SheetKind k{"记录 Records", {}, 45, false};
    for (const PlacedColumn& column : RecordColumnsOf(kResultsRecordVersion)) {
      k.heads.emplace_back(ColumnHead(column), WidthOf(*column.column));
    }
    return k;
  }();
  return kind;
}
const SheetKind& AnswersKind() {
  static const SheetKind kind{"作答 Answers",
                              {{"会话编号 Session id", 38},
                               {"测验日期 Date", 12},
                               {"姓名 Name", 12},
                               {"序号 Position", 12},
                               {"题目 Item", 12},
                               {"正确选项 Correct option", 12},
                               {"所选选项 Chosen option", 12},
                               {"对错 Right", 12},
                               {"用时·秒 Seconds", 12}},
                              30,
                              true};
  return kind;
}

// The cells of a session in the sheet of the sessions at a glance.
std::vector<Cell> SessionCells(const record::Session& s) {
  const auto optional = [](const std::optional<int>& v) { return Optional(v); };
  Cell deviation = std::monostate{};
  if (s.percentile) {
    const DeviationIq iq = DeviationIqOf(*s.percentile);
    deviation = iq.kind == DeviationIq::Kind::Value ? Cell{static_cast<double>(iq.Rounded())}
                                                    : Cell{iq.Text()};
  }
  static const PlacedColumn& time = [] {
    for (const PlacedColumn& column : RecordColumnsOf(kResultsRecordVersion)) {
      if (column.name == "time") return std::cref(column);
    }
    throw std::logic_error("the record has no time column");
  }();
  return {ParsedDate(s.date).value(),
          CellOf(s, time),
          Cell{s.sessionId.empty() ? s.Key() : s.sessionId.substr(0, 8)},
          TextOrEmpty(s.name),
          Cell{std::string(StatusText(s.status))},
          Cell{static_cast<double>(s.positionsAnswered)},
          Cell{static_cast<double>(s.numberCorrect)},
          optional(s.percentile),
          optional(s.iq),
          deviation,
          TextOrEmpty(s.band),
          Cell{static_cast<double>(AgeGroupOf(s.decimalAge).line)},
          TextOrEmpty(s.examiner),
          TextOrEmpty(s.site)};
}

}  // namespace

// The sheets of one kind, the last one being filled.
struct Series {
  const SheetKind* kind;
  std::vector<Sheet> sheets;
};

struct Workbook::State {
  lxw_workbook* book = nullptr;
  lxw_row_t rowLimit = LXW_ROW_MAX;
  Formats f{};
  Series sessions, records, answers;
  bool answersFull = false;
  std::size_t added = 0;
  bool failed = false;
};

namespace {

// Adds the next sheet of a series, its head row written.
void NewSheet(Workbook::State& w, Series& series) {
  const SheetKind& kind = *series.kind;
  const std::string name = SheetName(kind, series.sheets.size() + 1);
  Sheet s{workbook_add_worksheet(w.book, name.c_str()), 1};
  if (s.sheet == nullptr) {
    w.failed = true;
    return;
  }
  // One width per column: overlapping column ranges are not valid in a workbook, and
  // LibreOffice then keeps only the first width given.
  for (std::size_t c = 0; c < kind.heads.size(); ++c) {
    worksheet_set_column(s.sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         kind.heads[c].second, nullptr);
  }
  worksheet_set_row(s.sheet, 0, kind.headHeight, nullptr);
  for (std::size_t c = 0; c < kind.heads.size(); ++c) {
    worksheet_write_string(s.sheet, 0, static_cast<lxw_col_t>(c), kind.heads[c].first.c_str(),
                           w.f.head);
  }
  worksheet_freeze_panes(s.sheet, 1, 0);
  PrintSetUp(s.sheet, kind.fitToWidth);
  series.sheets.push_back(s);
}

// A session's row in a series that goes on in a new sheet when the last is full.
void AddRow(Workbook::State& w, Series& series, const std::vector<Cell>& cells,
            const std::function<bool(std::size_t)>& twoDecimals, const record::Session& s,
            std::vector<std::string>& notes) {
  if (series.sheets.back().rows >= w.rowLimit) {
    NewSheet(w, series);
    if (w.failed) return;
    const std::size_t n = series.sheets.size();
    notes.push_back("the workbook's sheet \"" + SheetName(*series.kind, n - 1) + "\" is full at " +
                    std::to_string(w.rowLimit - 1) + " sessions; session " +
                    std::to_string(w.added) + " (" + s.Key() + ") and those after it go on in \"" +
                    SheetName(*series.kind, n) + "\"");
  }
  Sheet& sheet = series.sheets.back();
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (!Write(sheet.sheet, sheet.rows, static_cast<lxw_col_t>(c), cells[c], w.f, twoDecimals(c))) {
      w.failed = true;
    }
  }
  ++sheet.rows;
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
  w.sessions.kind = &SessionsKind();
  w.records.kind = &RecordsKind();
  w.answers.kind = &AnswersKind();
  for (Series* series : {&w.sessions, &w.records, &w.answers}) {
    NewSheet(w, *series);
    if (w.failed) return;
  }
}

Workbook::~Workbook() {
  // A workbook not closed is given up: the library still frees what it holds.
  if (state_->book != nullptr) workbook_close(state_->book);
}

void Workbook::Add(const record::Session& s) {
  State& w = *state_;
  if (w.failed) return;
  ++w.added;
  AddRow(
      w, w.sessions, SessionCells(s), [](std::size_t) { return false; }, s, notes_);
  const std::vector<PlacedColumn>& columns = RecordColumnsOf(kResultsRecordVersion);
  std::vector<Cell> cells;
  cells.reserve(columns.size());
  for (const PlacedColumn& column : columns) cells.push_back(CellOf(s, column));
  AddRow(
      w, w.records, cells, [&](std::size_t c) { return columns[c].column->twoDecimalCells; }, s,
      notes_);

  if (w.answersFull) return;
  Sheet& answers = w.answers.sheets.back();
  if (answers.rows + static_cast<lxw_row_t>(s.positionsAnswered) > w.rowLimit) {
    // 15 rows a session: a million sessions would need fifteen sheets. The answers stop here,
    // before a session whose answers would not all fit.
    w.answersFull = true;
    notes_.push_back("the workbook's sheet \"作答 Answers\" is full at " +
                     std::to_string(answers.rows - 1) + " rows: the answers of session " +
                     std::to_string(w.added) + " (" + s.Key() +
                     ") and of every session after it are not in the workbook (the sheet "
                     "\"记录 Records\" has them all)");
    return;
  }
  for (int n = 1; n <= s.positionsAnswered; ++n) {
    const record::Position& p = s.positions[static_cast<std::size_t>(n - 1)];
    const lxw_row_t row = answers.rows++;
    const std::array<Cell, 9> answerCells{Cell{s.Key()},
                                          Cell{ParsedDate(s.date).value()},
                                          TextOrEmpty(s.name),
                                          Cell{static_cast<double>(n)},
                                          Cell{ItemName(p.item)},
                                          Cell{static_cast<double>(p.correctOption)},
                                          Cell{static_cast<double>(p.chosenOption)},
                                          Cell{p.right ? 1.0 : 0.0},
                                          Cell{p.seconds}};
    for (std::size_t c = 0; c < answerCells.size(); ++c) {
      if (!Write(answers.sheet, row, static_cast<lxw_col_t>(c), answerCells[c], w.f, c == 8)) {
        w.failed = true;
      }
    }
  }
}

bool Workbook::Close() {
  State& w = *state_;
  if (w.book == nullptr) return false;
  for (Series* series : {&w.sessions, &w.records}) {
    for (const Sheet& sheet : series->sheets) {
      worksheet_autofilter(sheet.sheet, 0, 0, sheet.rows - 1,
                           static_cast<lxw_col_t>(series->kind->heads.size() - 1));
    }
  }
  const lxw_error error = workbook_close(w.book);
  w.book = nullptr;
  return error == LXW_NO_ERROR && !w.failed;
}

}  // namespace peklar::report
