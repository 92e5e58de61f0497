// The glyph store under faults: growth that a full or broken disk refuses, a write-protected
// store, read errors and damaged files. Before the top-ten list is loaded a failure travels with
// its number; after it the failing step is skipped, the character paints blank, and whatever the
// store held stays as it was and usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/FailureTestSupport.h"
#include "platform/Gb2312.h"
#include "platform/NumberedFiles.h"
#include "platform/TextOutput.h"
#include "text/FaultCallsTestSupport.h"
#include "text/GlyphStore.h"
#include "text/PaintText.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::Call;
using testing::CopyProgramGlyphStore;
using testing::Describe;
using testing::FailureOf;
using testing::Fault;
using testing::FaultyCalls;
using testing::IndexEntry;
using testing::IsBlank;
using testing::PatternGlyph;
using testing::ReadBytes;
using testing::SizeOf;
using testing::WriteBytes;
using testing::WriteStore;

using Bytes = std::vector<std::uint8_t>;

// Three stored characters, 啊 阿 埃 (index records 1411-1413), and two that have no bitmap yet.
struct Code {
  int lead, trail;
};
constexpr std::array<Code, 3> kStored{{{0xB0, 0xA1}, {0xB0, 0xA2}, {0xB0, 0xA3}}};
constexpr Code kNew{0xD6, 0xD0};
constexpr Code kOtherNew{0xD6, 0xD1};

void WriteThreeGlyphStore() {
  WriteStore({{1411, 1}, {1412, 2}, {1413, 3}},
             {PatternGlyph(1), PatternGlyph(2), PatternGlyph(3)});
}

GlyphBitmap Fetch(Code code) {
  GlyphBitmap bitmap = PatternGlyph(99);  // anything but what a fetch should give
  OpenGlyphStore();
  FetchGlyph(code.lead, code.trail, bitmap);
  CloseGlyphStore();
  return bitmap;
}

std::string Pair(Code code) {
  return {static_cast<char>(code.lead), static_cast<char>(code.trail)};
}

using GlyphStoreFaults = testing::TextTest;

// Growth is two writes: the blank record appended to HZSML.LIB, then its number into the
// index. Each failing on its own or both, outright or part of the way through.
TEST_F(GlyphStoreFaults, GrowthThatFailsPaintsBlankAndLeavesTheStoreUsable) {
  const std::vector<Fault> faults{
      {Call::Pwrite, 0, ENOSPC, -1, true},  // the disk is full for both writes
      {Call::Pwrite, 0, ENOSPC, -1, false},
      {Call::Pwrite, 0, EIO, -1, false},
      {Call::Pwrite, 0, EROFS, -1, false},
      {Call::Pwrite, 0, ENOSPC, 0, false},  // no progress at all
      {Call::Pwrite, 0, ENOSPC, 8, false},  // the record cut after 8, 16 or 24 bytes
      {Call::Pwrite, 0, ENOSPC, 16, false},
      {Call::Pwrite, 0, ENOSPC, 24, false},
      {Call::Pwrite, 1, EIO, -1, false},  // the index write alone
      {Call::Pwrite, 1, ENOSPC, 1, false},
  };
  SetFailureMode(FailureMode::SkipFailures);
  for (const Fault& fault : faults) {
    WriteThreeGlyphStore();
    const Bytes storedBitmaps = ReadBytes(kGlyphBitmapFile);
    GlyphBitmap bitmap{};
    {
      const FaultyCalls faulty({fault});
      bitmap = Fetch(kNew);
      ASSERT_GT(faulty.Triggered(), 0) << Describe(fault);
    }
    EXPECT_TRUE(IsBlank(bitmap)) << Describe(fault);
    EXPECT_EQ(FreeFile(), 1) << Describe(fault) << ": a store file was left open";

    // The disk mended: what was stored reads as before, byte for byte; the code that could
    // not grow paints blank; new codes get records of their own after the stored ones.
    for (std::size_t i = 0; i < kStored.size(); ++i) {
      EXPECT_EQ(Fetch(kStored[i]), PatternGlyph(static_cast<std::uint8_t>(i + 1)))
          << Describe(fault);
    }
    EXPECT_TRUE(IsBlank(Fetch(kNew))) << Describe(fault);
    EXPECT_TRUE(IsBlank(Fetch(kOtherNew))) << Describe(fault);
    EXPECT_GT(IndexEntry(GlyphRecordNumber(kOtherNew.lead, kOtherNew.trail)), 3) << Describe(fault);
    const Bytes bitmaps = ReadBytes(kGlyphBitmapFile);
    ASSERT_GE(bitmaps.size(), storedBitmaps.size()) << Describe(fault);
    EXPECT_TRUE(std::equal(storedBitmaps.begin(), storedBitmaps.end(), bitmaps.begin()))
        << Describe(fault) << ": a stored bitmap was overwritten";
    EXPECT_TRUE(std::all_of(bitmaps.begin() + static_cast<long>(storedBitmaps.size()),
                            bitmaps.end(), [](std::uint8_t b) { return b == 0; }))
        << Describe(fault) << ": a grown record is not blank";
    EXPECT_EQ(SizeOf(kGlyphIndexFile), 16494) << Describe(fault);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(IndexEntry(1410 + k), k) << Describe(fault);
  }
}

