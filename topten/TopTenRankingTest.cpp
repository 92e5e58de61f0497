/*
 * Checks how RankRows orders the shared topTenTable and how InsertResult puts a new result into
 * it. Each test first calls FillTable, which resets the whole table, so no rows carry over from
 * the test before. The ranking then runs in place, and Ranked turns the leading rows into short
 * texts to compare. Row 11 is looked at separately, since it holds the candidate before the
 * ranking and the lowest row after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Gb2312.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

struct Entry {
  std::string name;
  int count;
};

// Rows 1.. from the entries, every other row of the table empty with count 0.
void FillTable(const std::vector<Entry>& entries) {
  // Clears row 11 as well, so with at most ten entries the candidate row starts empty with count
  // 0.
  topTenTable = TopTenTable{};
  for (std::size_t k = 0; k < entries.size(); ++k) {
    TopTenRow& row = topTenTable.Row(static_cast<int>(k) + 1);
    row.name = entries[k].name;
    row.count = static_cast<std::int16_t>(entries[k].count);
    // The last digit is the entry's index, which marks the row so that a test can tell where it
    // moved. The first entry gets "1990-01-00", which is no real day but is only compared as text.
    row.date = "1990-01-0" + std::to_string(k % 10);
  }
}

// "name count" for rows 1 to `rows`.
std::vector<std::string> Ranked(int rows) {
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r) {
    out.push_back(topTenTable.Row(r).name + " " + std::to_string(topTenTable.Row(r).count));
  }
  return out;
}

TEST(RankRows, OrdersByCountWithTheExchangeRanking) {
  struct Case {
    const char* what;
    std::vector<Entry> list;            // rows 1.., the rest of rows 1-10 have count 0
    // Only its name and count are copied to row 11; the date there stays empty.
    Entry result;                       // row 11
    std::vector<std::string> expected;  // rows 1 to expected.size() - 1, then row 11
  };
  const std::vector<Entry> fullList{{"a", 14}, {"b", 13}, {"c", 12}, {"d", 11}, {"e", 10},
                                    {"f", 9},  {"g", 8},  {"h", 7},  {"i", 6},  {"j", 5}};
  const std::vector<Case> cases{
      {"an equal count ranks below the rows that have it",
       {{"top", 9}, {"Q", 7}, {"R", 7}, {"low", 5}},
       {"new", 7},
       {"top 9", "Q 7", "R 7", "new 7", "low 5", " 0"}},
      {"a higher count moving up reverses two equal rows",
       {{"Q", 7}, {"R", 7}, {"low", 5}},
       {"new", 8},
       {"new 8", "R 7", "Q 7", "low 5", " 0"}},
      {"a result equal to the tenth row stays out",
       fullList,
       {"new", 5},
       {"a 14", "b 13", "c 12", "d 11", "e 10", "f 9", "g 8", "h 7", "i 6", "j 5", "new 5"}},
      {"a result above the tenth row enters and the tenth drops to row 11",
       fullList,
       {"new", 6},
       {"a 14", "b 13", "c 12", "d 11", "e 10", "f 9", "g 8", "h 7", "i 6", "new 6", "j 5"}},
      {"negative counts rank below zero",
       {{"neg", -3}, {"pos", 2}},
       {"new", 0},
       {"pos 2", " 0", " 0", " 0", " 0", " 0", " 0", " 0", " 0", "new 0", "neg -3"}},
  };
  for (const Case& c : cases) {
    FillTable(c.list);
    topTenTable.Row(kTableRows).name = c.result.name;
    topTenTable.Row(kTableRows).count = static_cast<std::int16_t>(c.result.count);
    // Without defaults the unused rows keep empty names, so they appear as " 0" in the expected
    // lists.
    RankRows(RankDefaults::Without);
    // The last expected text belongs to row 11, so six texts mean rows 1 to 5 and then row 11.
    std::vector<std::string> got = Ranked(static_cast<int>(c.expected.size()) - 1);
    got.push_back(topTenTable.Row(kTableRows).name + " " +
                  std::to_string(topTenTable.Row(kTableRows).count));
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(RankRows, MovesNameCountAndDateTogether) {
  FillTable({{"A", 5}, {"B", 5}, {"C", 7}});
  RankRows(RankDefaults::Without);
  EXPECT_EQ(Ranked(3), (std::vector<std::string>{"C 7", "B 5", "A 5"}));
  // C was the third entry, index 2, and took its date along to row 1; A, index 0, went to row 3 in
  // the same exchange.
  EXPECT_EQ(topTenTable.Row(1).date, "1990-01-02");
  EXPECT_EQ(topTenTable.Row(3).date, "1990-01-00");
}

TEST(RankRows, FillsEmptyNamesAndDatesOnlyWithDefaults) {
  FillTable({{"", 3}, {"kept", 2}});
  topTenTable.Row(2).date = "";
  topTenTable.Row(kTableRows) = TopTenRow{};
  TopTenTable before = topTenTable;

  RankRows(RankDefaults::Without);
  EXPECT_EQ(topTenTable.Row(1).name, "");
  EXPECT_EQ(topTenTable.Row(2).date, "");

  // Both modes must start from the same rows, so the copy is put back before the second ranking.
  topTenTable = before;
  RankRows(RankDefaults::With);
  EXPECT_EQ(topTenTable.Row(1).name, Gb("无名氏"));
  EXPECT_EQ(topTenTable.Row(1).date, "1990-01-00");
  EXPECT_EQ(topTenTable.Row(2).name, "kept");
  EXPECT_EQ(topTenTable.Row(2).date, "1980-01-01");
  for (int r = 3; r <= kListRows; ++r) {
    EXPECT_EQ(topTenTable.Row(r).name, Gb("无名氏")) << r;
    EXPECT_EQ(topTenTable.Row(r).date, "1980-01-01") << r;
  }
  // Row 11 is never visited as r, so it keeps its empty texts.
  EXPECT_EQ(topTenTable.Row(kTableRows).name, "");
  EXPECT_EQ(topTenTable.Row(kTableRows).date, "");
}

TEST(InsertResult, RanksTheParticipantWithTodaysDate) {
  ScopedVirtualHost host;  // the virtual clock starts on 1996-05-17
  FillTable({{"Q", 7}, {"R", 7}, {"low", 5}});
  Participant who;
  who.name = "WANG";
  // Row 11 takes WANG with 8, which changes places with Q in row 1; Q then comes back up from row
  // 11 into row 3, behind R.
  InsertResult(who, 8);
  EXPECT_EQ(Ranked(4), (std::vector<std::string>{"WANG 8", "R 7", "Q 7", "low 5"}));
  EXPECT_EQ(topTenTable.Row(1).date, "1996-05-17");
}

}  // namespace
}  // namespace peklar
