#pragma once

#include <array>
#include <string_view>

// The texts of the presentation screens that name the people and the institution behind the
// program. They name no person: the program is a community project, so its credit goes to the
// project and its acknowledgements thank a community. UTF-8; painted as GB2312.
namespace peklar::settings {

// The title screen's credit line, row 22 from column 17 at double width.
constexpr std::string_view kCreditLine = "PEKLAR 开源项目组 编制";

// The farewell's institution line (row 12, column 21) and the line of acknowledged names
// (row 15, column 20, at double width; "博 士" follows at column 56). Together with the fixed
// texts around them they read: during the making of this software we received the helpful
// assistance of the experts and doctors of the open-source community and the psychometrics
// field; our sincere thanks.
constexpr std::string_view kInstitutionLine = "开 源 社 区 与 心 理 测 量 学 界";
constexpr std::string_view kNamesLine = "各 位 专 家 及";

}  // namespace peklar::settings
