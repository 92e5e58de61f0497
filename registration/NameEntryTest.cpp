// How a typed name becomes the participant's name: upper case, trimmed, a default for an empty
// answer, and the 15-byte cut that never leaves half a Chinese character.
#include "registration/NameEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Gb2312.h"

namespace peklar {
namespace {

struct NameCase {
  const char* what;
  std::string typed;
  std::string stored;
};

TEST(NameEntryTest, TypedNamesAsStored) {
  const std::string li = Gb("李");  // two bytes
  const NameCase cases[] = {
      {"lower case is upper-cased", "li ming", "LI MING"},
      {"mixed case", "Wang Xiao-Er", "WANG XIAO-ER"},
      {"digits and signs stay", "no.7 a_b", "NO.7 A_B"},
      {"blanks around are removed, blanks inside kept", "   li  ming   ", "LI  MING"},
      {"an empty answer", "", Gb("无名氏")},
      {"blanks alone", "      ", Gb("无名氏")},
      {"a Chinese name stays as typed", Gb("李明"), Gb("李明")},
      {"Chinese and letters", Gb("李") + "ming", Gb("李") + "MING"},
      {"a double quote becomes an apostrophe", "o\"neil", "O'NEIL"},
      {"a 20-byte name keeps its first 15 bytes", "abcdefghijklmnopqrst", "ABCDEFGHIJKLMNO"},
      {"15 bytes exactly", "abcdefghijklmno", "ABCDEFGHIJKLMNO"},
      {"the cut comes after trimming", "  abcdefghijklmnopq", "ABCDEFGHIJKLMNO"},
      {"a pair that ends at byte 15 is kept", "abcdefghijklm" + li, "ABCDEFGHIJKLM" + li},
      {"a pair that would be split at byte 15 is dropped whole", "abcdefghijklmn" + li,
       "ABCDEFGHIJKLMN"},
      {"eight Chinese characters keep seven", Gb("一二三四五六七八"), Gb("一二三四五六七")},
      {"a lead byte alone at the end is dropped", "ab\xB0", "AB"},
      {"bytes below 0xA0 that are not ASCII stay single", std::string("a\x80") + "b",
       std::string("A\x80") + "B"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StoredName(NormalisedName(c.typed)), c.stored);
    EXPECT_LE(StoredName(NormalisedName(c.typed)).size(), kNameBytes);
  }
}

// The form erases the echo by the length of the name before it is cut, so the two steps are
// separate: the normalised name keeps every byte.
TEST(NameEntryTest, NormalisedNameIsNotCut) {
  EXPECT_EQ(NormalisedName("abcdefghijklmnopqrst"), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(NormalisedName(" \"x\" "), "\"X\"");
  EXPECT_EQ(NormalisedName(""), "\xCE\xDE\xC3\xFB\xCA\xCF");  // 无名氏 in GB2312
}

// Only the 26 ASCII letters change case; their neighbours in the code table and GB2312 bytes stay.
TEST(NameEntryTest, OnlyAsciiLettersChangeCase) {
  EXPECT_EQ(NormalisedName("`az{@AZ["), "`AZ{@AZ[");
  const std::string gb = Gb("阿");  // 0xB0 0xA2
  EXPECT_EQ(NormalisedName(gb), gb);
}

}  // namespace
}  // namespace peklar
