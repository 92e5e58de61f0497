#include "registration/Dates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Failure.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"

namespace peklar {
namespace {

struct DateCase {
  std::string typed;
  std::string expected;
};

class ParseDateCases : public testing::TestWithParam<DateCase> {};

TEST_P(ParseDateCases, GivesTheMonthFirstFormOrError) {
  std::string text = GetParam().typed;
  ParseDate(text);
  EXPECT_EQ(text, GetParam().expected) << "typed \"" << GetParam().typed << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ParseDateCases,
    testing::Values(
        // Two-digit years are in the 1900s, and 1894 is the earliest year taken.
        DateCase{"67-12-23", "12-23-1967"}, DateCase{"0-1-1", "01-01-1900"},
        DateCase{"99-1-1", "01-01-1999"}, DateCase{"80-1-5", "01-05-1980"},
        DateCase{"1894-1-1", "01-01-1894"}, DateCase{"1893-12-31", "ERROR"},
        DateCase{"100-1-1", "ERROR"},
        // Only the upper ends of month and day are checked, not the day against the month.
        DateCase{"1990-13-1", "ERROR"}, DateCase{"1990-12-32", "ERROR"},
        DateCase{"1990-2-31", "02-31-1990"}, DateCase{"1990-0-0", "00-00-1990"},
        DateCase{"1990-12-31", "12-31-1990"},
        // The separators: a "-" after the first position and a second one after it.
        DateCase{"-1990-1-1", "ERROR"}, DateCase{"1990-1", "ERROR"}, DateCase{"19900101", "ERROR"},
        DateCase{"1990/12/31", "ERROR"}, DateCase{"", "ERROR"},
        // Pieces are read with TextValue: blanks anywhere ignored, reading stops at the first
        // character that cannot continue the number, halves go to the even neighbour.
        DateCase{"   1990-1-1", "01-01-1990"}, DateCase{"19 90-1-1", "01-01-1990"},
        DateCase{"1990-1-1-5", "01-01-1990"}, DateCase{"1990-6.5-1", "06-01-1990"},
        DateCase{"1990-7.5-1", "08-01-1990"}, DateCase{"1990-1-2x", "01-02-1990"},
        DateCase{"x-1-1", "01-01-1900"},
        // A piece that does not fit 16 bits, and a five-digit year, are not dates.
        DateCase{"199000-1-1", "ERROR"}, DateCase{"1990-99999-1", "ERROR"},
        DateCase{"1990-1-40000", "ERROR"}, DateCase{"1990-1-1e99", "ERROR"},
        DateCase{"1990-1--40000", "ERROR"}, DateCase{"10000-1-1", "ERROR"},
        DateCase{"32767-1-1", "ERROR"}, DateCase{"9999-1-1", "01-01-9999"},
        // No lower bound on the day: the day keeps its sign.
        DateCase{"1990-1--5", "01--5-1990"}));

TEST(ReorderDate, PutsTheYearFirst) {
  struct Case {
    std::string monthFirst;
    std::string yearFirst;
  };
  for (const Case& c :
       {Case{"01-05-1980", "1980-01-05"}, Case{"12-23-1967", "1967-12-23"},
        Case{"05-17-1996", "1996-05-17"}, Case{"ERROR", "RROR-ERROR"}, Case{"", "-"}}) {
    std::string text = c.monthFirst;
    ReorderDate(text);
    EXPECT_EQ(text, c.yearFirst) << c.monthFirst;
  }
}

TEST(ComputeAge, CountsYearsMonthsAndDaysWithThirtyDayBorrows) {
  struct Case {
    std::string birth;
    int year, month, day;  // today
    int ageYears, ageMonths, ageDays;
    float decimalAge;
  };
  for (const Case& c : {
           Case{"1980-01-31", 1990, 3, 1, 10, 1, 0, 10.08f},
           Case{"1985-06-15", 1995, 6, 14, 9, 11, 29, 10.00f},
           Case{"1967-12-23", 1994, 5, 20, 26, 4, 27, 26.41f},
           Case{"1980-03-31", 1990, 3, 1, 9, 11, 0, 9.92f},
           // A birth date after today gives a negative age.
           Case{"1999-01-01", 1995, 1, 1, -4, 0, 0, -4.00f},
           Case{"1990-05-17", 1996, 5, 17, 6, 0, 0, 6.00f},
       }) {
    VirtualHost::Options options;
    options.start = LocalSeconds(c.year, c.month, c.day, 9, 0, 0);
    ScopedVirtualHost host(options);
    participant = Participant{};
    ComputeAge(c.birth);
    EXPECT_EQ(participant.ageYears, c.ageYears) << c.birth;
    EXPECT_EQ(participant.ageMonths, c.ageMonths) << c.birth;
    EXPECT_EQ(participant.ageDays, c.ageDays) << c.birth;
    // The decimal age is exactly the single-precision value of the two-decimal figure.
    EXPECT_EQ(participant.decimalAge, c.decimalAge) << c.birth;
  }
}

TEST(ComputeAge, ReadsFixedPositionsOfAnyBirthText) {
  VirtualHost::Options options;
  options.start = LocalSeconds(1996, 5, 17, 9, 0, 0);
  ScopedVirtualHost host(options);
  SetFailureMode(FailureMode::SkipFailures);
  // A birth text that is not ten characters: positions 6-7 hold "7-", whose value is 7.
  participant = Participant{};
  ComputeAge("1990-7-20");
  EXPECT_EQ(participant.ageDays, 17 - 20 + 30);
  EXPECT_EQ(participant.ageMonths, 5 - 7 - 1 + 12);
  EXPECT_EQ(participant.ageYears, 1996 - 1990 - 1);
  // A year piece that overflows 16 bits abandons the years step alone.
  participant = Participant{};
  participant.ageYears = 77;
  ComputeAge("9e99-05-17");
  EXPECT_EQ(participant.ageYears, 77);
  EXPECT_EQ(participant.ageMonths, 0);
  EXPECT_EQ(participant.ageDays, 0);
  EXPECT_EQ(participant.decimalAge, 77.0f);
  SetFailureMode(FailureMode::AdapterPage);
}

}  // namespace
}  // namespace peklar
