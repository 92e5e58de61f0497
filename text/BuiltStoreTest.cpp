// Checks the glyph store that tools/glyphstore builds into the run-time data, read as files
// (never through the store, which may append), and paints it on screens written as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Gb2312.h"
#include "platform/TextOutput.h"
#include "platform/virtual/VirtualHost.h"
#include "text/GlyphStoreFormat.h"
#include "text/PaintText.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::IsBlank;
using testing::ReadBytes;

const std::filesystem::path kData = PEKLAR_DATA_DIR;
constexpr int kGb2312Characters = 7445;

struct BuiltStore {
  std::vector<std::uint8_t> index = ReadBytes(kData / kGlyphIndexFile);
  std::vector<std::uint8_t> bitmaps = ReadBytes(kData / kGlyphBitmapFile);

  long Records() const { return static_cast<long>(bitmaps.size()) / kBitmapRecordLength; }
  std::int16_t Entry(int lead, int trail) const {
    const auto at = static_cast<std::size_t>(2 * (GlyphRecordNumber(lead, trail) - 1));
    return static_cast<std::int16_t>(index[at] | index[at + 1] << 8);
  }
  GlyphBitmap Glyph(int lead, int trail) const {
    GlyphBitmap glyph{};
    const long e = Entry(lead, trail);
    if (e < 1 || e > Records()) return glyph;
    std::copy_n(bitmaps.begin() + (e - 1) * kBitmapRecordLength, glyph.size(), glyph.begin());
    return glyph;
  }
};

bool IsMarker(int lead, int trail) {
  return lead == 0xA6 && (trail == 0xBC || trail == 0xB9);
}

TEST(BuiltStore, EveryGb2312CharacterHasABitmap) {
  const BuiltStore store;
  ASSERT_EQ(store.index.size(), 16494u);
  ASSERT_EQ(store.bitmaps.size() % kBitmapRecordLength, 0u);
  int characters = 0;
  for (int lead = 0xA1; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const bool assigned = !Utf8FromGb(pair).empty();
      const std::int16_t entry = store.Entry(lead, trail);
      if (!assigned && !IsMarker(lead, trail)) {
        EXPECT_EQ(entry, 0) << std::hex << lead << " " << trail;
        continue;
      }
      characters += assigned;
      ASSERT_GE(entry, 1) << std::hex << lead << " " << trail;
      ASSERT_LE(entry, store.Records()) << std::hex << lead << " " << trail;
      // The ideographic space is blank by nature.
      if (lead == 0xA1 && trail == 0xA1) continue;
      EXPECT_FALSE(IsBlank(store.Glyph(lead, trail))) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_EQ(characters, kGb2312Characters);
  EXPECT_TRUE(IsBlank(store.Glyph(0xA1, 0xA1)));
}

TEST(BuiltStore, MarkersArePresentWithTheirTopTwoRowsBlank) {
  const BuiltStore store;
  for (const int trail : {0xBC, 0xB9}) {
    const GlyphBitmap glyph = store.Glyph(0xA6, trail);
    EXPECT_FALSE(IsBlank(glyph)) << std::hex << trail;
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(glyph[i], 0) << std::hex << trail << " byte " << i;
  }
}

// The Unifont line of one code point, parsed independently of the tool.
GlyphBitmap UnifontGlyph(char32_t code, bool& found) {
  std::ifstream hex("/usr/share/unifont/unifont.hex");
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04X:", static_cast<unsigned>(code));
  std::string line;
  GlyphBitmap glyph{};
  found = false;
  while (std::getline(hex, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string digits = line.substr(std::string(prefix).size());
    const bool wide = digits.size() == 64;
    for (std::size_t r = 0; r < 16; ++r) {
      if (wide) {
        glyph[2 * r] = static_cast<std::uint8_t>(std::stoi(digits.substr(4 * r, 2), nullptr, 16));
        glyph[2 * r + 1] =
            static_cast<std::uint8_t>(std::stoi(digits.substr(4 * r + 2, 2), nullptr, 16));
      } else {
        // Narrow: 8 pixels centred in the 16-pixel row.
        const unsigned row = static_cast<unsigned>(std::stoi(digits.substr(2 * r, 2), nullptr, 16))
                             << 4;
        glyph[2 * r] = static_cast<std::uint8_t>(row >> 8);
        glyph[2 * r + 1] = static_cast<std::uint8_t>(row & 0xFF);
      }
    }
    found = true;
    break;
  }
  return glyph;
}

char32_t FirstCodePoint(const std::string& utf8) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(utf8[i] & 0xFF); };
  if (b(0) < 0x80) return b(0);
  if (b(0) < 0xE0) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
}

