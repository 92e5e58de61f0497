#include "text/GlyphStore.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/NumberedFiles.h"
#include "platform/Numbers.h"
#include "platform/RandomFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryReasons.h"

namespace peklar {
namespace {

// File numbers of the open store; 0 (never a valid number) where a file is not open, so that an
// operation on it fails in the file layer instead of reaching some other open file.
struct OpenFiles {
  int index = 0;
  int bitmaps = 0;
};
OpenFiles store;

// Opens one store file under its own step; 0 when the open was abandoned.
int OpenStoreFile(const char* name, int recordLength) {
  int number = 0;
  Step([&] {
    const int n = FreeFile();
    OpenRandom(n, name, recordLength);
    number = n;
  });
  return number;
}

std::int16_t EntryFromRecord(const std::vector<std::uint8_t>& record) {
  const unsigned low = record.size() > 0 ? record[0] : 0;
  const unsigned high = record.size() > 1 ? record[1] : 0;
  return static_cast<std::int16_t>(low | (high << 8));
}

std::vector<std::uint8_t> RecordFromEntry(std::int16_t entry) {
  const auto bits = static_cast<std::uint16_t>(entry);
  return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)};
}

}  // namespace

void OpenGlyphStore() {
  store.index = OpenStoreFile(kGlyphIndexFile, kIndexRecordLength);
  // An index whose length cannot be read is left alone: only a length of 0 read from the file
  // itself lets the bitmap file be deleted.
  bool empty = false;
  Step([&] { empty = FileLength(store.index) == 0; });
  // An index that may not be written (a read-only file or medium, a link) cannot be made anew,
  // so the bitmap file is not deleted for it: the step fails as the index's first write would.
  bool rebuild = false;
  if (empty) {
    Step([&] {
      CheckOpenedForWriting(store.index);
      rebuild = true;
    });
  }
  if (rebuild) {
    store.bitmaps = OpenStoreFile(kGlyphBitmapFile, kBitmapRecordLength);
    Step([] { Close(store.bitmaps); });
    store.bitmaps = 0;
    Step([] { DeleteFile(kGlyphBitmapFile); });
    const std::vector<std::uint8_t> zero(kIndexRecordLength, 0);
    for (long k = 1; k <= kIndexRecords; ++k) {
      Step([&] { PutRecord(store.index, k, zero); });
    }
  }
  Step([] { Close(store.index); });
  store.index = 0;  // closed: a failing reopen must not leave the old number to be closed again
  store.index = OpenStoreFile(kGlyphIndexFile, kIndexRecordLength);
  store.bitmaps = OpenStoreFile(kGlyphBitmapFile, kBitmapRecordLength);
}

void FetchGlyph(int lead, int trail, GlyphBitmap& bitmap) {
  // Blank unless a bitmap record is read: a new code gets a blank record rather than a copy of
  // the glyph fetched before it, which would show that character in its place for good.
  bitmap.fill(0);
  const long k = GlyphRecordNumber(lead, trail);
  // Past the index lie only codes outside GB2312; the index is not grown for them.
  if (k > kIndexRecords) return;

  std::int16_t entry = 0;
  bool entryRead = false;
  Step([&] {
    entry = EntryFromRecord(GetRecord(store.index, k));
    entryRead = true;
  });
  if (!entryRead) return;

  if (entry > 0) {
    // A record past the end of the bitmap file comes back completed with zero bytes.
    Step([&] {
      const std::vector<std::uint8_t> record = GetRecord(store.bitmaps, entry);
      std::copy_n(record.begin(), std::min(record.size(), bitmap.size()), bitmap.begin());
    });
    return;
  }

  // No bitmap yet: append a blank record and let the index entry name it. An index that may
  // not be written could never name the record, which would then be appended again at every
  // fetch of the code: the step fails as the index's write would, and nothing is appended.
  std::int16_t m = 0;
  bool numbered = false;
  Step([&] {
    CheckOpenedForWriting(store.index);
    m = RoundHalfEven(static_cast<double>(FileLength(store.bitmaps)) / kBitmapRecordLength + 1);
    numbered = true;
  });
  if (!numbered) return;
  Step([&] { PutRecord(store.bitmaps, m, std::vector<std::uint8_t>(kBitmapRecordLength, 0)); });
  Step([&] { PutRecord(store.index, k, RecordFromEntry(m)); });
}

void CloseGlyphStore() {
  Step([] { Close(store.bitmaps); });
  Step([] { Close(store.index); });
  store = {};
}

void AbandonGlyphStore() {
  for (const int number : {store.bitmaps, store.index}) {
    if (number == 0) continue;
    try {
      Close(number);
    } catch (const RuntimeFailure&) {
      // Already closed or never opened; nothing left to release.
    }
  }
  store = {};
}

std::vector<OperatorText> GlyphStoreGrowthProblems() {
  std::vector<OperatorText> problems;
  for (const char* name : {kGlyphIndexFile, kGlyphBitmapFile}) {
    if (!NameTaken(name)) continue;
    if (const std::optional<OperatorText> why = WhyNotWritable(name)) {
      problems.push_back({std::string("字库文件 ") + name + " 无法加入新的字：" + why->chinese,
                          std::string("the glyph store file ") + name +
                              " cannot take new characters: " + why->english});
    }
  }
  return problems;
}

}  // namespace peklar
