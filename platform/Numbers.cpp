#include "platform/Numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/Failure.h"

namespace peklar {

namespace {

// A 24-bit linear congruential generator of the period kind. Its multiplier is 1 mod 4 and its
// increment odd, so it runs through all 2^24 states before repeating: the draws are uniform.
constexpr std::uint32_t kRandomMultiplier = 0xFD43FD;
constexpr std::uint32_t kRandomIncrement = 0xC39EC3;
constexpr std::uint32_t kRandomMask = 0xFFFFFF;
constexpr std::uint32_t kRandomStart = 0x50000;

std::uint32_t randomState = kRandomStart;

bool IsIgnored(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int DigitInBase(char c, int base) {
  int value = -1;
  if (IsDigit(c)) value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// Digits after "&H", "&O" or a bare "&" (octal).
double RadixNumber(const std::string& s, std::size_t i) {
  int base = 8;
  if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
    base = 16;
    ++i;
  } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
    ++i;
  }
  double value = 0;
  for (; i < s.size() && DigitInBase(s[i], base) >= 0; ++i)
    value = value * base + DigitInBase(s[i], base);
  return value;
}

// Digits, an optional fraction and an optional exponent, starting at s[i].
double DecimalNumber(const std::string& s, std::size_t i) {
  std::string whole, fraction;
  for (; i < s.size() && IsDigit(s[i]); ++i) whole += s[i];
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i) fraction += s[i];
  }
  if (whole.empty() && fraction.empty()) return 0;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Far beyond any double's range already; the cap keeps the count from overflowing.
    for (; i < s.size() && IsDigit(s[i]); ++i)
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L);
    if (negative) exponent = -exponent;
  }
  std::string normal =
      (whole.empty() ? "0" : whole) + "." + fraction + "e" + std::to_string(exponent);
  double value = 0;
  auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (error != std::errc::result_out_of_range) return value;
  // Out of range: too large (overflow, caught by the rounding) or too small (as good as 0).
  // The decimal position of the leading non-zero digit tells which.
  std::size_t firstWhole = whole.find_first_not_of('0');
  long position = firstWhole != std::string::npos
                      ? static_cast<long>(whole.size() - firstWhole)
                      : -static_cast<long>(fraction.find_first_not_of('0'));
  return position + exponent > 0 ? HUGE_VAL : 0.0;
}

}  // namespace

void SeedRandom(double seed) {
  // Every bit of the seed takes part: the upper half of the double is folded into the middle
  // 16 bits of the state, the lower half into its low byte.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(seed);
  std::uint32_t high = static_cast<std::uint32_t>(bits >> 32);
  std::uint32_t low = static_cast<std::uint32_t>(bits);
  std::uint32_t middle = (high >> 16) ^ (high & 0xFFFF);
  std::uint32_t lowByte = (low ^ (low >> 8) ^ (low >> 16) ^ (low >> 24)) & 0xFF;
  randomState = (middle << 8) | lowByte;
}

float Random() {
  randomState = (randomState * kRandomMultiplier + kRandomIncrement) & kRandomMask;
  // A 24-bit state fits a float's mantissa exactly, so the quotient is below 1.
  return static_cast<float>(randomState) / 16777216.0f;
}

void ResetRandom() {
  randomState = kRandomStart;
}

std::int16_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) Raise(kOverflow);
  double below = std::floor(value);
  double rest = value - below;
  double rounded = below;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
  if (rounded < -32768 || rounded > 32767) Raise(kOverflow);
  return static_cast<std::int16_t>(rounded);
}

int WholePart(double value) {
  double below = std::floor(value);
  // NaN fails both comparisons.
  if (!(below >= -2147483648.0 && below <= 2147483647.0)) Raise(kOverflow);
  return static_cast<int>(below);
}

double TextNumber(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (!IsIgnored(c)) s += c;
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double value = i < s.size() && s[i] == '&' ? RadixNumber(s, i + 1) : DecimalNumber(s, i);
  return negative ? -value : value;
}

std::int16_t TextValue(std::string_view text) {
  return RoundHalfEven(TextNumber(text));
}

}  // namespace peklar
