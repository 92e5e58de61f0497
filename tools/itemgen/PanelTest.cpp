#include "tools/itemgen/Panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace peklar::itemgen {
namespace {

TEST(ReadPanels, ReadsTheBankAndTheAnswersAndNamesBadLines) {
  const std::vector<Panel> panels = ReadPanels(
      "# comment\n# bank 00ff\nreviewer,scale,item,key,by_eye,final,certainty,difficulty\n"
      "r1,1,1,3,3,3,5,1\r\nr1,1,13,2,0,2,4,2\nr1,1,61,2,2,2,4,2\nr2,2,1,3,x,3,5,1\n"
      "r2,2,2,1,1,1,6,1\n");
  ASSERT_EQ(panels.size(), 1u);
  const Panel& panel = panels[0];
  EXPECT_EQ(panel.bank, "00ff");
  ASSERT_EQ(panel.answers.size(), 2u);
  EXPECT_EQ(panel.answers[1].item, 13);
  EXPECT_EQ(panel.answers[1].byEye, 0);
  EXPECT_EQ(panel.answers[1].final, 2);
  ASSERT_EQ(panel.problems.size(), 3u);  // item 61, a letter for a slot, certainty 6
  EXPECT_NE(panel.problems[0].find("line 6"), std::string::npos);
}

// A pilot on an earlier bank and the panel of the next one in one file: each answer and note
// stays with the panel whose `# bank` line it follows, so the two are never mixed.
TEST(ReadPanels, KeepsEachPanelWithItsBankAndNotes) {
  const std::vector<Panel> panels = ReadPanels(
      "# bank 00aa\n#> A pilot of two.\n#>\n#> It found set A hard.\n"
      "reviewer,scale,item,key,by_eye,final,certainty,difficulty\nr1,1,1,3,3,3,5,1\n"
      "r2,2,1,3,2,3,4,2\n# bank 00bb\nr3,1,2,1,1,1,5,1\n");
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].bank, "00aa");
  EXPECT_EQ(panels[0].notes,
            (std::vector<std::string>{"A pilot of two.", "", "It found set A hard."}));
  ASSERT_EQ(panels[0].answers.size(), 2u);
  EXPECT_EQ(panels[0].answers[1].reviewer, "r2");
  EXPECT_EQ(panels[1].bank, "00bb");
  EXPECT_TRUE(panels[1].notes.empty());
  ASSERT_EQ(panels[1].answers.size(), 1u);
  EXPECT_EQ(panels[1].answers[0].item, 2);
  // Answers before any `# bank` line make a panel of no digest.
  const std::vector<Panel> bare = ReadPanels("r1,1,1,3,3,3,5,1\n");
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_TRUE(bare[0].bank.empty());
  EXPECT_EQ(bare[0].answers.size(), 1u);
}

TEST(Spearman, RanksWithTiesAtTheirMeanRank) {
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0);
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {4, 3, 2, 1}), -1.0);
  // Ranks {1.5, 1.5, 3, 4} against {1, 2, 3, 4}: 4.5 / sqrt(4.5 * 5).
  EXPECT_NEAR(Spearman({5, 5, 6, 7}, {1, 2, 3, 4}), 4.5 / std::sqrt(4.5 * 5), 1e-12);
}

// Two reviewers of one item per set: answers scored against the key, ratings averaged by set
// and by position, the correlation with the position pooled over the sets.
TEST(PanelTables, ScoresTheAnswersAndAveragesTheRatings) {
  Panel panel;
  for (int set = 0; set < 5; ++set) {
    for (int position : {1, 12}) {
      const int item = 12 * set + position;
      panel.answers.push_back({"r1", 1, item, 2, set == 0 ? 2 : 1, 2, 4, position == 1 ? 1 : 3});
      panel.answers.push_back({"r2", 2, item, 2, 2, set == 4 ? 1 : 2, 5, position == 1 ? 2 : 4});
    }
  }
  const std::string md = PanelTables(panel);
  EXPECT_NE(md.find("| r1 (1x) | by eye | 2 of 2 | 0 of 2 | 0 of 2 | 0 of 2 | 0 of 2 | 2 of 10 |"),
            std::string::npos)
      << md;
  EXPECT_NE(md.find("| r2 (2x) | final | 2 of 2 | 2 of 2 | 2 of 2 | 2 of 2 | 0 of 2 | 8 of 10 |"),
            std::string::npos)
      << md;
  EXPECT_NE(md.find("| r2 (2x) | mean certainty | 5.00 |"), std::string::npos) << md;
  EXPECT_NE(md.find("| by set | 2.50 | 2.50 | 2.50 | 2.50 | 2.50 |"), std::string::npos) << md;
  EXPECT_NE(md.find("| set C | 1.50 | - | - | - | - | - | - | - | - | - | - | 3.50 |"),
            std::string::npos)
      << md;
  EXPECT_NE(md.find("position within their set, pooled over the sets: 1.00"), std::string::npos)
      << md;
}

}  // namespace
}  // namespace peklar::itemgen