// While the title and the introduction are painted, failures travel to the general error page
// with the number of the file failure; the store is closed behind them.
TEST_F(GlyphStoreFaults, BeforeTheListIsLoadedAFailingStoreTravelsWithItsNumber) {
  struct Case {
    int error;
    int failure;
  };
  constexpr std::array<Case, 6> kCases{{{ENOSPC, kDiskFull},
                                        {EDQUOT, kDiskFull},
                                        {EFBIG, kDiskFull},
                                        {EIO, kDeviceIoError},
                                        {EROFS, kPermissionDenied},
                                        {EACCES, kPermissionDenied}}};
  textAttr = 1511;
  for (const Case& c : kCases) {
    // A character without a bitmap: its record cannot be appended.
    WriteThreeGlyphStore();
    const Bytes index = ReadBytes(kGlyphIndexFile), bitmaps = ReadBytes(kGlyphBitmapFile);
    {
      const FaultyCalls faulty({Fault{Call::Pwrite, 0, c.error, -1, true}});
      Locate(5, 10);
      EXPECT_EQ(FailureOf([] { PaintText(Pair(kStored[0]) + Pair(kNew)); }), c.failure) << c.error;
    }
    EXPECT_EQ(FreeFile(), 1) << c.error;
    EXPECT_EQ(ReadBytes(kGlyphIndexFile), index) << c.error;
    EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps) << c.error;

    // No store at all: the new index cannot be written.
    std::filesystem::remove(kGlyphIndexFile);
    {
      const FaultyCalls faulty({Fault{Call::Pwrite, 0, c.error, -1, true}});
      Locate(5, 10);
      EXPECT_EQ(FailureOf([] { PaintText(Pair(kStored[0])); }), c.failure) << c.error;
    }
    EXPECT_EQ(FreeFile(), 1) << c.error;
  }
}

