/*
 * Readings of the clock and calendar start from the host's seconds since 1970 plus a program-wide
 * date offset. They are split into a day number and seconds of the day, from which the date, time
 * and tick functions get their results. Setting the date checks the text first, then moves the
 * offset by whole days, so later readings share the new date. The pause measures against the
 * host's raw clock, so the offset plays no part in it.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"

namespace peklar {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr int kEarliestYear = 1980;
constexpr int kLatestYear = 2099;

// Whole days added to the host's clock by SetSystemDate, in seconds.
double dateOffset = 0;

struct CivilDate {
  long year;
  int month, day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long DaysFromCivil(CivilDate date) {
  // Counting January and February as months 10 and 11 of the year before puts the leap day last,
  // so the month formula needs no leap test. 1970-01-01 becomes year 1969, era 4, day 306 of that
  // year and day 135080 of the era: 584388 + 135080 - 719468 = 0.
  long y = date.month <= 2 ? date.year - 1 : date.year;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yearOfEra = y - era * 400;
  long dayOfYear =
      (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
  long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(long days) {
  days += 719468;
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365; the last term keeps day 146096, the era's
  // final leap day, in year 399.
  long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long monthIndex = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsLeapYear(long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(long year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The host's local time with the date offset applied.
double ShiftedNow() {
  return CurrentHost().Now() + dateOffset;
}

long DayNumber(double seconds) {
  // Floor, not truncation, puts times before 1970 in the earlier day and keeps SecondsOfDay from
  // going negative.
  return static_cast<long>(std::floor(seconds / kSecondsPerDay));
}

double SecondsOfDay(double seconds) {
  return seconds - static_cast<double>(DayNumber(seconds)) * kSecondsPerDay;
}

// Reads a run of 1 to `most` digits at text[i]; returns the number of digits read (0: none, or
// more than `most`).
int ReadDigits(std::string_view text, std::size_t& i, int most, int& value) {
  int count = 0;
  value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    // Stopping one digit past the limit also keeps the value from overflowing on long input.
    if (++count > most) return 0;
  }
  return count;
}

bool ReadSeparator(std::string_view text, std::size_t& i) {
  if (i < text.size() && (text[i] == '-' || text[i] == '/')) {
    ++i;
    return true;
  }
  return false;
}

}  // namespace

double Timer() {
  double ticks = std::floor(SecondsOfDay(ShiftedNow()) / kClockTickSeconds);
  return ticks * kClockTickSeconds;
}

double SecondsUntilTimerReads(double reading) {
  return std::max(0.0, reading - SecondsOfDay(ShiftedNow()));
}

double SecondsUntilNextSecond() {
  const double ofDay = SecondsOfDay(ShiftedNow());
  // Above 0 and at most 1: 12.25 gives 0.75, an exact second a full 1.
  return std::floor(ofDay) + 1 - ofDay;
}

std::string TodayText() {
  CivilDate date = CivilFromDays(DayNumber(ShiftedNow()));
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04ld", date.month, date.day, date.year);
  return text;
}

std::string TimeText() {
  long seconds = static_cast<long>(std::floor(SecondsOfDay(ShiftedNow())));
  char text[64];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

void SetSystemDate(std::string_view text) {
  std::size_t i = 0;
  int month = 0, day = 0, year = 0;
  bool formed = ReadDigits(text, i, 2, month) > 0 && ReadSeparator(text, i) &&
                ReadDigits(text, i, 2, day) > 0 && ReadSeparator(text, i);
  if (formed) {
    int yearDigits = ReadDigits(text, i, 4, year);
    formed = (yearDigits == 2 || yearDigits == 4) && i == text.size();
    // So 85 means 1985, while 79 becomes 1979 and is refused below as too early.
    if (yearDigits == 2) year += 1900;
  }
  // The month range must be tested before DaysInMonth, which indexes its table with month - 1.
  if (!formed || year < kEarliestYear || year > kLatestYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    Raise(kIllegalFunctionCall);
  }
  // Whole days only, so the time of day goes on as before.
  long shift = DaysFromCivil({year, month, day}) - DayNumber(ShiftedNow());
  dateOffset += static_cast<double>(shift) * kSecondsPerDay;
}

void Pause(int seconds) {
  Host& host = CurrentHost();
  host.Present(CurrentDisplay(), true);
  // 18.2 ticks a second in whole numbers, rounded to the nearest: 3 seconds give 54 + 1 = 55
  // (exactly 54.6), 2 give 36 (36.4).
  long ticks = 18L * seconds + (seconds + 2) / 5;
  double deadline = host.Now() + static_cast<double>(ticks) * kClockTickSeconds;
  // Only a press during the pause ends it; a key already waiting in the buffer does not.
  int presses = KeyPressCount();
  while (host.Now() < deadline && KeyPressCount() == presses) {
    host.WaitForInput(deadline, Host::Wait::Pause);
  }
}

void ResetClock() {
  dateOffset = 0;
}

}  // namespace peklar
