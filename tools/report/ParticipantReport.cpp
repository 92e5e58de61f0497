#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/report/Page.h"
#include "tools/report/Reports.h"
#include "tools/report/Texts.h"

namespace peklar::report {

namespace {

std::string Or(const std::string& text, const char* none) {
  return text.empty() ? none : text;
}

std::string NormsLine(const record::Session& s) {
  if (s.version == 1) return "未记录（记录版本 1） not recorded (record version 1)";
  if (s.normsFile.empty()) return "无常模文件 no norms file";
  return s.normsFile + (*s.normsIllustrative ? "  — 程序自带的示例常模 shipped illustrative norms"
                                             : "  — 本地常模 local norms");
}

}  // namespace

bool WriteParticipantReport(const record::Session& s, const std::string& path) {
  PdfDocument pdf(path, "测验报告 Test report " + s.Key());
  double y = pdf.Heading("PEKLAR 矩阵推理测验报告", "Matrix-reasoning test: report of one session");

  // Two columns of label and value.
  const auto rows = [&](const std::vector<std::pair<std::string_view, std::string>>& items) {
    for (const auto& [label, value] : items) {
      pdf.Text(kMargin, y, label, TextStyle{9.5, false, kGrey});
      y += std::max(pdf.Text(kMargin + 170, y, value, TextStyle{10, false, kBlack, 320}), 14.0) + 3;
    }
  };
  const std::string age = std::to_string(s.ageYears) + " 岁 " + std::to_string(s.ageMonths) +
                          " 个月 " + std::to_string(s.ageDays) + " 天（" + Fixed(s.decimalAge, 2) +
                          " 岁 years）";
  pdf.Text(kMargin, y, "被试 Participant", TextStyle{12, true});
  y += 20;
  rows({{ColumnLabel("name"), Or(s.name, "—")},
        {ColumnLabel("sex"), Or(s.sex, s.version == 1 ? "未记录 not recorded" : "—")},
        {ColumnLabel("education"), Or(s.education, s.version == 1 ? "未记录 not recorded" : "—")},
        {ColumnLabel("birth date"), Or(s.birthDate, "—")},
        {"测验日期 Test date", s.date + "  " + s.time},
        {"实足年龄 Age", age}});
  y += 8;
  pdf.Text(kMargin, y, "结果 Result", TextStyle{12, true});
  y += 20;
  const std::string percentile =
      s.percentile ? std::to_string(*s.percentile) +
                         (*s.percentile > 100 ? "（屏幕显示 100 shown as 100）" : "")
                   : "— 常模无法读取 norms could not be read";
  rows({{ColumnLabel("number correct"), std::to_string(s.numberCorrect) + " / 15"},
        {ColumnLabel("raw score"), s.rawScore ? std::to_string(*s.rawScore) + " / 60" : "—"},
        {ColumnLabel("percentile"), percentile},
        {ColumnLabel("iq"), s.iq ? std::to_string(*s.iq) : "—"},
        {ColumnLabel("band"), Or(s.band, "—")},
        {"总用时 Elapsed", std::to_string(s.elapsedSeconds) + " 秒 s"},
        {"所用常模 Norms", NormsLine(s)}});
  if (!s.normsSha256.empty()) rows({{"常模 SHA-256", s.normsSha256}});
  if (s.normsIllustrative.value_or(false)) {
    y += 4;
    const TextStyle warning{10, true, kWarningColour, kPageWidth - 2 * kMargin - 16};
    const double top = y;
    y += 6;
    y += pdf.Text(kMargin + 8, y, std::string(kIllustrativeWarning), warning) + 6;
    pdf.Box(kMargin, top, kPageWidth - 2 * kMargin, y - top, kWarningColour, false);
  }
  y += 12;

  // The positions.
  pdf.Text(kMargin, y, "各题作答 The 15 positions", TextStyle{12, true});
  y += 20;
  const std::vector<std::pair<std::string, double>> heads{
      {"序号 Pos.", 0},     {"题目 Item", 55},   {"正确选项 Correct", 115},
      {"所选 Chosen", 205}, {"对错 Right", 275}, {"用时 Seconds", 345}};
  for (const auto& [head, at] : heads) pdf.Text(kMargin + at, y, head, TextStyle{8.5, true});
  y += 14;
  pdf.Line(kMargin, y, kMargin + 420, y);
  y += 3;
  std::vector<std::optional<double>> seconds;
  std::vector<Colour> colours;
  std::vector<std::string> labels;
  double longest = 1;
  for (int n = 1; n <= record::kPositions; ++n) {
    const record::Position& p = s.positions[static_cast<std::size_t>(n - 1)];
    const TextStyle cell{9};
    pdf.Text(kMargin, y, std::to_string(n), cell);
    pdf.Text(kMargin + 55, y, ItemName(p.item), cell);
    pdf.Text(kMargin + 115, y,
             p.correctOption ? std::to_string(p.correctOption) : "— 缺图 no figure", cell);
    pdf.Text(kMargin + 205, y, std::to_string(p.chosenOption), cell);
    pdf.Text(kMargin + 275, y, p.right ? "对 right" : "错 wrong",
             TextStyle{9, false, p.right ? kRightColour : kWrongColour});
    pdf.Text(kMargin + 345, y, Fixed(p.seconds, 2), cell);
    y += 14;
    seconds.push_back(p.seconds);
    colours.push_back(p.right ? kRightColour : kWrongColour);
    labels.push_back(std::to_string(n));
    longest = std::max(longest, p.seconds);
  }
  pdf.Line(kMargin, y, kMargin + 420, y);

  // Seconds per position; the axis ends at a round figure above the longest.
  pdf.NextPage();
  BarChart chart;
  chart.title = "每题用时（绿：对，红：错） Seconds per position (green right, red wrong)";
  chart.valueLabel = "秒 seconds · 横轴：题目序号 position";
  chart.values = seconds;
  chart.colours = colours;
  chart.labels = labels;
  const double step = longest <= 10    ? 2
                      : longest <= 30  ? 5
                      : longest <= 60  ? 10
                      : longest <= 150 ? 25
                                       : 50;
  chart.high = std::ceil(longest / step) * step;
  chart.tick = step;
  chart.tickDecimals = 0;
  DrawBarChart(pdf, chart, kMargin, kMargin, kPageWidth - 2 * kMargin, 300);
  double yy = kMargin + 320;
  for (int n = 1; n <= record::kPositions; n += 5) {
    std::string line;
    for (int k = n; k < n + 5; ++k) {
      const record::Position& p = s.positions[static_cast<std::size_t>(k - 1)];
      line += std::to_string(k) + ". " + ItemName(p.item) + " " + Fixed(p.seconds, 1) + " 秒   ";
    }
    yy += pdf.Text(kMargin, yy, line, TextStyle{8.5, false, kGrey}) + 2;
  }
  return pdf.Finish();
}

}  // namespace peklar::report
