#include "scoring/ResultsRecord.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Gb2312.h"
#include "platform/NumberedFiles.h"
#include "platform/OutputFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/SafeReplace.h"
#include "platform/Station.h"
#include "registration/Dates.h"
#include "registration/EducationNames.h"

namespace peklar {

namespace {

// The row's own columns, before those of the fifteen positions.
constexpr std::array<std::string_view, 23> kTestColumns{"record version",
                                                        "date",
                                                        "time",
                                                        "session id",
                                                        "program version",
                                                        "host name",
                                                        "name",
                                                        "sex",
                                                        "education",
                                                        "birth date",
                                                        "age years",
                                                        "age months",
                                                        "age days",
                                                        "decimal age",
                                                        "number correct",
                                                        "raw score",
                                                        "percentile",
                                                        "iq",
                                                        "band",
                                                        "norms file",
                                                        "norms sha256",
                                                        "norms illustrative",
                                                        "elapsed seconds"};

// "position N item" and so on: what was shown at position N of the test and how it was answered.
constexpr std::array<std::string_view, 5> kPositionColumns{"item", "correct option",
                                                           "chosen option", "right", "seconds"};

// The texts the record keeps for the form's answers, in UTF-8.
std::string SexText(Sex sex) {
  switch (sex) {
    case Sex::Male:
      return "男";
    case Sex::Female:
      return "女";
    case Sex::Unknown:
      break;
  }
  return {};
}

std::string EducationText(int education) {
  if (education < 1 || education > 6) return {};
  return Utf8FromGb(educationNames[static_cast<std::size_t>(education)]);
}

constexpr std::string_view kLineEnd = "\r\n";

// A real with two decimals, whatever the locale says about decimal points.
std::string TwoDecimals(double value) {
  std::array<char, 64> text{};
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
  return std::string(text.data(), result.ptr);
}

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
  std::vector<std::string> columns(kTestColumns.begin(), kTestColumns.end());
  for (int position = 1; position <= kItemsPerTest; ++position) {
    for (std::string_view column : kPositionColumns) {
      columns.push_back("position " + std::to_string(position) + ' ' + std::string(column));
    }
  }
  return columns;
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

std::string ResultsRecordRow(const Participant& who, const TestOutcome& test,
                             const TestScore& score, const RecordContext& context) {
  std::string today = TodayText();
  ReorderDate(today);
  std::vector<std::string> fields{
      std::to_string(kResultsRecordVersion),
      today,
      TimeText(),
      context.sessionId,
      context.programVersion,
      context.hostName,
      // The program's texts are GB2312; the record is UTF-8 throughout.
      Utf8FromGb(who.name),
      SexText(who.sex),
      EducationText(who.education),
      Utf8FromGb(who.birthDate),
      std::to_string(who.ageYears),
      std::to_string(who.ageMonths),
      std::to_string(who.ageDays),
      TwoDecimals(who.decimalAge),
      std::to_string(test.correctCount),
      std::to_string(score.rawScore),
      // Without norms the figures are no measurement: the fields stay empty.
      score.normsRead ? std::to_string(score.percentile) : std::string(),
      score.normsRead ? std::to_string(score.iq) : std::string(),
      score.normsRead ? std::string(kBandLabels.at(static_cast<std::size_t>(score.band)))
                      : std::string(),
      context.norms.fileName,
      context.norms.sha256,
      context.norms.illustrative ? "1" : "0",
      std::to_string(test.elapsedSeconds),
  };
  for (int position = 1; position <= kItemsPerTest; ++position) {
    const ItemRecord& item = test.items[static_cast<std::size_t>(position)];
    // Right as the test loop counts it: the confirmed option is where the correct one was drawn
    // (never when the item's figure file was missing, answer position 0).
    const bool right = item.answerPosition != 0 && item.choice == item.answerPosition;
    fields.push_back(std::to_string(item.item));
    fields.push_back(std::to_string(item.answerPosition));
    fields.push_back(std::to_string(item.choice));
    fields.push_back(right ? "1" : "0");
    fields.push_back(TwoDecimals(item.seconds));
  }
  return Row(fields);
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
      bytes.insert(0, ResultsRecordHeader());
    } else if (LastByteOf(kResultsRecordFileName) != std::uint8_t{'\n'}) {
      // A row cut short earlier (a full disk, a kill) must not swallow this one.
      bytes.insert(0, "\r\n");
    }
  });
  Step([&] { WriteBytes(file, bytes); });
  Step([&] { FlushToDisk(file); });
  Step([&] { Close(file); });
}

}  // namespace

void AppendResultsRecord(const Participant& who, const TestOutcome& test, const TestScore& score,
                         const RecordContext& context) {
  // The whole row is made first and goes out in one write, so a failure cannot leave part of
  // it in the file.
  std::string bytes;
  Step([&] { bytes = ResultsRecordRow(who, test, score, context); });
  if (bytes.empty()) return;
  Step([&] {
    // Programs sharing the directory append only under the same lock: one header, whole rows.
    const RunDirectoryLock lock;
    RemoveLeftovers(kNewRecordPrefix);
    if (NameTaken(kResultsRecordFileName)) {
      AppendToRecord(bytes);
    } else {
      CreateRecord(ResultsRecordHeader() + bytes);
    }
  });
}

std::optional<std::string> ResultsRecordProblem() {
  if (!NameTaken(kResultsRecordFileName)) return std::nullopt;
  const std::optional<std::string> why = WhyNotWritable(kResultsRecordFileName);
  if (!why) return std::nullopt;
  return std::string("the results record ") + kResultsRecordFileName +
         " will not be written: " + *why;
}

}  // namespace peklar
