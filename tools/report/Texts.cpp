/*
 * Turns columns, item numbers, statuses, reals and raw text into display strings; the functions
 * share no state and do not call one another.
 */
#include "tools/report/Texts.h"

#include <array>
#include <charconv>

namespace peklar::report {

std::string ColumnHead(const PlacedColumn& column) {
  const std::string label(column.column->label);
  if (column.position == 0) return label;
  const std::string n = std::to_string(column.position);
  return "第" + n + "题 " + label + " " + n;
}

std::string ItemName(int item) {
  if (item < 1 || item > 60) return "?";
  // Twelve items share a letter: for item 14, 13 / 12 = 1 gives B and 13 % 12 + 1 = 2, so "B2".
  return std::string(1, static_cast<char>('A' + (item - 1) / 12)) +
         std::to_string((item - 1) % 12 + 1);
}

std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes of Chinese text would be negative and count as below 0x20;
    // unsigned, they pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\xEF\xBF\xBD";
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string StatusLabel(RecordStatus status) {
  switch (status) {
    case RecordStatus::Completed:
      return "完成 completed";
    case RecordStatus::Abandoned:
      return "中途退出 abandoned";
    case RecordStatus::Interrupted:
      return "被中断 interrupted";
  }
  // A value that matches no case gives an empty text.
  return {};
}

std::string Fixed(double value, int decimals) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, decimals);
  std::string out(text.data(), result.ptr);
  // With two decimals -0.004 becomes "-0.00", which has no other digit, so the sign goes; "-0.01"
  // keeps it.
  if (out == "-0" || out.find_first_not_of("-0.") == std::string::npos) {
    if (!out.empty() && out[0] == '-') out.erase(0, 1);  // no "-0.00"
  }
  return out;
}

}  // namespace peklar::report
