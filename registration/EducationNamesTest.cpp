// The six education names the form offers, cut from the built-in list.
#include "registration/EducationNames.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/Gb2312.h"

namespace peklar {
namespace {

TEST(EducationNamesTest, SixNamesInOrderWithoutBlanks) {
  educationNames.fill("stale");
  FillEducationNames();
  const std::array<const char*, 6> expected = {"小学及以下", "初中", "高中",
                                               "大专",       "大学", "研究生及以上"};
  for (std::size_t k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(educationNames[k], Gb(expected[k - 1]));
    ASSERT_FALSE(educationNames[k].empty());
    EXPECT_NE(educationNames[k].front(), ' ');
    EXPECT_NE(educationNames[k].back(), ' ');
    EXPECT_EQ(educationNames[k].find(','), std::string::npos);
  }
  // The first name loses the blank the built-in list begins with: it starts with 小.
  EXPECT_EQ(educationNames[1].substr(0, 2), Gb("小"));
}

TEST(EducationNamesTest, FillingAgainGivesTheSameNames) {
  FillEducationNames();
  const auto first = educationNames;
  FillEducationNames();
  EXPECT_EQ(educationNames, first);
}

}  // namespace
}  // namespace peklar
