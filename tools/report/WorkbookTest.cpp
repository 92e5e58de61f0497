#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/virtual/ScratchDirectory.h"
#include "tools/report/Reports.h"

namespace peklar::report {
namespace {

// A sheet full at its row limit goes on in a new one; the answers stop there, and the notes say
// where. (The spreadsheet's limit is 1,048,576 rows; the test gives 40.)
TEST(Workbook, ASheetFullAtTheRowLimitGoesOnOrStopsAndSaysWhere) {
  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "book.xlsx").string();
  {
    Workbook book(path, scratch.path().string(), false, 40);
    for (int n = 1; n <= 100; ++n) {
      record::Session s;
      s.version = 3;
      s.date = "1996-05-17";
      s.time = "09:00:00";
      s.sessionId = "3f2b8c1e-5d4a-4e6f-9a7b-" + std::to_string(100000000000 + n);
      s.rawScore = 0;
      for (record::Position& p : s.positions) p.item = 1;
      book.Add(s);
    }
    ASSERT_TRUE(book.Close());
    // 39 sessions below each head row; 15 answers each, two sessions' worth below the head.
    const std::vector<std::string>& notes = book.Notes();
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0],
              "the workbook's sheet \"作答 Answers\" is full at 30 rows: the answers of session 3 "
              "(3f2b8c1e-5d4a-4e6f-9a7b-100000000003) and of every session after it are not in "
              "the workbook (the sheet \"记录 Records\" has them all)");
    EXPECT_EQ(notes[1],
              "the workbook's sheet \"会话 Sessions\" is full at 39 sessions; session 40 "
              "(3f2b8c1e-5d4a-4e6f-9a7b-100000000040) and those after it go on in \"会话 Sessions "
              "2\"");
    EXPECT_NE(notes[2].find("\"记录 Records\" is full at 39 sessions; session 40"),
              std::string::npos);
    EXPECT_NE(notes[3].find("\"会话 Sessions 2\" is full at 39 sessions; session 79"),
              std::string::npos);
    EXPECT_NE(notes[4].find("go on in \"记录 Records 3\""), std::string::npos);
  }
  // The zip's directory names the parts: three sheets of sessions, three of records, the answers.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet7.xml"}) {
    EXPECT_NE(bytes.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(bytes.find("xl/worksheets/sheet8.xml"), std::string::npos);
  // Its temporary files are gone from the folder given.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace peklar::report
