#include "platform/LocalSeconds.h"

#include <gtest/gtest.h>

namespace peklar {
namespace {

TEST(LocalSeconds, CountsCalendarDays) {
  struct Case {
    int year, month, day, hour, minute, second;
    double expected;
  };
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {1996, 5, 17, 9, 0, 0, 832323600},
      {1996, 2, 29, 12, 30, 15, 825597015},  // a leap day
      {2000, 3, 1, 0, 0, 0, 951868800},      // after the leap day of a 400-year
      {2099, 12, 31, 23, 59, 59, 4102444799},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace peklar