// A write-protected store (a read-only medium or files): it opens for reading, paints every
// stored glyph, and only growth fails, with 70, or blank once failures are skipped.
TEST_F(GlyphStoreFaults, AWriteProtectedStoreStillPaints) {
  WriteThreeGlyphStore();
  const Bytes index = ReadBytes(kGlyphIndexFile), bitmaps = ReadBytes(kGlyphBitmapFile);
  const Fault readOnly{Call::OpenForWriting, 0, EROFS, -1, true};

  // The same pixels as from a writable store.
  textAttr = 1511;
  Locate(5, 10);
  PaintText(Pair(kStored[0]) + Pair(kStored[1]) + Pair(kStored[2]));
  const DisplayState written = CurrentDisplay();
  ClearScreen();
  {
    const FaultyCalls faulty({readOnly});
    Locate(5, 10);
    PaintText(Pair(kStored[0]) + Pair(kStored[1]) + Pair(kStored[2]));
    EXPECT_GT(faulty.Triggered(), 0);
    EXPECT_EQ(faulty.Made(Call::Pwrite), 0);
  }
  EXPECT_EQ(CurrentDisplay().pixels, written.pixels);

  {
    const FaultyCalls faulty({readOnly});
    EXPECT_EQ(FailureOf([] { Fetch(kNew); }), kPermissionDenied);
    AbandonGlyphStore();
    SetFailureMode(FailureMode::SkipFailures);
    for (std::size_t i = 0; i < kStored.size(); ++i) {
      EXPECT_EQ(Fetch(kStored[i]), PatternGlyph(static_cast<std::uint8_t>(i + 1)));
    }
    EXPECT_TRUE(IsBlank(Fetch(kNew)));
  }
  EXPECT_EQ(FreeFile(), 1);
  EXPECT_EQ(ReadBytes(kGlyphIndexFile), index);
  EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps);

  // With no index on a read-only medium there is nothing to paint from and nothing is made.
  std::filesystem::remove(kGlyphIndexFile);
  SetFailureMode(FailureMode::ErrorPage);
  {
    const FaultyCalls faulty({readOnly});
    EXPECT_EQ(FailureOf([] { Fetch(kStored[0]); }), kPermissionDenied);
    AbandonGlyphStore();
    SetFailureMode(FailureMode::SkipFailures);
    EXPECT_TRUE(IsBlank(Fetch(kStored[0])));
  }
  EXPECT_FALSE(testing::Exists(kGlyphIndexFile));
  EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps);
  EXPECT_EQ(FreeFile(), 1);
}

// Links at the store's two files, pointing out of the run directory (a symbolic link, a hard
// link, a dangling link): the store is read through them, but nothing outside changes or
// appears. Growth then fails with 70 as for a write-protected store (blank once failures are
// skipped), and an empty index behind a link is not made anew, so the bitmap file beside it is
// not deleted either.
TEST_F(GlyphStoreFaults, NothingIsWrittenThroughALink) {
  WriteThreeGlyphStore();
  const Bytes index = ReadBytes(kGlyphIndexFile), bitmaps = ReadBytes(kGlyphBitmapFile);
  const testing::ScopedRunDirectory elsewhere;
  const std::filesystem::path outside = elsewhere.path();
  WriteBytes((outside / "index").string(), index);
  WriteBytes((outside / "bitmaps").string(), bitmaps);
  WriteBytes((outside / "empty").string(), {});
  struct Case {
    const char* what;
    const char* name;    // the store file the link stands at
    const char* target;  // in the other directory
    bool hard;
    bool stored;  // the stored glyphs still paint
  };
  const std::vector<Case> cases{
      {"the bitmap file a symbolic link", kGlyphBitmapFile, "bitmaps", false, true},
      {"the bitmap file a hard link", kGlyphBitmapFile, "bitmaps", true, true},
      {"the bitmap file a dangling link", kGlyphBitmapFile, "missing", false, false},
      {"the index a symbolic link", kGlyphIndexFile, "index", false, true},
      {"the index a hard link", kGlyphIndexFile, "index", true, true},
      {"the index a symbolic link to an empty file", kGlyphIndexFile, "empty", false, false},
      {"the index a dangling link", kGlyphIndexFile, "missing", false, false},
  };
  const std::filesystem::path here = directory_.path();
  auto outsideNow = [&] {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& entry : std::filesystem::directory_iterator(outside)) {
      files.emplace_back(entry.path().filename(), ReadBytes(entry.path().string()));
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  std::filesystem::current_path(here);  // the other directory became the current one
  const auto before = outsideNow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kGlyphIndexFile);   // the last case's link, which the test's own
    std::filesystem::remove(kGlyphBitmapFile);  // writing would follow
    WriteThreeGlyphStore();
    std::filesystem::remove(c.name);
    if (c.hard) {
      std::filesystem::create_hard_link(outside / c.target, c.name);
    } else {
      std::filesystem::create_symlink(outside / c.target, c.name);
    }
    SetFailureMode(FailureMode::ErrorPage);
    EXPECT_EQ(FailureOf([] { Fetch(kNew); }), kPermissionDenied);
    AbandonGlyphStore();
    SetFailureMode(FailureMode::SkipFailures);
    for (std::size_t i = 0; i < kStored.size(); ++i) {
      const GlyphBitmap glyph = Fetch(kStored[i]);
      EXPECT_EQ(glyph == PatternGlyph(static_cast<std::uint8_t>(i + 1)), c.stored) << i;
    }
    EXPECT_TRUE(IsBlank(Fetch(kNew)));
    EXPECT_EQ(outsideNow(), before);
    EXPECT_TRUE(std::filesystem::is_symlink(c.name) || c.hard);
    // Behind a linked index the bitmap file stays whole, even behind an empty one.
    if (std::string(c.name) == kGlyphIndexFile) {
      EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps);
    }
    EXPECT_EQ(FreeFile(), 1);
  }
}

