/*
 * Turns a calendar date and clock time into seconds by counting whole days with integer arithmetic
 * over 400-year eras.
 */
#include "platform/LocalSeconds.h"

namespace peklar {

double LocalSeconds(int year, int month, int day, int hour, int minute, double second) {
  // Days since 1970-01-01 in the proleptic Gregorian calendar (the civil-from-days inverse).
  int y = month <= 2 ? year - 1 : year;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yearOfEra = y - era * 400;
  // Years start in March here, so the leap day falls last: 1 March gives day 0, 29 February day
  // 365.
  int monthIndex = month > 2 ? month - 3 : month + 9;
  int dayOfYear = (153 * monthIndex + 2) / 5 + day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  long days = static_cast<long>(era) * 146097 + dayOfEra - 719468;
  return static_cast<double>(days) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace peklar
