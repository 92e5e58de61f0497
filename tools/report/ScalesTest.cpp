/*
 * Checks the scale functions against fixed figures, and against IqFromPercentile and NormsRow, so
 * that a change in the scoring code that moves a figure or a norms line fails here too. The cases
 * cluster at the limits where a different branch or wording takes over.
 */
#include "tools/report/Scales.h"

#include <gtest/gtest.h>

#include "scoring/Norms.h"

namespace peklar::report {
namespace {

TEST(Scales, NormalQuantileAndBack) {
  struct Case {
    double p, z;
  };
  // 0.01 and 1e-9 take the lower tail formula; 0.975 still lies in the central one, which ends at
  // 0.97575. The upper tail is reached by percentile 99 in the next test.
  for (const Case& c : {Case{0.5, 0}, Case{0.975, 1.959963984540054}, Case{0.9, 1.2815515655446004},
                        Case{0.25, -0.6744897501960817}, Case{0.01, -2.3263478740408408},
                        Case{1e-9, -5.997807015007687}}) {
    // Tighter than the 1.2e-9 of the approximation, so this relies on the Halley step.
    EXPECT_NEAR(NormalQuantile(c.p), c.z, 1e-12) << c.p;
    EXPECT_NEAR(NormalBelow(c.z), c.p, 1e-12) << c.p;
  }
}

// The program's IQ figure and the deviation IQ of the same percentile side by side: 50 gives 99
// and 100, 90 gives 127 and 119, 25 gives 82 and 90; beyond 1-99 a bound.
TEST(Scales, TheDeviationIqOfAPercentileBesideTheProgramsFigure) {
  struct Case {
    int percentile;
    int program;
    const char* deviation;
  };
  // Percentiles 1 and 0 share the number 65, but only the first is a figure: 100 - 15 × 2.326 =
  // 65.1. At 99 the two scales round apart, 133.65 to 134 and 134.9 to 135.
  for (const Case& c :
       {Case{50, 99, "100"}, Case{90, 127, "119"}, Case{25, 82, "90"}, Case{1, 65, "65"},
        Case{99, 134, "135"}, Case{84, 123, "115"}, Case{0, 64, "低于 65 below 65"},
        Case{-3, 62, "低于 65 below 65"}, Case{100, 134, "高于 135 above 135"},
        Case{150, 169, "高于 135 above 135"}}) {
    EXPECT_EQ(IqFromPercentile(static_cast<std::int16_t>(c.percentile)), c.program) << c.percentile;
    EXPECT_EQ(DeviationIqOf(c.percentile).Text(), c.deviation) << c.percentile;
  }
}

TEST(Scales, TheBandNeedsAKnownReliabilityAndAnIqThatIsNoBound) {
  // r = 0.84: 1.645 × 15 × 0.4 = 9.87 either side.
  const std::optional<Band> middle = BandOf(DeviationIqOf(50), 0.84);
  ASSERT_TRUE(middle.has_value());
  EXPECT_EQ(middle->lowIq, 90);
  EXPECT_EQ(middle->highIq, 110);
  // The low end is 90.13, so z is -0.658 and the share below it 0.255.
  EXPECT_EQ(middle->lowPercentile, 26);
  EXPECT_EQ(middle->highPercentile, 74);
  EXPECT_FALSE(BandOf(DeviationIqOf(0), 0.84).has_value());
  EXPECT_FALSE(BandOf(DeviationIqOf(50), 0).has_value());
  EXPECT_FALSE(BandOf(DeviationIqOf(50), 1).has_value());

  struct Case {
    const char* what;
    std::optional<double> given;
    int sessions;
    std::optional<double> kr20;
    std::optional<double> used;
    const char* source;
  };
  // A given value wins even over too few sessions, 29 and 30 fix the threshold, and a missing
  // KR-20 gets the same reason as a negative one.
  for (const Case& c :
       {Case{"given", 0.9, 3, 0.5, 0.9, "given with the norms"},
        Case{"30 sessions", std::nullopt, 30, 0.7, 0.7, "the KR-20 of the 30 completed tests read"},
        Case{"29 sessions", std::nullopt, 29, 0.7, std::nullopt, "fewer than 30 completed tests"},
        Case{"KR-20 below 0", std::nullopt, 40, -0.2, std::nullopt, "is not above 0"},
        Case{"no KR-20", std::nullopt, 40, std::nullopt, std::nullopt, "is not above 0"}}) {
    const Reliability r = ReliabilityOf(c.given, c.sessions, c.kr20);
    EXPECT_EQ(r.value, c.used) << c.what;
    // Only a part of the English half is matched, so the Chinese wording can change freely.
    EXPECT_NE(r.source.find(c.source), std::string::npos) << c.what << ": " << r.source;
  }
}

// The age group as the program chooses its norms line.
TEST(Scales, TheNormsAgeGroupIsTheLineTheProgramRead) {
  struct Case {
    double age;
    int line;
    const char* ages;
  };
  // Ages such as 16.99 and 17.00 sit on either side of a group's edge, where a slip of one
  // hundredth would pick the neighbouring line.
  for (const Case& c : {Case{26.19, 27, "20.00–29.99"}, Case{5.49, 3, "6.00 以下 below 6.00"},
                        Case{-4, 3, "6.00 以下 below 6.00"}, Case{6.49, 4, "6.00–6.49"},
                        Case{16.99, 25, "16.50–16.99"}, Case{17.00, 26, "17.00–19.99"},
                        Case{69.99, 31, "60.00–69.99"}, Case{70, 32, "70.00 以上 and above"}}) {
    const AgeGroupUsed group = AgeGroupOf(c.age);
    EXPECT_EQ(group.line, c.line) << c.age;
    EXPECT_EQ(group.line, NormsRow(static_cast<float>(c.age))) << c.age;
    EXPECT_EQ(group.ages, c.ages) << c.age;
  }
}

}  // namespace
}  // namespace peklar::report
