#include "tools/report/Texts.h"

#include <array>
#include <charconv>
#include <utility>

namespace peklar::report {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kHeads{{
    {"record version", "记录版本 Record version"},
    {"date", "测验日期 Date"},
    {"time", "时间 Time"},
    {"session id", "会话编号 Session id"},
    {"program version", "程序版本 Program version"},
    {"host name", "计算机 Host"},
    {"name", "姓名 Name"},
    {"sex", "性别 Sex"},
    {"education", "文化程度 Education"},
    {"birth date", "出生日期 Birth date"},
    {"age years", "年龄·岁 Age years"},
    {"age months", "年龄·月 Age months"},
    {"age days", "年龄·天 Age days"},
    {"decimal age", "十进制年龄 Decimal age"},
    {"number correct", "答对题数 Number correct"},
    {"raw score", "原始分 Raw score"},
    {"percentile", "百分位 Percentile"},
    {"iq", "智商 IQ"},
    {"band", "智力等级 Band"},
    {"norms file", "常模文件 Norms file"},
    {"norms sha256", "常模 SHA-256 Norms SHA-256"},
    {"norms illustrative", "示例常模 Illustrative norms"},
    {"elapsed seconds", "总用时·秒 Elapsed seconds"},
    {"item", "题目 item"},
    {"correct option", "正确选项 correct option"},
    {"chosen option", "所选选项 chosen option"},
    {"right", "对错 right"},
    {"seconds", "用时·秒 seconds"},
}};

std::string_view Head(std::string_view column) {
  for (const auto& [name, head] : kHeads) {
    if (name == column) return head;
  }
  return column;
}

}  // namespace

std::string ColumnHead(std::string_view column) {
  constexpr std::string_view kPosition = "position ";
  if (column.substr(0, kPosition.size()) != kPosition) return std::string(Head(column));
  const std::string_view rest = column.substr(kPosition.size());
  const std::size_t blank = rest.find(' ');
  const std::string number(rest.substr(0, blank));
  return "第" + number + "题 " + std::string(Head(rest.substr(blank + 1))) + " " + number;
}

std::string ItemName(int item) {
  if (item < 1 || item > 60) return "?";
  return std::string(1, static_cast<char>('A' + (item - 1) / 12)) +
         std::to_string((item - 1) % 12 + 1);
}

std::string Fixed(double value, int decimals) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, decimals);
  std::string out(text.data(), result.ptr);
  if (out == "-0" || out.find_first_not_of("-0.") == std::string::npos) {
    if (!out.empty() && out[0] == '-') out.erase(0, 1);  // no "-0.00"
  }
  return out;
}

}  // namespace peklar::report