TEST(BuiltStore, SampleGlyphsMatchUnifontBitForBit) {
  const BuiltStore store;
  // Hanzi from the first and the last rows, full-width forms, circled numbers, and narrow
  // Unifont glyphs (Greek, pinyin, symbols) that the store centres.
  for (const std::string character :
       {"中", "智", "测", "验", "啊", "齄", "Ａ", "１", "①", "，", "α", "Ω", "ā", "§", "±"}) {
    const std::string pair = Gb(character);
    ASSERT_EQ(pair.size(), 2u) << character;
    bool found = false;
    const GlyphBitmap expected = UnifontGlyph(FirstCodePoint(character), found);
    ASSERT_TRUE(found) << character;
    EXPECT_EQ(store.Glyph(pair[0] & 0xFF, pair[1] & 0xFF), expected) << character;
  }
}

// The options' numbers ① to ⑧ stand side by side on the test screen and a participant answers by
// them: any two of them differ in at least seven pixels (Unifont's circled 3 and 8 differ in
// three, so the store has a 3 of its own).
TEST(BuiltStore, TheOptionNumbersDifferFromOneAnotherInSevenPixelsOrMore) {
  const BuiltStore store;
  const std::array<std::string, 8> numbers = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧"};
  for (std::size_t a = 0; a < numbers.size(); ++a) {
    for (std::size_t b = a + 1; b < numbers.size(); ++b) {
      const std::string pa = Gb(numbers[a]), pb = Gb(numbers[b]);
      const GlyphBitmap ga = store.Glyph(pa[0] & 0xFF, pa[1] & 0xFF);
      const GlyphBitmap gb = store.Glyph(pb[0] & 0xFF, pb[1] & 0xFF);
      int differing = 0;
      for (std::size_t i = 0; i < ga.size(); ++i) {
        differing += std::popcount(static_cast<unsigned>(ga[i] ^ gb[i]));
      }
      EXPECT_GE(differing, 7) << numbers[a] << " and " << numbers[b];
    }
  }
}

// The screens' text attribute codes, each with Chinese and ASCII text, each line checked for its
// colour, place and scale, and the two markers in the colours and places the screens use; the
// four screens are also written to <build>/text/screens for a person to look at.
class BuiltStoreScreens : public testing::TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    testing::CopyProgramGlyphStore(directory_);
    bitmapBytes_ = testing::SizeOf(kGlyphBitmapFile);
  }
  void TearDown() override {
    // Every character painted was in the store: nothing was appended.
    EXPECT_EQ(testing::SizeOf(kGlyphBitmapFile), bitmapBytes_);
    TextTest::TearDown();
  }

  // The code in grey at column 1, then the text in the code's colour and scale from column 7.
  // The text's ink stands in its own rows, from column 7 on, and is as tall as its scale
  // makes a glyph (a 16-row glyph leaves at most its top and bottom rows blank).
  static void Line(int row, int attr, const char* utf8) {
    Locate(row, 1);
    SetForeground(7);
    PrintText(std::to_string(attr), LineEnd::No);
    Locate(row, 7);
    textAttr = static_cast<std::int16_t>(attr);
    PaintText(Gb(utf8));

    const TextAttrParts parts = DecodeTextAttr(attr);
    const int top = 14 * row - 16;
    const int bottom = top + 16 * parts.yScale - 1;
    int inkTop = kScreenHeight, inkBottom = -1, inkLeft = kScreenWidth;
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (PixelAttribute(x, y) != parts.colour) continue;
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
        inkLeft = std::min(inkLeft, x);
      }
    }
    ASSERT_GE(inkBottom, 0) << attr << ": no ink in colour " << parts.colour;
    EXPECT_GE(inkLeft, 48) << attr;
    EXPECT_LT(inkLeft, 48 + 16 * parts.xScale) << attr;
    EXPECT_GE(inkBottom - inkTop + 1, 14 * parts.yScale) << attr;
  }

  static void Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(PEKLAR_BINARY_DIR) / "text" / "screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WriteScreenshot(CurrentDisplay(), (dir / (name + ".png")).string()));
  }

  long bitmapBytes_ = 0;
};

