/*
 * Draws one session's report as a two-page PDF: the participant and the result on the first page,
 * the answers with a chart of their seconds on the second. One running y carries the layout down
 * each page, moved on by the text heights or by fixed steps. The result rows depend on how far the
 * session got: not completed, completed without a percentile, or scored. Scores are taken from the
 * record as they stand, while the deviation IQ, its band and the age group are worked out here
 * through helpers. The return value is that of PdfDocument::Finish, so drawing goes on to the end
 * even if the file cannot be written.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/report/Page.h"
#include "tools/report/Reports.h"
#include "tools/report/Scales.h"
#include "tools/report/Texts.h"

namespace peklar::report {

namespace {

std::string Or(const std::string& text, const char* none) {
  return text.empty() ? none : text;
}

// The order of the checks matters: the last case reads normsIllustrative without testing it, so a
// row after version 1 that names a norms file must carry the flag.
std::string NormsFileLine(const record::Session& s) {
  if (s.version == 1) return "未记录（记录版本 1） not recorded (record version 1)";
  if (s.normsFile.empty()) return "无常模文件 no norms file";
  return Printable(s.normsFile) + (*s.normsIllustrative
                                       ? "  — 程序自带的示例常模 shipped illustrative norms"
                                       : "  — 本地常模 local norms");
}

// Whose figures these are not: a test that was not completed has none.
std::string StatusLine(const record::Session& s) {
  if (s.Completed()) return StatusLabel(s.status);
  return StatusLabel(s.status) + "：答了 " + std::to_string(s.positionsAnswered) +
         " 题后结束，没有分数 ended after " + std::to_string(s.positionsAnswered) +
         " positions answered: no score";
}

}  // namespace

bool WriteParticipantReport(const record::Session& s, const Reliability& reliability,
                            const std::string& path) {
  // A row without a session id is named by its key, here and in the id row below. The title goes
  // into the PDF's metadata and the foot of both pages, hence the short form.
  const std::string shortId = s.sessionId.empty() ? s.Key() : s.sessionId.substr(0, 8);
  PdfDocument pdf(path, "测验报告 Test report " + s.date + " " + s.time + " " + shortId);
  double y = pdf.Heading("PEKLAR 矩阵推理测验报告", "Matrix-reasoning test: report of one session");

  // Two columns of label and value, each row as high as the higher of the two.
  const auto rows = [&](const std::vector<std::pair<std::string, std::string>>& items) {
    for (const auto& [label, value] : items) {
      // Labels wrap at 165 and values start at 170 and wrap at 325, which together fill the 495
      // points between the margins.
      const double left = pdf.Text(kMargin, y, label, TextStyle{9.5, false, kGrey, 165});
      const double right = pdf.Text(kMargin + 170, y, value, TextStyle{10, false, kBlack, 325});
      // A row is at least 14 points high, plus a gap of 3, so short rows keep an even pitch while
      // wrapped ones push the next row down.
      y += std::max({left, right, 14.0}) + 3;
    }
  };
  const std::string age = std::to_string(s.ageYears) + " 岁 " + std::to_string(s.ageMonths) +
                          " 个月 " + std::to_string(s.ageDays) + " 天（" + Fixed(s.decimalAge, 2) +
                          " 岁 years）";
  // A blank field reads as "not recorded" where the record's version explains it: versions 1 and 2
  // for examiner and site, version 1 alone for sex and education. Elsewhere a dash marks a blank.
  const char* notRecorded = s.version < 3 ? "未记录 not recorded" : "—";
  pdf.Text(kMargin, y, "被试 Participant", TextStyle{12, true});
  y += 20;
  rows({{std::string(ColumnLabel("name")), Or(Printable(s.name), "—")},
        {std::string(ColumnLabel("sex")), Or(s.sex, s.version == 1 ? "未记录 not recorded" : "—")},
        {std::string(ColumnLabel("education")),
         Or(s.education, s.version == 1 ? "未记录 not recorded" : "—")},
        {std::string(ColumnLabel("birth date")), Or(Printable(s.birthDate), "—")},
        {"测验日期 Test date", s.date + "  " + s.time},
        {std::string(ColumnLabel("session id")), s.sessionId.empty() ? s.Key() : s.sessionId},
        {"实足年龄 Age", age},
        {std::string(ColumnLabel("examiner")), Or(Printable(s.examiner), notRecorded)},
        {std::string(ColumnLabel("site")), Or(Printable(s.site), notRecorded)}});
  y += 8;

  pdf.Text(kMargin, y, "结果 Result", TextStyle{12, true});
  y += 20;
  const AgeGroupUsed group = AgeGroupOf(s.decimalAge);
  // The number correct is set against the positions answered, not 15: a test stopped after 2 right
  // answers shows 2 / 2 and says "answered".
  std::vector<std::pair<std::string, std::string>> result{
      {std::string(ColumnLabel("status")), StatusLine(s)},
      {std::string(ColumnLabel("number correct")), std::to_string(s.numberCorrect) + " / " +
                                                       std::to_string(s.positionsAnswered) +
                                                       (s.Completed() ? "" : " 已答题 answered")},
      {std::string(ColumnLabel("raw score")),
       s.rawScore ? std::to_string(*s.rawScore) + " / 60" : "—"}};
  std::string bandNote;
  if (!s.Completed()) {
    result.push_back({"百分位与智商 Percentile and IQ",
                      "— 未完成的测验没有分数 no score: the test was not completed"});
  } else if (!s.percentile) {
    // Reached only by a completed test, so a missing percentile is put down to the norms and not
    // to the participant.
    result.push_back(
        {std::string(ColumnLabel("percentile")), "— 常模无法读取 norms could not be read"});
  } else {
    // From here on iq is read without a test too: a record with a percentile must also have an IQ
    // figure.
    const int p = *s.percentile;
    const DeviationIq deviation = DeviationIqOf(p);
    // Printed as recorded, even above 100, with a note that explains why the screen showed a
    // different number.
    result.push_back({std::string(ColumnLabel("percentile")),
                      std::to_string(p) + (p > 100 ? "（屏幕显示 100 shown as 100）" : "")});
    result.push_back(
        {"程序的智商数 The program's IQ figure",
         std::to_string(*s.iq) + "  = " + kProgramIqFormula + "，P 为百分位 P the percentile"});
    result.push_back(
        {"离差智商 Deviation IQ (mean 100, SD 15)",
         deviation.Text() +
             "  = 100 + 15 z，z 为百分位的正态分位数 z the normal quantile of P / 100" +
             (deviation.kind == DeviationIq::Kind::Value
                  ? ""
                  : "（百分位在 1–99 之外，只能给出界限 P outside 1–99: a bound only）")});
    std::string band;
    // Tested first, because the next condition reads the reliability's value. When there is no
    // value, source holds the reason, which is printed in place of the band; otherwise it tells
    // where the value comes from.
    if (!reliability.value) {
      band = "不给出 none: " + reliability.source;
    } else if (const std::optional<Band> b = BandOf(deviation, *reliability.value)) {
      // By the printed formula, r = 0.84 gives a half-width of 1.645 × 15 × √0.16 = 9.87 IQ
      // points.
      band = "离差智商 IQ " + std::to_string(b->lowIq) + "–" + std::to_string(b->highIq) +
             "，百分位 percentile " + std::to_string(b->lowPercentile) + "–" +
             std::to_string(b->highPercentile) +
             "；信度 reliability r = " + Fixed(*reliability.value, 2) + "，" + reliability.source +
             "，离差智商 ± 1.645 × 15 × √(1 − r)";
    } else {
      band = "不给出 none: 离差智商只是界限 the deviation IQ is a bound only";
    }
    result.push_back({"90 % 置信区间 90 % band", band});
    // This is the band stored in the record, which goes with the program's IQ figure; it is
    // unrelated to the 90 % interval in the row above.
    result.push_back({std::string(ColumnLabel("band")) + "（按程序的智商数 from the program's IQ）",
                      Or(s.band, "—")});
    // The numbers are fixed text and must be changed by hand if a formula changes. For percentile
    // 25: 25 × 0.7 + 64.35 = 81.85, rounded 82, against 100 + 15 × (−0.674) = 89.9, rounded 90.
    bandNote =
        "程序的智商数不是离差智商：它由百分位按 智商 = 百分位 × 0.7 + 64.35（取整）换算，百分位 "
        "50、90、25 "
        "得 99、127、82；同一百分位的离差智商（平均 100，标准差 15）为 100、119、90。 The "
        "program's IQ figure "
        "is not a deviation IQ: it is the percentile × 0.7 + 64.35, rounded (percentile 50, 90, 25 "
        "give "
        "99, 127, 82); the deviation IQ of the same percentile (mean 100, SD 15) is 100, 119, 90.";
  }
  // This row and those after it are added whether or not the test was completed.
  result.push_back({"常模年龄组 Norms age group",
                    "第 " + std::to_string(group.line) + " 行 line " + std::to_string(group.line) +
                        "，" + group.ages + " 岁 years（按十进制年龄 " + Fixed(s.decimalAge, 2) +
                        " by the decimal age）"});
  result.push_back({"总用时 Elapsed", std::to_string(s.elapsedSeconds) + " 秒 s"});
  result.push_back({"所用常模 Norms", NormsFileLine(s)});
  if (!s.normsSha256.empty()) result.push_back({"常模 SHA-256", s.normsSha256});
  rows(result);
  const TextStyle note{8, false, kGrey, kPageWidth - 2 * kMargin};
  if (!bandNote.empty()) y += pdf.Text(kMargin, y + 4, bandNote, note) + 8;
  // A record without the flag gets no warning; for version 1 the norms row already says "not
  // recorded".
  if (s.normsIllustrative.value_or(false)) {
    y += 4;
    const TextStyle warning{10, true, kWarningColour, kPageWidth - 2 * kMargin - 16};
    const double top = y;
    y += 6;
    y += pdf.Text(kMargin + 8, y, std::string(kIllustrativeWarning), warning) + 6;
    // Drawn after the text, whose wrapped height is not known before, and left unfilled so that it
    // does not cover it.
    pdf.Box(kMargin, top, kPageWidth - 2 * kMargin, y - top, kWarningColour, false);
  }

  // The positions, on a page of their own with the chart of their seconds.
  pdf.NextPage();
  y = kMargin;
  pdf.Text(kMargin, y, "各题作答 The 15 positions", TextStyle{12, true});
  y += 20;
  // The offsets from the margin are repeated in the cells of the loop below; a column has to be
  // moved in both places.
  const std::vector<std::pair<std::string, double>> heads{
      {"序号 Pos.", 0},     {"题目 Item", 55},   {"正确选项 Correct", 115},
      {"所选 Chosen", 205}, {"对错 Right", 275}, {"用时 Seconds", 345}};
  for (const auto& [head, at] : heads) pdf.Text(kMargin + at, y, head, TextStyle{8.5, true});
  y += 14;
  pdf.Line(kMargin, y, kMargin + 420, y);
  y += 3;
  // These three lists run in parallel, one entry per position, so each path through the loop has
  // to add to all of them or the bars, colours and labels would slip out of step.
  std::vector<std::optional<double>> seconds;
  std::vector<Colour> colours;
  std::vector<std::string> labels;
  // Starts at 1 and not 0, so that a test with no answers still gets an axis with some height:
  // step 2, from 0 to 2. A top of 0 would make the chart divide by zero.
  double longest = 1;
  for (int n = 1; n <= record::kPositions; ++n) {
    const record::Position& p = s.positions[static_cast<std::size_t>(n - 1)];
    const TextStyle cell{9};
    pdf.Text(kMargin, y, std::to_string(n), cell);
    labels.push_back(std::to_string(n));
    // The answered positions are taken to be the first ones. The rest keep their row and chart
    // label but get no bar.
    if (n > s.positionsAnswered) {
      // The test ended before this position was answered.
      pdf.Text(kMargin + 55, y, "— 未作答 not answered", TextStyle{9, false, kGrey});
      y += 14;
      seconds.push_back(std::nullopt);
      colours.push_back(kGrey);
      continue;
    }
    pdf.Text(kMargin + 55, y, ItemName(p.item), cell);
    // A correct option of 0 is not a choice but marks a missing figure.
    pdf.Text(kMargin + 115, y,
             p.correctOption ? std::to_string(p.correctOption) : "— 缺图 no figure", cell);
    pdf.Text(kMargin + 205, y, std::to_string(p.chosenOption), cell);
    pdf.Text(kMargin + 275, y, p.right ? "对 right" : "错 wrong",
             TextStyle{9, false, p.right ? kRightColour : kWrongColour});
    pdf.Text(kMargin + 345, y, Fixed(p.seconds, 2), cell);
    y += 14;
    seconds.push_back(p.seconds);
    colours.push_back(p.right ? kRightColour : kWrongColour);
    longest = std::max(longest, p.seconds);
  }
  pdf.Line(kMargin, y, kMargin + 420, y);
  y += 20;

  // Seconds per position; the axis ends at a round figure above the longest.
  BarChart chart;
  chart.title = "每题用时（绿：对，红：错） Seconds per position (green right, red wrong)";
  chart.valueLabel = "秒 seconds · 横轴：题目序号 position";
  chart.values = seconds;
  chart.colours = colours;
  chart.labels = labels;
  // The steps keep the axis to at most six intervals up to 150 seconds. A longest time of 37.4
  // takes step 10 and ends at ceil(3.74) × 10 = 40; one of exactly 40 also ends at 40.
  const double step = longest <= 10    ? 2
                      : longest <= 30  ? 5
                      : longest <= 60  ? 10
                      : longest <= 150 ? 25
                                       : 50;
  chart.high = std::ceil(longest / step) * step;
  chart.tick = step;
  chart.tickDecimals = 0;
  // The table has a fixed height, so the chart starts at y = 317 and ends at 597, well above the
  // foot at about 810.
  DrawBarChart(pdf, chart, kMargin, y, kPageWidth - 2 * kMargin, 280);
  return pdf.Finish();
}

}  // namespace peklar::report