// A read that fails paints blank and appends nothing, even for a code whose entry could not be
// read and so might have looked new.
TEST_F(GlyphStoreFaults, ReadErrorsPaintBlankAndWriteNothing) {
  WriteThreeGlyphStore();
  const Bytes index = ReadBytes(kGlyphIndexFile), bitmaps = ReadBytes(kGlyphBitmapFile);
  struct Case {
    const char* what;
    Code code;
    int occurrence;  // 0 the index entry, 1 the bitmap record
  };
  for (const Case& c : {Case{"the index entry of a stored code", kStored[1], 0},
                        Case{"the bitmap of a stored code", kStored[1], 1},
                        Case{"the index entry of a new code", kNew, 0}}) {
    SetFailureMode(FailureMode::ErrorPage);
    {
      const FaultyCalls faulty({Fault{Call::Pread, c.occurrence, EIO, -1, false}});
      EXPECT_EQ(FailureOf([&] { Fetch(c.code); }), kDeviceIoError) << c.what;
      AbandonGlyphStore();
    }
    SetFailureMode(FailureMode::SkipFailures);
    {
      const FaultyCalls faulty({Fault{Call::Pread, c.occurrence, EIO, -1, false}});
      EXPECT_TRUE(IsBlank(Fetch(c.code))) << c.what;
      EXPECT_EQ(faulty.Made(Call::Pwrite), 0) << c.what;
    }
    EXPECT_EQ(FreeFile(), 1) << c.what;
    EXPECT_EQ(ReadBytes(kGlyphIndexFile), index) << c.what;
    EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps) << c.what;
    EXPECT_EQ(Fetch(kStored[1]), PatternGlyph(2)) << c.what;
  }
}

// Damaged store files are used as they are: whatever they still hold whole keeps painting and
// is never overwritten; what is lost paints blank. Each glyph shows as P (its pattern), B (blank)
// or C (cut: the bytes that are left, then zeros), in a first and a second round of fetches with
// a new code fetched between them.
GlyphBitmap Cut(const GlyphBitmap& glyph, std::size_t bytes) {
  GlyphBitmap cut{};
  std::copy_n(glyph.begin(), bytes, cut.begin());
  return cut;
}

