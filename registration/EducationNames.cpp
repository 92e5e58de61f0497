#include "registration/EducationNames.h"

#include <string_view>

#include "platform/Gb2312.h"

namespace peklar {

namespace {
// The built-in list, cut at its commas; each piece loses its leading and trailing blanks.
constexpr std::string_view kEducationList = " 小学及以下,初中,高中,大专,大学,研究生及以上";

std::string Trimmed(std::string_view piece) {
  const auto first = piece.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = piece.find_last_not_of(' ');
  return std::string(piece.substr(first, last - first + 1));
}
}  // namespace

void FillEducationNames() {
  const std::string list = Gb(kEducationList);
  std::string_view rest = list;
  for (std::size_t k = 1; k <= 6; ++k) {
    const auto comma = rest.find(',');
    educationNames[k] = Trimmed(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
}

}  // namespace peklar
