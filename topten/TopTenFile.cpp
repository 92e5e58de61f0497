#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Files.h"
#include "platform/Gb2312.h"
#include "topten/TopTenTable.h"

namespace peklar {

namespace {

constexpr const char* kSavedName = "peklar.b10";  // the name a new file gets
// The new list is written here first and then renamed over the file, in the same directory so
// that the rename replaces the old file in one step.
constexpr const char* kTemporaryName = "peklar.b10.new";
constexpr std::uint64_t kLeastFreeUnits = 3;

// The file has no escaping: a double quote inside a text would end the item early when the
// file is read back, so it is written as an apostrophe.
std::string Quotable(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

// After a failed save: the half-written temporary file goes, the old list stays untouched.
void Discard(int fileNumber) {
  try {
    Close(fileNumber);
  } catch (const RuntimeFailure&) {
  }
  try {
    DeleteFile(kTemporaryName);
  } catch (const RuntimeFailure&) {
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
  topTenLoaded = true;
}

bool ProbeSaveMedium() {
  const MediumState medium = ProbeCurrentMedium();
  return medium.writable && medium.freeUnits >= kLeastFreeUnits;
}

void SaveTopTen() {
  if (!ProbeSaveMedium()) return;
  // An existing file is replaced under the name it has, whatever its letter case.
  const std::optional<std::string> existing = FindFileIgnoringCase(kTopTenFileName);
  const std::string target = existing.value_or(kSavedName);
  Step([&] {
    // A list file that cannot be written (a read-only file) is left alone, as writing it in
    // place would have left it; the rename alone would replace it.
    if (existing) CheckWritable(*existing);
    // Whatever stands under the temporary name (a file left by a killed run, or a symbolic
    // link) goes first; the new file is then created afresh, never written through a link.
    try {
      DeleteFile(kTemporaryName);
    } catch (const RuntimeFailure&) {
    }
    const int file = FreeFile();
    try {
      OpenForNewOutput(file, kTemporaryName);
      for (int r = 1; r <= kListRows; ++r) {
        const TopTenRow& row = topTenTable.Row(r);
        WriteRecord(file, {WriteItem{Quotable(row.name)}, WriteItem{std::nullopt, row.count},
                           WriteItem{Quotable(row.date)}});
      }
      // On the disk before the rename, so that the renamed file is never a part of one.
      FlushToDisk(file);
      Close(file);
      RenameFile(kTemporaryName, target);
    } catch (const RuntimeFailure&) {
      Discard(file);
      throw;
    }
  });
}

}  // namespace peklar
