#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Failure.h"
#include "platform/Gb2312.h"
#include "platform/InputFiles.h"
#include "platform/MediumProbe.h"
#include "platform/NumberedFiles.h"
#include "platform/OutputFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/SafeReplace.h"
#include "topten/TopTenTable.h"

namespace peklar {

namespace {

constexpr const char* kSavedName = "peklar.b10";  // the name a new file gets
// The new list is written first to a file of its own, named this, a dot and six random letters,
// in the same directory, so that the rename replaces the old file in one step and two programs
// saving at once never share a file. Files under this prefix left by a killed run are removed
// under the lock, where no other save can be under way (the bare name was the temporary file's
// name before the names were made unique).
constexpr std::string_view kTemporaryPrefix = "peklar.b10.new";
constexpr std::uint64_t kLeastFreeUnits = 3;

// The file has no escaping: a double quote inside a text would end the item early when the
// file is read back, so it is written as an apostrophe.
std::string Quotable(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

// Rows 1-10 of the table from the list file open as `file` (a number that is not open when
// there is no file), the rows not read taking the defaults, ranked with defaults. The reading
// that LoadTopTen does at the start of a run; SaveTopTen does it again on a fresh table.
void ReadRows(int file) {
  int i = 1;
  bool end = false;
  do {
    // One step per row: a failure keeps the items already read and leaves the rest as they
    // were. A count that is no number, or does not fit 16 bits, reads as 0.
    TopTenRow& row = topTenTable.Row(i);
    Step([&] {
      row.name = ReadItem(file);
      row.count = ReadNumberItem(file);
      row.date = ReadItem(file);
    });
    ++i;
    // A file that was not opened fails the test too, which ends the loop.
    end = true;
    Step([&] { end = EndOfFile(file); });
  } while (!end && i <= kListRows);
  Step([&] { Close(file); });
  for (int r = i; r <= kListRows; ++r) {
    topTenTable.Row(r) = TopTenRow{Gb(kDefaultNameUtf8), 0, std::string(kDefaultDate)};
  }
  RankRows(RankDefaults::With);
}

// The list as it stands in the file now, read as at the start of a run, with this run's results
// ranked into it in the order they came: for a file that no other program has changed since
// the start, exactly the table that the run ranked its results into. A file that is there but
// cannot be opened fails, so that a list that cannot be read is never replaced.
void ReadListAgainWithThisRunsResults(const std::optional<std::string>& existing) {
  topTenTable = TopTenTable{};
  int file = 0;  // never a file number: no file, no rows
  if (existing) {
    file = FreeFile();
    OpenForInput(file, *existing);
  }
  ReadRows(file);
  for (const TopTenRow& result : runResults) {
    topTenTable.Row(kTableRows) = result;
    RankRows(RankDefaults::Without);
  }
}

}  // namespace

void LoadTopTen() {
  SetFailureMode(FailureMode::SkipFailures);
  int file = 0;
  Step([&] {
    file = FreeFile();
    OpenForInput(file, FindFileIgnoringCase(kTopTenFileName).value_or(kTopTenFileName));
  });
  ReadRows(file);
  runResults.clear();  // the run's results begin here
  topTenLoaded = true;
}

bool ProbeSaveMedium() {
  const MediumState medium = ProbeCurrentMedium();
  return medium.writable && medium.freeUnits >= kLeastFreeUnits;
}

std::vector<OperatorText> TopTenSaveProblems() {
  std::vector<OperatorText> problems;
  if (!ProbeSaveMedium()) {
    problems.push_back(
        {"磁盘检测发现介质有写保护或可用分配单元少于 3 个，所以排行榜不会保存",
         "the disk probe finds the medium write-protected or with fewer than 3 free allocation "
         "units, so the top-ten list will not be saved"});
  }
  const std::optional<std::string> existing = FindFileIgnoringCase(kTopTenFileName);
  const std::string target = existing.value_or(kSavedName);
  if (!existing && !NameTaken(target)) return problems;
  if (const std::optional<OperatorText> why = WhyNotReplaceable(target)) {
    problems.push_back({"排行榜 " + target + " 不会保存：" + why->chinese,
                        "the top-ten list " + target + " will not be saved: " + why->english});
  } else if (const std::optional<OperatorText> unread = WhyNotReadable(target)) {
    problems.push_back(
        {"排行榜 " + target + " 无法读取，所以既不会显示也不会保存：" + unread->chinese,
         "the top-ten list " + target +
             " cannot be read, so it will be neither shown nor saved: " + unread->english});
  }
  return problems;
}

void SaveTopTen() {
  if (!ProbeSaveMedium()) return;
  const TopTenTable shown = topTenTable;
  Step([&] {
    // Another program in the same directory changes the list only under the same lock, so
    // nothing it saves between the reading and the rename below can be lost.
    const RunDirectoryLock lock;
    RemoveLeftovers(kTemporaryPrefix);
    // An existing file is replaced under the name it has, whatever its letter case.
    const std::optional<std::string> existing = FindFileIgnoringCase(kTopTenFileName);
    const std::string target = existing.value_or(kSavedName);
    // A list file that may not be written (a read-only file, a link, a file with a second
    // name) is left alone, as writing it in place would have left it; the rename alone would
    // replace it. So is a link or a directory standing under the new file's name.
    if (existing || NameTaken(target)) CheckWritable(target);
    try {
      ReadListAgainWithThisRunsResults(existing);
    } catch (const RuntimeFailure&) {
      topTenTable = shown;
      throw;
    }
    const int file = FreeFile();
    const std::string temporary = OpenForNewTemporary(file, std::string(kTemporaryPrefix) + ".");
    try {
      // The new file keeps the old one's owner and mode; a new list is its owner's only (0600).
      if (existing) KeepOwnerAndMode(file, *existing);
      for (int r = 1; r <= kListRows; ++r) {
        const TopTenRow& row = topTenTable.Row(r);
        WriteRecord(file, {WriteItem{Quotable(row.name)}, WriteItem{std::nullopt, row.count},
                           WriteItem{Quotable(row.date)}});
      }
      // On the disk before the rename, so that the renamed file is never a part of one.
      FlushToDisk(file);
      Close(file);
      RenameFile(temporary, target);
    } catch (const RuntimeFailure&) {
      DiscardFile(file, temporary);  // the old list stays untouched
      throw;
    }
    // The results are in the file: a second save (the run interrupted during the farewell)
    // must not rank them in again.
    runResults.clear();
    // The rename itself on the disk, so that a power cut cannot bring the old list back.
    SyncDirectory();
  });
}

}  // namespace peklar