TEST_F(GlyphStoreFaults, DamagedStoreFilesKeepWhatTheyStillHold) {
  struct Case {
    const char* what;
    long indexBytes;   // the index cut to this length (-1: whole)
    long bitmapBytes;  // the bitmap file cut to this length (-1: whole, -2: missing)
    const char* first;
    const char* second;
  };
  const std::vector<Case> cases{
      // The last entry keeps its low byte, which alone still names record 3.
      {"an index cut after record 1412 and a byte", 2 * 1412 + 1, -1, "PPP", "PPP"},
      // The stored codes look new: they grow blank records, the old ones stay unreferenced.
      {"an index of one record", 2, -1, "BBB", "BBB"},
      // The new code's record number rounds down onto the cut record, which turns blank.
      {"a bitmap file cut within its last record", -1, 3 * 32 - 20, "PPC", "PPB"},
      {"a bitmap file cut to one record", -1, 32, "PBB", "PBB"},
      {"a missing bitmap file", -1, -2, "BBB", "BBB"},
  };
  SetFailureMode(FailureMode::SkipFailures);
  for (const Case& c : cases) {
    WriteThreeGlyphStore();
    Bytes index = ReadBytes(kGlyphIndexFile), bitmaps = ReadBytes(kGlyphBitmapFile);
    if (c.indexBytes >= 0) index.resize(static_cast<std::size_t>(c.indexBytes));
    if (c.bitmapBytes >= 0) bitmaps.resize(static_cast<std::size_t>(c.bitmapBytes));
    WriteBytes(kGlyphIndexFile, index);
    if (c.bitmapBytes == -2) {
      std::filesystem::remove(kGlyphBitmapFile);
      bitmaps.clear();
    } else {
      WriteBytes(kGlyphBitmapFile, bitmaps);
    }
    auto expected = [&](char shown, std::size_t i) {
      const GlyphBitmap pattern = PatternGlyph(static_cast<std::uint8_t>(i + 1));
      if (shown == 'P') return pattern;
      if (shown == 'C') return Cut(pattern, bitmaps.size() - 32 * i);
      return GlyphBitmap{};
    };

    for (const char* round : {c.first, c.second}) {
      for (std::size_t i = 0; i < kStored.size(); ++i) {
        GlyphBitmap shown{};
        EXPECT_NO_THROW(shown = Fetch(kStored[i])) << c.what;
        EXPECT_EQ(shown, expected(round[i], i)) << c.what << ", glyph " << i + 1;
      }
      if (round == c.first) {
        EXPECT_TRUE(IsBlank(Fetch(kNew))) << c.what;
      }
    }
    // The whole records that were there are still there, byte for byte.
    const Bytes after = ReadBytes(kGlyphBitmapFile);
    const std::size_t whole = bitmaps.size() / 32 * 32;
    ASSERT_GE(after.size(), whole) << c.what;
    EXPECT_TRUE(
        std::equal(bitmaps.begin(), bitmaps.begin() + static_cast<long>(whole), after.begin()))
        << c.what;
    EXPECT_EQ(FreeFile(), 1) << c.what;
  }
}

// The shipped store holds every character the screens paint, so a disk that takes no writes
// at all changes nothing: every fetch reads, none writes, every glyph is the one stored.
TEST_F(GlyphStoreFaults, AFullDiskDoesNotTouchAStoreThatHasEveryGlyph) {
  CopyProgramGlyphStore(directory_);
  const Bytes index = ReadBytes(kGlyphIndexFile), bitmaps = ReadBytes(kGlyphBitmapFile);

  std::vector<Code> codes;
  for (int lead = 0xA1; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (!Utf8FromGb(Pair({lead, trail})).empty()) codes.push_back({lead, trail});
    }
  }
  codes.push_back({0xA6, 0xBC});
  codes.push_back({0xA6, 0xB9});
  ASSERT_EQ(codes.size(), 7445u + 2u);

  const FaultyCalls full(
      {Fault{Call::Pwrite, 0, ENOSPC, -1, true}, Fault{Call::Write, 0, ENOSPC, -1, true}});
  OpenGlyphStore();
  int painted = 0;
  for (const Code& code : codes) {
    GlyphBitmap bitmap{};
    FetchGlyph(code.lead, code.trail, bitmap);
    const std::size_t k = static_cast<std::size_t>(GlyphRecordNumber(code.lead, code.trail));
    const long entry = static_cast<std::int16_t>(index[2 * k - 2] | index[2 * k - 1] << 8);
    ASSERT_GT(entry, 0);
    GlyphBitmap stored{};
    std::copy_n(bitmaps.begin() + (entry - 1) * 32, 32, stored.begin());
    EXPECT_EQ(bitmap, stored) << std::hex << code.lead << " " << code.trail;
    painted += IsBlank(bitmap) ? 0 : 1;
  }
  CloseGlyphStore();
  EXPECT_EQ(full.Made(Call::Pwrite), 0);
  EXPECT_EQ(full.Made(Call::Write), 0);
  EXPECT_GT(painted, 7000);
  EXPECT_EQ(ReadBytes(kGlyphIndexFile), index);
  EXPECT_EQ(ReadBytes(kGlyphBitmapFile), bitmaps);
}

}  // namespace
}  // namespace peklar
