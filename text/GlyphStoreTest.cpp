/*
 * Exercises the glyph store through the two files it leaves on disk. A typical test lays down an
 * index and a bitmap file, opens the store, fetches a few codes, closes it, and then compares the
 * returned bitmaps, the index entries and the file lengths with worked-out values. The files are
 * the state that carries over from one open-close bracket to the next, so a fetch that appends a
 * record changes what later fetches see. Failures arrive as exceptions unless the failure mode is
 * set to skip them.
 */
#include "text/GlyphStore.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cerrno>
#include <vector>

#include "platform/FileSystemCalls.h"
#include "platform/NumberedFiles.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::BitmapRecord;
using testing::Exists;
using testing::IndexEntry;
using testing::IsBlank;
using testing::PatternGlyph;
using testing::ReadBytes;
using testing::SizeOf;
using testing::WriteBytes;
using testing::WriteStore;

struct RecordCase {
  int lead;
  int trail;
  int record;
};

// The expected numbers are written out, not computed, so a change to the formula shows up here.
// For example, 0xB0 0xA1 gives (176 - 161) x 94 + (161 - 160) = 1411. The mapping is not one to
// one over all bytes: 0xA0 0xFF gives -94 + 95 = 1, the same record as 0xA1 0xA1.
TEST(GlyphRecordNumber, FollowsRowAndCell) {
  constexpr RecordCase kCases[] = {
      {0xA1, 0xA1, 1},    {0xA6, 0xBC, 498}, {0xB0, 0xA1, 1411}, {0xF7, 0xFE, 8178},
      {0xF8, 0xE5, 8247},  // the last record of a new index
      {0xF8, 0xE6, 8248},  // the first past it
      {0xA1, 0x41, -95},   // a lead byte followed by an ASCII byte
      {0xA0, 0xFE, 0},    {0xA0, 0xFF, 1},   {0xFF, 0xFF, 8931}, {0x00, 0x00, -15294},
  };
  for (const RecordCase& c : kCases) {
    EXPECT_EQ(GlyphRecordNumber(c.lead, c.trail), c.record) << std::hex << c.lead << " " << c.trail;
  }
}

using GlyphStoreTest = testing::TextTest;

TEST_F(GlyphStoreTest, CreatedFromNothingDeletingAnyOldBitmapFile) {
  WriteBytes(kGlyphBitmapFile, std::vector<std::uint8_t>(100, 0xEE));
  OpenGlyphStore();
  EXPECT_EQ(SizeOf(kGlyphIndexFile), 16494);
  EXPECT_EQ(ReadBytes(kGlyphIndexFile), std::vector<std::uint8_t>(16494, 0));
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 0);  // deleted, then created empty by the second open

  // Filled with a pattern beforehand, so a blank result proves that the fetch overwrote the
  // caller's bitmap. The entry must become 1 because the bitmap file is empty; had the 100 old
  // bytes survived, 100 / 32 + 1 = 4.125 would have given record 4.
  GlyphBitmap bitmap = PatternGlyph(1);
  FetchGlyph(0xB0, 0xA1, bitmap);
  CloseGlyphStore();
  EXPECT_TRUE(IsBlank(bitmap));
  EXPECT_EQ(ReadBytes(kGlyphBitmapFile), std::vector<std::uint8_t>(32, 0));
  EXPECT_EQ(IndexEntry(1411), 1);
  EXPECT_EQ(SizeOf(kGlyphIndexFile), 16494);
}

TEST_F(GlyphStoreTest, EmptyIndexFileIsInitialisedLikeAMissingOne) {
  WriteBytes(kGlyphIndexFile, {});
  WriteBytes(kGlyphBitmapFile, std::vector<std::uint8_t>(64, 0xEE));
  OpenGlyphStore();
  CloseGlyphStore();
  EXPECT_EQ(SizeOf(kGlyphIndexFile), 16494);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 0);
}

TEST_F(GlyphStoreTest, IndexOfNonZeroLengthNeverDeletesTheBitmapFile) {
  // The lengths cover half an entry, one entry, a full index and one longer than a new index. Only
  // length 0 triggers initialisation, and opening neither pads nor cuts the others.
  for (const long indexBytes : {1L, 2L, 16494L, 20000L}) {
    const std::vector<std::uint8_t> bitmaps(100, 0xEE);
    WriteBytes(kGlyphIndexFile, std::vector<std::uint8_t>(static_cast<std::size_t>(indexBytes), 0));
    WriteBytes(kGlyphBitmapFile, bitmaps);
    OpenGlyphStore();
    CloseGlyphStore();
    EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps) << indexBytes;
    EXPECT_EQ(SizeOf(kGlyphIndexFile), indexBytes);
  }
}

// An open store occupies file numbers 1 and 2, so the next free one is 3; closing must give both
// back.
TEST_F(GlyphStoreTest, FilesAreClosedBetweenBrackets) {
  OpenGlyphStore();
  EXPECT_EQ(FreeFile(), 3);
  CloseGlyphStore();
  EXPECT_EQ(FreeFile(), 1);
}

