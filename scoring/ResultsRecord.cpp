#include "scoring/ResultsRecord.h"

#include <cstddef>
#include <optional>
#include <stdexcept>

#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/NumberedFiles.h"
#include "platform/OutputFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/SafeReplace.h"
#include "platform/Station.h"
#include "registration/Dates.h"

namespace peklar {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The fields joined by commas, each quoted as it needs, and the line end.
std::string Row(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += CsvField(fields[i]);
  }
  row += kLineEnd;
  return row;
}

}  // namespace

std::vector<std::string> ResultsRecordColumns() {
  std::vector<std::string> names;
  for (const PlacedColumn& column : RecordColumnsOf(kResultsRecordVersion)) {
    names.push_back(column.name);
  }
  return names;
}

namespace {

// A minus sign, digits, and a point with digits after it: how the record writes a number.
bool PlainNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(whole) && digits(fraction);
}

// The first characters by which a spreadsheet takes a cell for a formula (a tab or a carriage
// return in front hides one from the eye but not from every program), and the apostrophe itself,
// so that a reader can take one leading apostrophe off every text and get the text back.
bool NeedsAnApostrophe(std::string_view text) {
  return !text.empty() &&
         std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos &&
         !PlainNumber(text);
}

}  // namespace

std::string CsvField(std::string_view input) {
  std::string text(input);
  if (NeedsAnApostrophe(text)) text.insert(0, 1, '\'');
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string ResultsRecordHeader() {
  return Row(ResultsRecordColumns());
}

RecordContext CurrentRecordContext(const NormsIdentity& norms) {
  return {NewSessionId(), PEKLAR_VERSION, HostName(), norms};
}

std::string ResultsRecordStart() {
  return std::string(kRecordByteOrderMark) + ResultsRecordHeader();
}

namespace {

// The row of the test as it ended, stamped with the clock's date and time.
std::string RowOf(const Participant& who, const TestOutcome& test,
                  const std::optional<TestScore>& score, const RecordContext& context,
                  RecordStatus status, int positionsAnswered) {
  std::string today = TodayText();
  ReorderDate(today);
  const RowInputs inputs{kResultsRecordVersion, who,   test,      score, context, status,
                         positionsAnswered,     today, TimeText()};
  std::vector<std::string> fields;
  for (const PlacedColumn& column : RecordColumnsOf(kResultsRecordVersion)) {
    fields.push_back(RecordFieldText(inputs, column));
  }
  return Row(fields);
}

}  // namespace

std::string ResultsRecordRow(const Participant& who, const TestOutcome& test,
                             const TestScore& score, const RecordContext& context) {
  return RowOf(who, test, score, context, RecordStatus::Completed, kItemsPerTest);
}

std::string UnfinishedTestRow(const Participant& who, const TestOutcome& test, RecordStatus status,
                              const RecordContext& context) {
  if (status == RecordStatus::Completed) {
    throw std::invalid_argument("the row of a completed test has its score");
  }
  // The test loop fills a position when its choice is confirmed; the first one still at 0 is
  // where the test stopped.
  int answered = 0;
  while (answered < kItemsPerTest &&
         test.items[static_cast<std::size_t>(answered + 1)].choice != 0) {
    ++answered;
  }
  return RowOf(who, test, std::nullopt, context, status, answered);
}

namespace {

// A new record is written first to a file of its own named this, a dot and six random letters,
// and renamed into place whole, so that no empty or partial record is ever left. Files under
// this prefix left by a killed run are removed under the lock.
constexpr std::string_view kNewRecordPrefix = "RESULTS.CSV.new";

// The record does not exist yet: the header and the row go to a new file, for its owner only,
// which is renamed into place once it is on the disk.
void CreateRecord(const std::string& bytes) {
  const int file = FreeFile();
  const std::string temporary = OpenForNewTemporary(file, std::string(kNewRecordPrefix) + ".");
  try {
    WriteBytes(file, bytes);
    FlushToDisk(file);
    Close(file);
    RenameFile(temporary, kResultsRecordFileName);
  } catch (const RuntimeFailure&) {
    DiscardFile(file, temporary);
    throw;
  }
  // The new name itself on the disk, so that a power cut cannot lose the record.
  SyncDirectory();
}

// The record exists: the row goes to its end with one write (after the header when the file is
// empty); each file step is a step of its own.
void AppendToRecord(std::string bytes) {
  int file = 0;
  bool opened = false;
  Step([&] {
    file = FreeFile();
    OpenForAppend(file, kResultsRecordFileName);
    opened = true;
  });
  if (!opened) return;
  Step([&] {
    if (FileLength(file) == 0) {
      bytes.insert(0, ResultsRecordStart());
    } else if (LastByteOf(kResultsRecordFileName) != std::uint8_t{'\n'}) {
      // A row cut short earlier (a full disk, a kill) must not swallow this one.
      bytes.insert(0, "\r\n");
    }
  });
  Step([&] { WriteBytes(file, bytes); });
  Step([&] { FlushToDisk(file); });
  Step([&] { Close(file); });
}

// The row made by `makeRow`, appended under the lock: the whole row is made first and goes out
// in one write, so a failure cannot leave part of it in the file.
template <class MakeRow>
void AppendRow(MakeRow&& makeRow) {
  std::string bytes;
  Step([&] { bytes = makeRow(); });
  if (bytes.empty()) return;
  Step([&] {
    // Programs sharing the directory append only under the same lock: one header, whole rows.
    const RunDirectoryLock lock;
    RemoveLeftovers(kNewRecordPrefix);
    if (NameTaken(kResultsRecordFileName)) {
      AppendToRecord(bytes);
    } else {
      CreateRecord(ResultsRecordStart() + bytes);
    }
  });
}

}  // namespace

void AppendResultsRecord(const Participant& who, const TestOutcome& test, const TestScore& score,
                         const RecordContext& context) {
  AppendRow([&] { return ResultsRecordRow(who, test, score, context); });
}

void AppendUnfinishedTestRecord(const Participant& who, const TestOutcome& test,
                                RecordStatus status, const RecordContext& context) {
  AppendRow([&] { return UnfinishedTestRow(who, test, status, context); });
}

std::optional<OperatorText> ResultsRecordProblem() {
  if (!NameTaken(kResultsRecordFileName)) return std::nullopt;
  const std::optional<OperatorText> why = WhyNotWritable(kResultsRecordFileName);
  if (!why) return std::nullopt;
  return OperatorText{
      std::string("结果记录 ") + kResultsRecordFileName + " 不会写入：" + why->chinese,
      std::string("the results record ") + kResultsRecordFileName +
          " will not be written: " + why->english};
}

}  // namespace peklar
