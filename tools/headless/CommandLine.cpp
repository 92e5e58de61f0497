/*
 * Turns the arguments of peklar-headless into a HeadlessSetup, working from left to right over the
 * defaults the struct starts with. An option that takes a value pulls in the next argument, and a
 * bad value ends the parse with a UsageError, which main catches before it creates the host. When
 * an option is repeated, the later value replaces the earlier one.
 */
#include "tools/headless/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/virtual/Script.h"

namespace peklar {

const char* const kHeadlessUsage =
    "usage: peklar-headless [--script FILE] [--shots DIR] [--sound-log FILE]\n"
    "                       [--start \"YYYY-MM-DD HH:MM:SS\"] [--no-graphics]\n"
    "                       [--medium ok|readonly|full|free=N] [--max-seconds N]\n";

namespace {

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `month` indexes the table, so it must already be known to lie in 1 to 12.
int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD HH:MM:SS", every field with exactly its digits. The year is kept to the range a
// period PC clock can hold (1980-2099).
double ParseStart(const std::string& text) {
  const std::string pattern = "dddd-dd-dd dd:dd:dd";
  // Once the shape holds, every field is made of digits alone, so stoi below cannot throw and no
  // field can be negative.
  bool shaped = text.size() == pattern.size();
  for (std::size_t i = 0; shaped && i < text.size(); ++i) {
    shaped = pattern[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == pattern[i];
  }
  if (!shaped) throw UsageError{"--start needs \"YYYY-MM-DD HH:MM:SS\", not \"" + text + "\""};
  auto field = [&](std::size_t at, std::size_t length) {
    return std::stoi(text.substr(at, length));
  };
  int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  // The tests run in order, so DaysInMonth is reached only with a month from 1 to 12. 2023-02-29
  // is refused, 2024-02-29 passes.
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
    throw UsageError{"--start: no such time (years 1980-2099): \"" + text + "\""};
  }
  return LocalSeconds(year, month, day, hour, minute, second);
}

// What the disk probe finds: "free=N" is a writable medium with N free allocation units.
MediumState ParseMedium(const std::string& text) {
  constexpr std::uint64_t kPlenty = 1000000;
  if (text == "ok") return {true, kPlenty};
  if (text == "readonly") return {false, kPlenty};
  if (text == "full") return {true, 0};
  const std::string prefix = "free=";
  if (text.compare(0, prefix.size(), prefix) == 0) {
    const std::string digits = text.substr(prefix.size());
    std::uint64_t units = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), units);
    // The end test refuses trailing text such as "free=12k" and the error test a number too large
    // for 64 bits. from_chars takes no minus sign for an unsigned type, so "free=-1" fails too.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
      return {true, units};
    }
  }
  throw UsageError{"--medium needs ok, readonly, full or free=N (N a whole number), not \"" + text +
                   "\""};
}

}  // namespace

HeadlessSetup ParseCommandLine(const std::vector<std::string>& arguments) {
  HeadlessSetup setup;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Moves `i` onto the value, so the loop goes on behind it. The next argument is taken whatever
    // it looks like: in `--script --shots` the script is named "--shots".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError{option + " needs a value"};
      return arguments[++i];
    };
    if (option == "--script") {
      setup.script = value();
      // An empty name has to be refused here, because an empty `script` in the setup means that
      // there is none.
      if (setup.script.empty()) throw UsageError{"--script needs a file name"};
    } else if (option == "--shots") {
      setup.host.shotDirectory = value();
      if (setup.host.shotDirectory.empty()) throw UsageError{"--shots needs a directory"};
    } else if (option == "--sound-log") {
      setup.soundLog = value();
      if (setup.soundLog.empty()) throw UsageError{"--sound-log needs a file name"};
    } else if (option == "--start") {
      setup.host.start = ParseStart(value());
    } else if (option == "--no-graphics") {
      setup.host.graphics = false;
    } else if (option == "--medium") {
      setup.host.medium = ParseMedium(value());
    } else if (option == "--max-seconds") {
      const std::string& text = value();
      std::optional<double> seconds = ParseDecimal(text);
      if (!seconds)
        throw UsageError{"--max-seconds needs a number of seconds, not \"" + text + "\""};
      setup.host.maxSeconds = *seconds;
    } else {
      throw UsageError{"unknown option \"" + option + "\""};
    }
  }
  return setup;
}

}  // namespace peklar