TEST_F(GlyphStoreTest, FetchReadsTheRecordTheIndexNames) {
  WriteStore({{1411, 2}, {1412, 2}}, {PatternGlyph(1), PatternGlyph(2)});
  GlyphBitmap first{}, second{};
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, first);
  FetchGlyph(0xB0, 0xA2, second);  // several entries may name one record
  CloseGlyphStore();
  EXPECT_EQ(first, PatternGlyph(2));
  EXPECT_EQ(second, PatternGlyph(2));
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 64);
}

// The first fetch appends record 2 (32 / 32 + 1) and stores that number in the index at once. The
// second fetch must already find the entry positive and read the record; if the entry were written
// only on closing, the file would grow to 96 bytes.
TEST_F(GlyphStoreTest, CodeFetchedTwiceInOneBracketIsAppendedOnce) {
  WriteStore({}, {PatternGlyph(1)});
  GlyphBitmap bitmap{};
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, bitmap);
  FetchGlyph(0xB0, 0xA1, bitmap);
  CloseGlyphStore();
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 64);
  EXPECT_EQ(IndexEntry(1411), 2);
}

// The number comes from the current file length at each append: 32 bytes give record 2, 64 give 3
// and 96 give 4.
TEST_F(GlyphStoreTest, NewCodesGetConsecutiveRecords) {
  WriteStore({}, {PatternGlyph(1)});
  GlyphBitmap bitmap{};
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, bitmap);
  FetchGlyph(0xD6, 0xD0, bitmap);
  CloseGlyphStore();
  OpenGlyphStore();  // the next bracket goes on from the file's length
  FetchGlyph(0xA1, 0xA1, bitmap);
  CloseGlyphStore();
  EXPECT_EQ(IndexEntry(1411), 2);
  EXPECT_EQ(IndexEntry(GlyphRecordNumber(0xD6, 0xD0)), 3);
  EXPECT_EQ(IndexEntry(1), 4);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 4 * 32);
}

TEST_F(GlyphStoreTest, NegativeIndexEntryIsTreatedAsZero) {
  WriteStore({{1411, -5}}, {PatternGlyph(1)});
  GlyphBitmap bitmap = PatternGlyph(9);
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, bitmap);
  CloseGlyphStore();
  EXPECT_TRUE(IsBlank(bitmap));
  EXPECT_EQ(IndexEntry(1411), 2);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 64);
}

// The new record is blank, not a copy of the glyph fetched just before, which would show the
// earlier character in the new code's place for good.
TEST_F(GlyphStoreTest, CodeWithoutBitmapAfterOneWithBitmapGetsABlankRecord) {
  WriteStore({{1411, 1}}, {PatternGlyph(1)});
  GlyphBitmap bitmap{};
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, bitmap);
  ASSERT_EQ(bitmap, PatternGlyph(1));
  FetchGlyph(0xB0, 0xA2, bitmap);
  CloseGlyphStore();
  EXPECT_TRUE(IsBlank(bitmap));
  EXPECT_EQ(IndexEntry(1412), 2);
  EXPECT_TRUE(IsBlank(BitmapRecord(2)));
  EXPECT_EQ(BitmapRecord(1), PatternGlyph(1));
}

// m = RoundHalfEven(length / 32 + 1), halves to even, also for a length that is not a whole
// number of records.
TEST_F(GlyphStoreTest, NewRecordNumberRoundsTheFileLength) {
  struct Case {
    long length;
    long record;
  };
  // Lengths 48, 80 and 112 are the ties: 2.5 goes to 2, 3.5 to 4 and 4.5 to 4. Rounding down makes
  // the new record overwrite the partial one at the end (length 48, bytes 32-63), while rounding
  // up leaves a gap before it (length 80, record 4 starts at byte 96).
  constexpr Case kCases[] = {{0, 1}, {32, 2}, {40, 2}, {48, 2}, {56, 3}, {80, 4}, {112, 4}};
  for (const Case& c : kCases) {
    // Clears entry 1411 for each case; otherwise the number stored by the previous case would be
    // read instead of a new record being appended.
    WriteStore({}, {});
    WriteBytes(kGlyphBitmapFile,
               std::vector<std::uint8_t>(static_cast<std::size_t>(c.length), 0xEE));
    GlyphBitmap bitmap{};
    OpenGlyphStore();
    FetchGlyph(0xB0, 0xA1, bitmap);
    CloseGlyphStore();
    EXPECT_EQ(IndexEntry(1411), c.record) << c.length;
    EXPECT_EQ(SizeOf(kGlyphBitmapFile), std::max(c.length, c.record * 32)) << c.length;
    EXPECT_TRUE(IsBlank(BitmapRecord(c.record))) << c.length;
  }
}

