#include "tools/report/GroupStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace peklar::report {
namespace {

// Four sessions that answered items 1-15 at positions 1-15: the session of score s got the
// positions 1 to s right (scores 3, 2, 1, 0); seconds are the position plus the session's index.
std::vector<record::Session> Staircase() {
  std::vector<record::Session> sessions;
  for (int score : {3, 2, 1, 0}) {
    record::Session s;
    s.numberCorrect = score;
    s.normsIllustrative = score != 0;
    for (int n = 1; n <= 15; ++n) {
      record::Position& p = s.positions[static_cast<std::size_t>(n - 1)];
      p.item = n;
      p.right = n <= score;
      p.seconds = n + static_cast<double>(sessions.size());
    }
    sessions.push_back(s);
  }
  return sessions;
}

// The figures worked out by hand: mean 1.5; population variance 1.25, sample variance 5/3; the
// positions' p q sum to 0.1875 + 0.25 + 0.1875 = 0.625, so KR-20 = 15/14 (1 - 0.625/1.25).
TEST(GroupStats, ScoresSpreadAndReliabilityOfAStaircase) {
  const GroupStats g = ComputeGroupStats(Staircase());
  EXPECT_EQ(g.sessions, 4);
  EXPECT_EQ(g.histogram[0], 1);
  EXPECT_EQ(g.histogram[3], 1);
  EXPECT_EQ(g.histogram[4], 0);
  EXPECT_DOUBLE_EQ(*g.mean, 1.5);
  EXPECT_NEAR(*g.populationSd, 1.1180340, 1e-6);
  EXPECT_NEAR(*g.sampleSd, 1.2909944, 1e-6);
  EXPECT_NEAR(*g.kr20, 15.0 / 14.0 * 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(g.positionProportionRight[0], 0.75);
  EXPECT_EQ(g.illustrativeNorms, 3);
  EXPECT_EQ(g.otherNorms, 1);
  EXPECT_EQ(g.normsUnknown, 0);
}

// Item 1: right 1 1 1 0, rest scores 2 1 0 0: r = 0.1875 / sqrt(0.1875 x 0.6875) = 0.522233.
// Item 4 nobody got right, items 16-60 nobody was shown: no correlation is made up for them.
TEST(GroupStats, ItemFiguresAndTheirGuards) {
  const GroupStats g = ComputeGroupStats(Staircase());
  ASSERT_EQ(g.items.size(), 60u);
  const ItemStats& first = g.items[0];
  EXPECT_EQ(first.shown, 4);
  EXPECT_DOUBLE_EQ(*first.proportionRight, 0.75);
  EXPECT_NEAR(*first.pointBiserial, 0.522233, 1e-6);
  EXPECT_DOUBLE_EQ(*first.meanSeconds, 1 + 1.5);
  EXPECT_DOUBLE_EQ(*g.items[3].proportionRight, 0);
  EXPECT_FALSE(g.items[3].pointBiserial.has_value());
  EXPECT_EQ(g.items[20].shown, 0);
  EXPECT_FALSE(g.items[20].proportionRight.has_value());
  EXPECT_FALSE(g.items[20].pointBiserial.has_value());
  EXPECT_FALSE(g.items[20].meanSeconds.has_value());
}

// Tests not completed are counted apart and change no figure: not the count, the histogram, the
// reliability or an item's.
TEST(GroupStats, TestsNotCompletedAreCountedApart) {
  std::vector<record::Session> sessions = Staircase();
  const GroupStats before = ComputeGroupStats(sessions);
  for (const RecordStatus status :
       {RecordStatus::Abandoned, RecordStatus::Interrupted, RecordStatus::Abandoned}) {
    record::Session quit = sessions[0];
    quit.status = status;
    quit.positionsAnswered = 2;
    quit.numberCorrect = 2;
    sessions.push_back(quit);
  }
  const GroupStats g = ComputeGroupStats(sessions);
  EXPECT_EQ(g.sessions, 4);
  EXPECT_EQ(g.abandoned, 2);
  EXPECT_EQ(g.interrupted, 1);
  EXPECT_EQ(g.histogram, before.histogram);
  EXPECT_EQ(g.mean, before.mean);
  EXPECT_EQ(g.kr20, before.kr20);
  EXPECT_EQ(g.items[0].shown, before.items[0].shown);
  EXPECT_EQ(g.items[0].pointBiserial, before.items[0].pointBiserial);
}

TEST(GroupStats, TooFewOrEqualScoresGiveNoSpreadFigures) {
  struct Case {
    const char* what;
    std::vector<record::Session> sessions;
    bool mean, sampleSd, kr20;
  };
  std::vector<record::Session> one = Staircase();
  one.resize(1);
  std::vector<record::Session> same = Staircase();
  for (record::Session& s : same) s = same[1];
  for (const Case& c :
       {Case{"no session", {}, false, false, false}, Case{"one session", one, true, false, false},
        Case{"equal scores", same, true, true, false}}) {
    const GroupStats g = ComputeGroupStats(c.sessions);
    EXPECT_EQ(g.mean.has_value(), c.mean) << c.what;
    EXPECT_EQ(g.sampleSd.has_value(), c.sampleSd) << c.what;
    EXPECT_EQ(g.kr20.has_value(), c.kr20) << c.what;
  }
  EXPECT_FALSE(PointBiserial({1, 0}, {3, 3}).has_value());  // the rest score does not vary
  EXPECT_FALSE(PointBiserial({1}, {3}).has_value());
  EXPECT_NEAR(*PointBiserial({1, 0}, {3, 1}), 1.0, 1e-12);
  EXPECT_NEAR(*PointBiserial({0, 1}, {3, 1}), -1.0, 1e-12);
}

}  // namespace
}  // namespace peklar::report
