// The save reads the list again and ranks this run's results into it, so that programs sharing
// one run directory lose none of each other's results. Each case starts a run on a list file,
// ranks the run's results in, lets "another program" change the file (as its own save would)
// before this run saves, and compares the saved file with what the ranking rule gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "platform/Gb2312.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;

// A list written as the saver writes it, from rows "NAME count"; the date is the same for all.
std::string ListFile(const std::vector<std::pair<std::string, int>>& rows) {
  std::string file;
  for (const auto& [name, count] : rows) {
    file += "\"" + name + "\"," + std::to_string(count) + ",\"1995-01-01\"\r\n";
  }
  return file;
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Rows 1-10 of the table as "NAME count", default rows as "- 0".
std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  for (int r = 1; r <= kListRows; ++r) {
    const TopTenRow& row = topTenTable.Row(r);
    const std::string name = row.name == Gb(kDefaultNameUtf8) ? "-" : row.name;
    rows.push_back(name + " " + std::to_string(row.count));
  }
  return rows;
}

std::vector<std::string> Completed(std::vector<std::string> rows) {
  rows.resize(kListRows, "- 0");
  return rows;
}

class TopTenSharedList : public ::testing::Test {
 protected:
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  // A run: the list loaded from the file as it stands, the results ranked in.
  static void Run(const std::vector<std::pair<std::string, int>>& results) {
    topTenTable = TopTenTable{};
    LoadTopTen();
    for (const auto& [name, count] : results) {
      Participant who;
      who.name = name;
      InsertResult(who, static_cast<std::int16_t>(count));
    }
  }

  ScopedVirtualHost host_;
  testing::ScopedRunDirectory directory_;
};

TEST_F(TopTenSharedList, TheRunsResultsAreRankedIntoTheListAsItIsWhenSaving) {
  using RowList = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* what;
    RowList before;                   // the file when the run starts
    RowList results;                  // this run's results
    std::function<void()> meanwhile;  // what another program does to the file before the save
    std::vector<std::string> saved;   // completed with default rows
  };
  RowList full;
  for (int k = 1; k <= kListRows; ++k) full.emplace_back("F" + std::to_string(k), 10);
  const std::vector<Case> cases{
      // The ranking rule as it stands: a higher count moving up passes over two equal rows and
      // reverses them (here and in the next case); equal counts rank below those already there.
      {"nothing changed",
       {{"Q", 7}, {"R", 7}, {"S", 5}},
       {{"NEW", 8}, {"EQ", 5}},
       [] {},
       {"NEW 8", "R 7", "Q 7", "S 5", "EQ 5"}},
      {"another program saved a higher result",
       {{"Q", 7}, {"R", 7}},
       {{"NEW", 8}},
       [] {
         Write("PEKLAR.B10", ListFile({{"B", 9}, {"Q", 7}, {"R", 7}}));
       },
       {"B 9", "NEW 8", "R 7", "Q 7"}},
      {"another program saved an equal result first: it keeps its place above",
       {{"Q", 7}},
       {{"NEW", 8}},
       [] {
         Write("PEKLAR.B10", ListFile({{"X", 8}, {"Q", 7}}));
       },
       {"X 8", "NEW 8", "Q 7"}},
      // The exchange ranking of a full list of equal counts: the new row takes row 1's place
      // and row 1 falls out, as in a single program.
      {"another program's results filled the list; this run's rank in as the rule says",
       {{"Q", 7}},
       {{"NEW", 11}, {"LOW", 7}},
       [&] { Write("PEKLAR.B10", ListFile(full)); },
       {"NEW 11", "F2 10", "F3 10", "F4 10", "F5 10", "F6 10", "F7 10", "F8 10", "F9 10",
        "F10 10"}},
      {"the list was removed",
       {{"Q", 7}},
       {{"NEW", 8}},
       [] { fs::remove("PEKLAR.B10"); },
       {"NEW 8"}},
      {"a result that did not enter a full list enters the list read again",
       full,
       {{"LOW", 5}},
       [] {
         Write("PEKLAR.B10", ListFile({{"Q", 7}}));
       },
       {"Q 7", "LOW 5"}},
      {"another program made the first list under another letter case",
       {},
       {{"NEW", 8}},
       [] {
         Write("peklar.b10", ListFile({{"B", 9}}));
       },
       {"B 9", "NEW 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    if (!c.before.empty()) Write("PEKLAR.B10", ListFile(c.before));
    Run(c.results);
    const std::vector<std::string> ranked = Rows();
    c.meanwhile();
    SaveTopTen();
    EXPECT_EQ(Rows(), Completed(c.saved)) << "the table after the save";
    // What the file holds is what the next run reads.
    const std::vector<std::string> saved = Rows();
    Run({});
    EXPECT_EQ(Rows(), saved) << "the file";
    if (std::string(c.what) == "nothing changed") {
      EXPECT_EQ(saved, ranked) << "a list no one else changed is saved as the run ranked it";
    }
  }
}

// A second save in the same run (the run interrupted during the farewell, after its save) does
// not rank the run's results in again, and a save that failed keeps them for the next one.
TEST_F(TopTenSharedList, EachResultIsRankedInOnce) {
  Write("PEKLAR.B10", ListFile({{"Q", 7}}));
  Run({{"NEW", 8}});
  SaveTopTen();
  SaveTopTen();
  EXPECT_EQ(Rows(), Completed({"NEW 8", "Q 7"}));
  Run({});
  EXPECT_EQ(Rows(), Completed({"NEW 8", "Q 7"}));

  Run({{"TWO", 9}});
  ASSERT_EQ(::chmod("PEKLAR.B10", 0444), 0);
  SaveTopTen();  // left alone: a read-only list
  ASSERT_EQ(::chmod("PEKLAR.B10", 0644), 0);
  SaveTopTen();
  Run({});
  EXPECT_EQ(Rows(), Completed({"TWO 9", "NEW 8", "Q 7"}));
}

}  // namespace
}  // namespace peklar