TEST_F(GlyphStoreTest, EntryPastTheBitmapFileReadsZeroCompleted) {
  GlyphBitmap partial{};
  const GlyphBitmap pattern = PatternGlyph(3);
  std::copy_n(pattern.begin(), 8, partial.begin());
  WriteStore({{1411, 9}, {1412, 2}}, {PatternGlyph(1)});
  std::vector<std::uint8_t> truncated = ReadBytes(kGlyphBitmapFile);
  truncated.insert(truncated.end(), pattern.begin(), pattern.begin() + 8);
  WriteBytes(kGlyphBitmapFile, truncated);  // record 2 holds only its first 8 bytes

  // Entry 9 starts at byte 256 of a 40-byte file, so nothing of it exists and the pattern must be
  // replaced by zeros. Entry 2 covers bytes 32-63, of which 32-39 exist, leaving 24 bytes to be
  // zeroed.
  GlyphBitmap beyond = PatternGlyph(7), cut{};
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, beyond);
  FetchGlyph(0xB0, 0xA2, cut);
  CloseGlyphStore();
  EXPECT_TRUE(IsBlank(beyond));
  EXPECT_EQ(cut, partial);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 40);  // nothing appended for codes that have an entry
}

TEST_F(GlyphStoreTest, CodesPastTheIndexAreBlankAndWriteNothing) {
  WriteStore({}, {PatternGlyph(1)});
  const std::vector<std::uint8_t> index = ReadBytes(kGlyphIndexFile);
  constexpr int kPairs[][2] = {
      {0xF8, 0xE6}, {0xF8, 0xFE}, {0xF9, 0xA1}, {0xFE, 0xFE}, {0xFF, 0xFF}};
  OpenGlyphStore();
  for (const auto& pair : kPairs) {
    GlyphBitmap bitmap = PatternGlyph(2);
    FetchGlyph(pair[0], pair[1], bitmap);
    EXPECT_TRUE(IsBlank(bitmap)) << std::hex << pair[0] << " " << pair[1];
  }
  CloseGlyphStore();
  EXPECT_EQ(ReadBytes(kGlyphIndexFile), index);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 32);
}

// Its entry is the last two bytes of the 16494-byte index, so writing it must not lengthen the
// file.
TEST_F(GlyphStoreTest, LastIndexRecordIsStillUsed) {
  WriteStore({}, {});
  GlyphBitmap bitmap{};
  OpenGlyphStore();
  FetchGlyph(0xF8, 0xE5, bitmap);  // record 8247: inside the index, outside GB2312
  CloseGlyphStore();
  EXPECT_EQ(IndexEntry(8247), 1);
  EXPECT_EQ(SizeOf(kGlyphIndexFile), 16494);
}

TEST_F(GlyphStoreTest, RecordNumberOfZeroOrLessIsFailure63) {
  WriteStore({}, {PatternGlyph(1)});
  // The record numbers are -95, 0 and -94, so both zero and negative values are covered.
  constexpr int kPairs[][2] = {{0xA1, 0x41}, {0xA0, 0xFE}, {0xA0, 0xA0}};
  for (const auto& pair : kPairs) {
    GlyphBitmap bitmap{};
    OpenGlyphStore();
    try {
      FetchGlyph(pair[0], pair[1], bitmap);
      ADD_FAILURE() << "no failure for " << std::hex << pair[0] << " " << pair[1];
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.number, kBadRecordNumber);
    }
    // Reached after the caught failure as well, so the next pass opens the store with its files
    // closed.
    CloseGlyphStore();
  }
  // Skipped, the fetch comes back blank and appends nothing.
  SetFailureMode(FailureMode::SkipFailures);
  GlyphBitmap bitmap = PatternGlyph(4);
  OpenGlyphStore();
  FetchGlyph(0xA1, 0x41, bitmap);
  CloseGlyphStore();
  EXPECT_TRUE(IsBlank(bitmap));
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 32);
}

// A disk that takes no writes: the failure travels until failures are skipped; then every
// operation is abandoned on its own and the bracket still ends with both files closed.
TEST_F(GlyphStoreTest, WriteFailuresFollowTheFailureRule) {
  // Starts from the real calls and replaces only the two writing ones, so opening, reading and
  // closing still work and the failure comes from the writes alone.
  FileSystemCalls calls = RealSystemCalls();
  calls.pwrite = [](int, const void*, size_t, off_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  calls.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  ScopedSystemCalls full(calls);
  try {
    OpenGlyphStore();
    ADD_FAILURE() << "initialising the index on a full disk did not fail";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.number, kDiskFull);
  }
  // Opening failed partway, so the bracket is ended here with AbandonGlyphStore instead of
  // CloseGlyphStore; the check after it shows that no file number stays taken.
  AbandonGlyphStore();
  EXPECT_EQ(FreeFile(), 1);

  SetFailureMode(FailureMode::SkipFailures);
  // An empty index makes the next opening try the initialisation again, this time with its failed
  // writes skipped. The length of 0 at the end confirms that neither the initialisation nor the
  // fetch got anything into the index.
  WriteBytes(kGlyphIndexFile, {});
  GlyphBitmap bitmap = PatternGlyph(5);
  OpenGlyphStore();
  FetchGlyph(0xB0, 0xA1, bitmap);
  CloseGlyphStore();
  EXPECT_TRUE(IsBlank(bitmap));
  EXPECT_EQ(FreeFile(), 1);
  EXPECT_EQ(SizeOf(kGlyphIndexFile), 0);
}

}  // namespace
}  // namespace peklar