TEST_F(BuiltStoreScreens, TextAttrCodesAtWidthOneAndTwo) {
  int row = 2;
  for (const int attr : {211, 1011, 1021, 1111, 1121, 1211, 1221, 1311, 1411, 1421, 1511}) {
    Line(row, attr, "智力测验 Test 123, 你的智商成绩为 IQ");
    row += 2;
  }
  Shot("textattr-1");
}

TEST_F(BuiltStoreScreens, TextAttrCodesAtWidthThreeAndHeightTwo) {
  Line(2, 1231, "在总共 15 道题中 OK");
  Line(4, 1431, "由此推算出 Score");
  Line(6, 1531, "超优 优秀 A-B");
  Line(9, 1232, "文化程度 Level 6");
  Line(12, 1422, "出生日期 1996-05-17");
  Line(15, 1522, "请按回车键 Enter");
  Line(18, 1532, "再见 Bye 88");
  Shot("textattr-2");
}

TEST_F(BuiltStoreScreens, TextAttrCodesAtLargeScales) {
  Line(2, 1252, "智力 IQ");
  Line(6, 1264, "测验 T1");
  Line(12, 1424, "图形 A");
  Line(18, 1445, "智商 9");
  Shot("textattr-3");
}

// The pointer and the band marker at 1 x 1 in colours 15, 12 and 13 on black, then in their
// places: the eight-option layout's number glyph above the pointer, the education list, and the
// band labels of the results screen.
TEST_F(BuiltStoreScreens, Markers) {
  const std::string pointer = "\xA6\xBC";
  const std::string band = "\xA6\xB9";
  int column = 10;
  for (const int attr : {1511, 1211, 1311}) {
    Locate(3, column);
    textAttr = static_cast<std::int16_t>(attr);
    PaintText(pointer + " " + band);
    column += 10;
  }
  // Eight-option layout: number glyph at (7, 46) with 1211, the pointer at (8, 46) with 1511.
  Locate(7, 46);
  textAttr = 1211;
  PaintText(Gb("①"));
  Locate(8, 46);
  textAttr = 1511;
  PaintText(pointer);
  // Education list: the pointer at (7, 54) with 1211 before the first name at column 63.
  Locate(7, 57);
  SetForeground(15);
  PrintNumber(1, LineEnd::No);
  PrintText(":  ", LineEnd::No);
  textAttr = 1511;
  PaintText(Gb("小学及以下"));
  Locate(7, 54);
  textAttr = 1211;
  PaintText(pointer);
  // Results screen: the band labels on row 20 and the marker under band 2 ("中上").
  Locate(20, 21);
  textAttr = 1511;
  PaintText(Gb("超优  优秀  中上  中等  中下  低能  缺陷"));
  Locate(22, 6 * 2 + 22);
  textAttr = 1311;
  PaintText(band);
  Shot("markers");

  // Both markers paint inside their cells and the two rows above them stay clear.
  for (int x = 8 * 9; x < 8 * 9 + 16; ++x) {
    EXPECT_EQ(PixelAttribute(x, 14 * 3 - 16), 0);
    EXPECT_EQ(PixelAttribute(x, 14 * 3 - 15), 0);
  }
}

}  // namespace
}  // namespace peklar
