#include "platform/TextScreenDump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace peklar {
namespace {

TEST(TextScreenDump, RowsRunToTheLastColumnWrittenAndKeepWrittenBlanks) {
  DisplayState display;
  auto write = [&](std::size_t row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      display.text.characters[(row - 1) * kTextColumns + i] = static_cast<std::uint8_t>(text[i]);
    }
    display.text.writtenTo[row - 1] = static_cast<int>(text.size());
  };
  write(2, "  Error level is 5 ");
  write(4, "x");
  // Characters beyond the written part of a row (left from before a clear) do not show.
  display.text.characters[3 * kTextColumns + 5] = 'z';
  EXPECT_EQ(TextScreenDump(display), "\n  Error level is 5 \n\nx\n");
  EXPECT_EQ(TextScreenDump(DisplayState{}), "");
}

}  // namespace
}  // namespace peklar
