#include "registration/Dates.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "registration/Participant.h"

namespace peklar {

namespace {

constexpr std::string_view kRejected = "ERROR";
constexpr int kLastYear = 9999;  // a five-digit year does not fit the four year positions

// The value of one piece of a typed date, as TextValue reads it; nothing when the number does
// not fit a 16-bit integer (TextValue would fail on it, and a date has no use for it).
std::optional<int> PieceValue(std::string_view piece) {
  double number = TextNumber(piece);
  // The numbers that round, halves to even, into -32768..32767. NaN fails the test too.
  if (!(number >= -32768.5 && number < 32767.5)) return std::nullopt;
  return RoundHalfEven(number);
}

// The last two characters of "00" followed by the number's digits: 5 gives "05", 12 "12".
std::string TwoDigits(int number) {
  std::string text = "00" + std::to_string(number);
  return text.substr(text.size() - 2);
}

// The first, the last and the middle characters (from position 1) of a text, taking what there
// is of a short one.
std::string_view Left(std::string_view text, std::size_t count) {
  return text.substr(0, count);
}
std::string_view Right(std::string_view text, std::size_t count) {
  return text.substr(text.size() - std::min(count, text.size()));
}
std::string_view Mid(std::string_view text, std::size_t position, std::size_t count) {
  return position - 1 < text.size() ? text.substr(position - 1, count) : std::string_view{};
}

}  // namespace

void ParseDate(std::string& text) {
  const std::size_t a = text.find('-');
  const std::size_t b = a == std::string::npos ? std::string::npos : text.find('-', a + 1);
  // The first "-" must have something before it (a is at least position 2), and a second one
  // must follow it.
  if (a == std::string::npos || a == 0 || b == std::string::npos) {
    text = kRejected;
    return;
  }
  const std::string_view all = text;
  std::optional<int> year = PieceValue(all.substr(0, a));
  std::optional<int> month = PieceValue(all.substr(a + 1, b - a - 1));
  std::optional<int> day = PieceValue(all.substr(b + 1));
  if (!year || !month || !day) {
    text = kRejected;
    return;
  }
  if (*year < 100) *year += 1900;
  // Only the upper ends of month and day are checked, and not the day against the month.
  if (*month > 12 || *day > 31 || *year < 1894 || *year > kLastYear) {
    text = kRejected;
    return;
  }
  text = TwoDigits(*month) + "-" + TwoDigits(*day) + "-" + std::to_string(*year);
}

void ReorderDate(std::string& text) {
  const std::string_view all = text;
  text = std::string(Right(all, 4)) + "-" + std::string(Left(all, 5));
}

void ComputeAge(std::string_view birth) {
  const std::string today = TodayText();
  // Each assignment is one step: a piece whose value does not fit 16 bits (only possible in a
  // birth text that ParseDate did not make) leaves that figure as it was.
  Step([&] { participant.ageYears = TextValue(Right(today, 4)) - TextValue(Left(birth, 4)); });
  Step([&] { participant.ageMonths = TextValue(Left(today, 2)) - TextValue(Mid(birth, 6, 2)); });
  Step([&] { participant.ageDays = TextValue(Mid(today, 4, 2)) - TextValue(Right(birth, 2)); });
  // A borrowed month always counts 30 days.
  if (participant.ageDays < 0) {
    participant.ageDays += 30;
    participant.ageMonths -= 1;
  }
  if (participant.ageMonths < 0) {
    participant.ageMonths += 12;
    participant.ageYears -= 1;
  }
  const double years =
      participant.ageYears + participant.ageMonths / 12.0 + participant.ageDays / 365.0;
  participant.decimalAge = static_cast<float>(std::floor(years * 100 + 0.5) / 100);
}

}  // namespace peklar
