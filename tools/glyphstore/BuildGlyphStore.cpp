// Builds the glyph store ("HZIDX.LIB" and "HZSML.LIB") from GNU Unifont for every GB2312
// character (one of them, the circled 3, redrawn) plus the project's two marker glyphs.
//
//   glyphstore UNIFONT_HEX OUTPUT_DIRECTORY
//
// Bitmap records are allocated in ascending code order (lead byte, then trail byte), so the
// same Unifont gives the same bytes every time. The index has the 8247 records of a new store;
// codes without a glyph keep the entry 0.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "text/GlyphStoreFormat.h"
#include "tools/glyphstore/MarkerGlyphs.h"
#include "tools/glyphstore/UnifontHex.h"

namespace peklar {
namespace {

constexpr int kGb2312Characters = 7445;

// The Unicode character of a GB2312 pair, through iconv's EUC-CN; nothing where GB2312 leaves
// the position unassigned.
class Gb2312ToUnicode {
 public:
  Gb2312ToUnicode() : cd_(iconv_open("UTF-32LE", "EUC-CN")) {}
  ~Gb2312ToUnicode() {
    if (ok()) iconv_close(cd_);
  }
  Gb2312ToUnicode(const Gb2312ToUnicode&) = delete;
  Gb2312ToUnicode& operator=(const Gb2312ToUnicode&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<char32_t> operator()(int lead, int trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the conversion state
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0 || sizeof out - outLeft != 4) {
      return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

 private:
  iconv_t cd_;
};

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

int Build(const std::string& unifontPath, const std::string& outputDirectory) {
  std::ifstream hex(unifontPath);
  if (!hex) {
    std::cerr << "glyphstore: cannot read " << unifontPath << "\n";
    return 1;
  }
  const UnifontGlyphs unifont = ReadUnifont(hex);
  Gb2312ToUnicode toUnicode;
  if (!toUnicode.ok()) {
    std::cerr << "glyphstore: iconv has no EUC-CN conversion\n";
    return 1;
  }

  std::vector<std::uint8_t> index(kIndexRecords * kIndexRecordLength, 0);
  std::vector<std::uint8_t> bitmaps;
  int characters = 0;
  for (int lead = 0xA1; lead <= 0xFE; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      std::optional<GlyphBitmap> glyph;
      for (const MarkerGlyph& marker : kMarkerGlyphs) {
        if (marker.lead == lead && marker.trail == trail) glyph = marker.bitmap;
      }
      if (!glyph) {
        const std::optional<char32_t> code = toUnicode(lead, trail);
        if (!code) continue;
        const auto found = unifont.find(*code);
        if (found == unifont.end()) {
          std::fprintf(stderr, "glyphstore: Unifont has no glyph for U+%04X (GB2312 %02X %02X)\n",
                       static_cast<unsigned>(*code), lead, trail);
          return 1;
        }
        glyph = found->second;
        for (const MarkerGlyph& redrawn : kRedrawnGlyphs) {
          if (redrawn.lead == lead && redrawn.trail == trail) glyph = redrawn.bitmap;
        }
        ++characters;
      }
      const int k = GlyphRecordNumber(lead, trail);
      if (k < 1 || k > kIndexRecords) {
        std::fprintf(stderr, "glyphstore: GB2312 %02X %02X lies outside the index\n", lead, trail);
        return 1;
      }
      const auto record = static_cast<std::uint16_t>(bitmaps.size() / kBitmapRecordLength + 1);
      const auto at = static_cast<std::size_t>((k - 1) * kIndexRecordLength);
      index[at] = static_cast<std::uint8_t>(record & 0xFF);
      index[at + 1] = static_cast<std::uint8_t>(record >> 8);
      bitmaps.insert(bitmaps.end(), glyph->begin(), glyph->end());
    }
  }
  if (characters != kGb2312Characters) {
    std::cerr << "glyphstore: iconv gave " << characters << " GB2312 characters, not "
              << kGb2312Characters << "\n";
    return 1;
  }
  const std::string indexPath = outputDirectory + "/" + kGlyphIndexFile;
  const std::string bitmapPath = outputDirectory + "/" + kGlyphBitmapFile;
  if (!WriteFile(indexPath, index) || !WriteFile(bitmapPath, bitmaps)) {
    std::cerr << "glyphstore: cannot write the store in " << outputDirectory << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace peklar

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: glyphstore UNIFONT_HEX OUTPUT_DIRECTORY\n";
    return 2;
  }
  return peklar::Build(argv[1], argv[2]);
}
