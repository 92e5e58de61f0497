/*
 * Pins the layout of a results row for each record version and keeps the written documentation in
 * step with it. One test spells out the column names of versions 1 to 3 by hand and compares them
 * with what RecordColumnsOf gives; another checks each entry of kRecordColumns for gaps and
 * repeated names. The last builds the documentation's text from that same table and compares it
 * with the page on disk, so a changed column has to be changed in the table, in the expected lists
 * here and on the page.
 */
#include "scoring/ResultsRecordColumns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace peklar {
namespace {

// Joins the names into one string, so a single comparison covers spelling, order and number of
// columns. The comma goes before a name only once something is already there.
std::string Joined(const std::vector<PlacedColumn>& columns) {
  std::string names;
  for (const PlacedColumn& column : columns) names += (names.empty() ? "" : ",") + column.name;
  return names;
}

// The rows of each version: version 3 as the program writes it now, version 2 without the
// status, the positions answered, the examiner and the site, version 1 as the old program wrote
// it (its position columns named "item N", "answer N", "choice N", "seconds N").
TEST(ResultsRecordColumns, EachVersionHasItsColumnsInOrder) {
  // Raising the version fails here first, as a reminder that the new version needs its own
  // expected list below.
  EXPECT_EQ(kResultsRecordVersion, 3);
  std::string version1 =
      "date,time,name,birth date,age years,age months,age days,decimal age,number correct,"
      "raw score,percentile,iq,band,elapsed seconds";
  std::string version2 =
      "record version,date,time,session id,program version,host name,name,sex,education,"
      "birth date,age years,age months,age days,decimal age,number correct,raw score,"
      "percentile,iq,band,norms file,norms sha256,norms illustrative,elapsed seconds";
  std::string version3 =
      "record version,date,time,session id,status,positions answered,program version,host name,"
      "examiner,site,name,sex,education,birth date,age years,age months,age days,decimal age,"
      "number correct,raw score,percentile,iq,band,norms file,norms sha256,norms illustrative,"
      "elapsed seconds";
  // Version 1 has four columns for a position; the later versions have five, adding whether the
  // choice was right.
  for (int n = 1; n <= 15; ++n) {
    const std::string at = std::to_string(n);
    version1 += ",item " + at + ",answer " + at + ",choice " + at + ",seconds " + at;
    // The comma is part of the prefix, so each use of p below starts a new column.
    const std::string p = ",position " + at;
    const std::string position =
        p + " item" + p + " correct option" + p + " chosen option" + p + " right" + p + " seconds";
    version2 += position;
    version3 += position;
  }
  EXPECT_EQ(Joined(RecordColumnsOf(1)), version1);
  EXPECT_EQ(Joined(RecordColumnsOf(2)), version2);
  EXPECT_EQ(Joined(RecordColumnsOf(3)), version3);
  // 14 + 15 * 4 = 74, 23 + 15 * 5 = 98 and 27 + 15 * 5 = 102.
  EXPECT_EQ(RecordColumnsOf(1).size(), 74u);
  EXPECT_EQ(RecordColumnsOf(2).size(), 98u);
  EXPECT_EQ(RecordColumnsOf(3).size(), 102u);
  // With 27 columns ahead of the positions, index 27 is the first column of position 1, and index
  // 26, the elapsed seconds, carries position 0 because it belongs to none.
  EXPECT_EQ(RecordColumnsOf(3)[27].position, 1);
  EXPECT_EQ(RecordColumnsOf(3)[26].position, 0);
  EXPECT_THROW(RecordColumnsOf(0), std::out_of_range);
  EXPECT_THROW(RecordColumnsOf(kResultsRecordVersion + 1), std::out_of_range);
}

// Every column has what the writer, the reader, the workbook and the documentation need.
TEST(ResultsRecordColumns, EveryColumnIsWholeAndNamedOnce) {
  for (const RecordColumn& column : kRecordColumns) {
    SCOPED_TRACE(std::string(column.name));
    EXPECT_FALSE(column.label.empty());
    EXPECT_FALSE(column.about.empty());
    EXPECT_NE(column.write, nullptr);
    EXPECT_GE(column.since, 1);
    // These forms must have a real range, lowest below highest; a column of any other form must
    // not have one, so a stray range fails as well as a missing one.
    const bool ranged = column.form == ColumnForm::Whole ||
                        column.form == ColumnForm::WholeOrEmpty ||
                        column.form == ColumnForm::Real || column.form == ColumnForm::Flag ||
                        column.form == ColumnForm::Item;
    EXPECT_EQ(ranged, column.lowest < column.highest);
    int named = 0;
    // The column meets itself in this loop, so a unique name counts 1, not 0.
    for (const RecordColumn& other : kRecordColumns) named += other.name == column.name ? 1 : 0;
    EXPECT_EQ(named, 1);
  }
}

// The column table of docs/RESULTS-RECORD.md, as the table gives it.
std::string DocumentedColumns() {
  std::string md = "Rows of record version " + std::to_string(kResultsRecordVersion) +
                   " have the " + std::to_string(RecordColumnsOf(kResultsRecordVersion).size()) +
                   " columns below, in this order";
  // Counts down from the version before the current one, giving "rows of version 2 have the 98
  // whose version is 2 or less", then the 74 of version 1.
  for (int version = kResultsRecordVersion - 1; version >= 1; --version) {
    const std::string v = std::to_string(version);
    md += "; rows of version " + v + " have the " +
          std::to_string(RecordColumnsOf(version).size()) + " whose version is " + v +
          (version == 1 ? "" : " or less") + ", in the same order";
  }
  md +=
      ". A column's version is the first record version whose rows have it; in brackets, the "
      "name it had in version 1 where that was another.\n\n"
      "| column | version | content |\n"
      "|---|---|---|\n";
  for (const RecordColumn& column : kRecordColumns) {
    const bool each = IsPositionColumn(column);
    const std::string name = (each ? "position N " : "") + std::string(column.name);
    // An empty version1Name means the name was the same then. Position columns had their number at
    // the end, as in "item N", where it is now in front, as in "position N item".
    std::string version1 =
        std::string(column.version1Name.empty() ? column.name : column.version1Name) +
        (each ? " N" : "");
    std::string since = std::to_string(column.since);
    // Only columns that version 1 had can have an older name to show.
    if (column.since == 1 && version1 != name) since += " (`" + version1 + "`)";
    md += "| `" + name + "` | " + since + " | " + std::string(column.about) + " |\n";
  }
  md += "\nThe columns of a position repeat for each position N = 1 to " +
        std::to_string(kItemsPerTest) + " in turn: ";
  const std::vector<PlacedColumn>& row = RecordColumnsOf(kResultsRecordVersion);
  std::string first, second, last;
  // Position 1 is listed in full, position 2 gives only its first column before the ellipsis, and
  // last is overwritten until it holds the final column of the last position.
  for (const PlacedColumn& at : row) {
    if (at.position == 1) first += "`" + at.name + "`, ";
    if (at.position == 2 && second.empty()) second = "`" + at.name + "`, … ";
    if (at.position == kItemsPerTest) last = "`" + at.name + "`.\n";
  }
  return md + first + second + last;
}

// docs/RESULTS-RECORD.md describes the columns between two marks, in the words of the table; a
// change of the table fails here until the page says the same (the expected text is printed).
TEST(ResultsRecordColumns, DocumentedAsInTheTable) {
  // Read as binary so that the comparison is byte for byte, line endings included.
  std::ifstream in(PEKLAR_SOURCE_DIR "/docs/RESULTS-RECORD.md", std::ios::binary);
  const std::string page(std::istreambuf_iterator<char>(in), {});
  const std::string begin = "<!-- the columns, from the column table: begin -->\n";
  const std::string end = "<!-- the columns, from the column table: end -->\n";
  const std::size_t from = page.find(begin);
  const std::size_t to = page.find(end);
  // Must stop the test here, since the substr below needs both offsets. A page that cannot be
  // opened reads as empty and also ends here, with the expected text printed.
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos)
      << "docs/RESULTS-RECORD.md lacks the marks " << begin << end << "around:\n"
      << DocumentedColumns();
  // Both marks include their newline, so what lies between starts at a line's beginning and ends
  // with the newline that DocumentedColumns puts last.
  const std::string documented = page.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(documented, DocumentedColumns()) << "docs/RESULTS-RECORD.md should have, between "
                                                "its marks:\n"
                                             << DocumentedColumns();
}

}  // namespace
}  // namespace peklar
