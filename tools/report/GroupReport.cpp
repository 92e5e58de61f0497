/*
 * Draws the group report as a PDF: a summary page with a histogram, a page with the item table, a
 * page with three item charts, and last the session list. The figures arrive already computed in
 * GroupStats; only the chart scales and the layout are worked out here. SessionListing is filled
 * one session at a time beforehand and then read for the date range and the list. Throughout, y is
 * the distance down the current page: each piece drawn moves it on, and a new page has to set it
 * back to the top margin.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/report/Page.h"
#include "tools/report/Reports.h"
#include "tools/report/Scales.h"
#include "tools/report/Texts.h"

namespace peklar::report {

namespace {

// An absent value prints as a dash, so a figure that cannot be computed is not mistaken for 0.
std::string Maybe(const std::optional<double>& value, int decimals) {
  return value ? Fixed(*value, decimals) : "—";
}

}  // namespace

// The count and the date range are updated before the limit is tested, so they cover all sessions
// added even when the rows themselves are dropped. Dates are compared as text, which is their
// order in time as long as they are written like 1996-05-17.
void SessionListing::Add(const record::Session& s) {
  ++total_;
  if (first_.empty() || s.date < first_) first_ = s.date;
  if (last_.empty() || s.date > last_) last_ = s.date;
  // The session that passes the limit empties the whole list, not just its own row, so a partial
  // list is never kept. Exactly kListedSessions sessions are still listed.
  if (total_ > kListedSessions) {
    // Too many to list: the workbook lists them.
    listed_.clear();
    // clear() alone keeps the capacity; this asks for the memory back, since no row is stored from
    // here on.
    listed_.shrink_to_fit();
    return;
  }
  // The name is made printable on the way in, so the drawing code can use it as it stands.
  listed_.push_back(
      {s.date, s.time, Printable(s.name), s.numberCorrect, s.status, s.positionsAnswered});
}

// Sorts a copy, leaving the stored rows in the order they were added.
std::vector<ListedSession> SessionListing::Sorted() const {
  std::vector<ListedSession> sorted = listed_;
  // Stable, so sessions with the same date and time keep the order in which they were added.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ListedSession& a, const ListedSession& b) {
                     // Joining the two texts sorts by date first and time second only because
                     // dates have one fixed width: "1996-05-1709:00:00" comes before
                     // "1996-05-1710:00:00".
                     return a.date + a.time < b.date + b.time;
                   });
  return sorted;
}

namespace {

// The list of sessions, on pages of their own: the completed tests, then apart those not
// completed.
void DrawListing(PdfDocument& pdf, const SessionListing& listing) {
  pdf.NextPage();
  double y = kMargin;
  y += pdf.Text(kMargin, y, "会话列表 Sessions", TextStyle{14, true}) + 8;
  // Past the limit the rows are gone, so without this return both tables below would wrongly say
  // "none".
  if (!listing.Complete()) {
    pdf.Text(kMargin, y,
             std::to_string(listing.Total()) + " 个会话，多于 " + std::to_string(kListedSessions) +
                 " 个，此处不逐一列出；工作簿 results.xlsx 列出全部会话。 " +
                 std::to_string(listing.Total()) + " sessions, more than " +
                 std::to_string(kListedSessions) +
                 ": not listed here; the workbook results.xlsx lists every session.",
             TextStyle{10, false, kBlack, kPageWidth - 2 * kMargin});
    return;
  }
  const std::vector<ListedSession> sorted = listing.Sorted();
  // Draws one of the two tables, keeping the rows whose completed state matches the flag. It
  // shares y by reference, so the second table starts where the first ended, on whatever page that
  // is.
  const auto table = [&](const std::string& title, bool completed) {
    const std::vector<std::pair<std::string, double>> heads{
        {"测验日期 Date", 0},
        {"时间 Time", 80},
        {"姓名 Name", 140},
        {completed ? "答对题数 Correct" : "答对/已答 Right/done", 300},
        {"状态 Status", 405}};
    // Counted in a pass of its own because the title, drawn before the rows, shows the number. The
    // comparison adds 1 for a row of this table and 0 for another.
    std::size_t rows = 0;
    for (const ListedSession& s : sorted)
      rows += (s.status == RecordStatus::Completed) == completed;
    y += 6;
    y += pdf.Text(kMargin, y, title + "（" + std::to_string(rows) + "）", TextStyle{11, true}) + 6;
    if (rows == 0) {
      y += pdf.Text(kMargin, y, "无 none", TextStyle{9, false, kGrey}) + 6;
      return;
    }
    // Draws the column heads at y and moves y on by 15 in all. It is called again after each page
    // break, so continued pages have heads too.
    const auto headRow = [&] {
      for (const auto& [head, at] : heads) pdf.Text(kMargin + at, y, head, TextStyle{8.5, true});
      y += 13;
      pdf.Line(kMargin, y, kPageWidth - kMargin, y);
      y += 2;
    };
    headRow();
    for (const ListedSession& s : sorted) {
      if ((s.status == RecordStatus::Completed) != completed) continue;
      // Tested before each row is drawn: the 30 units kept above the bottom margin hold a 12-unit
      // row and the closing line.
      if (y > kPageHeight - kMargin - 30) {
        pdf.NextPage();
        y = kMargin;
        headRow();
      }
      const TextStyle cell{8.5};
      pdf.Text(kMargin, y, s.date, cell);
      pdf.Text(kMargin + 80, y, s.time, cell);
      // The width of 150 keeps a long name inside its column, which runs from 140 to the next one
      // at 300.
      pdf.Text(kMargin + 140, y, s.name, TextStyle{8.5, false, kBlack, 150});
      // A completed test is shown out of 15, another out of the positions it answered: 4 right of
      // 6 answered prints "4 / 6".
      pdf.Text(kMargin + 300, y,
               std::to_string(s.numberCorrect) +
                   (completed ? " / 15" : " / " + std::to_string(s.positionsAnswered)),
               cell);
      pdf.Text(kMargin + 405, y, StatusLabel(s.status), cell);
      y += 12;
    }
    pdf.Line(kMargin, y, kPageWidth - kMargin, y);
    y += 10;
  };
  table("已完成的测验 Completed tests", true);
  table("未完成的测验 Tests not completed (not in any figure)", false);
}

}  // namespace

// The pages are drawn strictly in order, and the result is that of Finish, the last call on the
// document. The listing must already hold its sessions, since the summary page reads its date
// range.
bool WriteGroupReport(const GroupStats& g, const SessionListing& listing,
                      const GroupReading& reading, const Reliability& reliability,
                      const std::string& path) {
  PdfDocument pdf(path, "团体报告 Group report");
  double y = pdf.Heading("PEKLAR 团体报告", "Matrix-reasoning test: group summary");
  // A row of label and value, as high as the higher of the two.
  const auto row = [&](const std::string& label, const std::string& value) {
    // Both texts start at the same y. The label wraps at 195 and the value begins at 200, so a
    // long label cannot run into it.
    const double left = pdf.Text(kMargin, y, label, TextStyle{9.5, false, kGrey, 195});
    const double right = pdf.Text(kMargin + 200, y, value, TextStyle{10, false, kBlack, 290});
    // At least 14 high plus a gap of 3: a label of 11 beside a value of 24 moves y on by 27.
    y += std::max({left, right, 14.0}) + 3;
  };
  std::string records;
  for (const std::string& name : reading.records) {
    records += (records.empty() ? "" : ", ") + Printable(name);
  }
  row("记录 Records", records);
  row("范围 Selection", reading.selection);
  // With no session added both dates are empty, and a dash stands in for each.
  const std::string first = listing.First().empty() ? "—" : listing.First();
  const std::string last = listing.Last().empty() ? "—" : listing.Last();
  // The count is of completed tests only, while the dates span all sessions, which is why the text
  // says so.
  row("已完成的测验 Completed tests",
      std::to_string(g.sessions) + "（全部会话 all sessions " + first + " 至 to " + last + "）");
  const int unfinished = g.abandoned + g.interrupted;
  row("未完成的测验 Tests not completed",
      std::to_string(unfinished) + "（中途退出 abandoned " + std::to_string(g.abandoned) +
          "，被中断 interrupted " + std::to_string(g.interrupted) +
          "）不计入任何统计 left out of every figure" +
          (unfinished > 0 ? "，另列于会话列表 listed apart with the sessions" : ""));
  // This row and the next two appear only when there is something to report.
  if (reading.skippedRows > 0) {
    row("跳过的行 Rows skipped",
        std::to_string(reading.skippedRows) +
            "（不是完整结果，见命令输出 not whole results, see the command's messages）");
  }
  if (reading.repeatedSessions > 0) {
    row("重复的会话 Sessions repeated",
        std::to_string(reading.repeatedSessions) +
            "（同一会话再次出现，只计一次 read again, counted once）");
  }
  if (reading.mendedRows > 0) {
    row("修补的行 Rows mended",
        std::to_string(reading.mendedRows) +
            "（文字不是 UTF-8，以 U+FFFD 代替 texts not UTF-8, read with U+FFFD）");
  }
  row("平均答对题数 Mean number correct", Maybe(g.mean, 2) + " / 15");
  row("标准差（样本，n−1） SD (sample, n − 1)", Maybe(g.sampleSd, 2));
  row("标准差（总体，n） SD (population, n)", Maybe(g.populationSd, 2));
  row("KR-20 信度 reliability",
      Maybe(g.kr20, 3) +
          (g.kr20 ? "" : "（少于 2 个会话或分数无变异 fewer than 2 sessions or no spread）"));
  row("个人报告 90 % 区间的信度 Reliability of the participant reports' 90 % bands",
      reliability.value ? Fixed(*reliability.value, 3) + "，" + reliability.source
                        : "无 none: " + reliability.source);
  row("常模 Norms", std::to_string(g.illustrativeNorms) + " 示例常模 illustrative, " +
                        std::to_string(g.otherNorms) + " 其他 other, " +
                        std::to_string(g.normsUnknown) + " 未记录 not recorded (version 1)");
  if (g.illustrativeNorms > 0) {
    y += 4;
    // The box needs the height of the wrapped text, so its top is remembered and it is drawn after
    // the text, with 6 units to spare above and below.
    const double top = y;
    y += 6;
    y += pdf.Text(
             kMargin + 8, y,
             std::to_string(g.illustrativeNorms) + " 个会话：" + std::string(kIllustrativeWarning),
             TextStyle{9.5, true, kWarningColour, kPageWidth - 2 * kMargin - 16}) +
         6;
    pdf.Box(kMargin, top, kPageWidth - 2 * kMargin, y - top, kWarningColour, false);
  }
  y += 14;

  BarChart histogram;
  histogram.title = "答对题数分布 Histogram of the number correct";
  histogram.valueLabel = "会话数 sessions · 横轴：答对题数 number correct (0–15)";
  // Starting at 1 keeps the scale above zero when there are no sessions.
  int tallest = 1;
  for (int n = 0; n <= 15; ++n) {
    histogram.values.push_back(g.histogram[static_cast<std::size_t>(n)]);
    histogram.labels.push_back(std::to_string(n));
    tallest = std::max(tallest, g.histogram[static_cast<std::size_t>(n)]);
  }
  // A whole-number step, since sessions are counted, giving at most five steps. A tallest bar of
  // 23 gives 4.6, rounded up to 5, and an axis top of 25. Dividing by 5.0 matters: integer
  // division would drop the fraction before it could be rounded up.
  const int step = std::max(1, static_cast<int>(std::ceil(tallest / 5.0)));
  histogram.high = std::ceil(static_cast<double>(tallest) / step) * step;
  histogram.tick = step;
  histogram.tickDecimals = 0;
  DrawBarChart(pdf, histogram, kMargin, y, kPageWidth - 2 * kMargin, 230);
  y += 245;
  const TextStyle note{8, false, kGrey, kPageWidth - 2 * kMargin};
  y += pdf.Text(
           kMargin, y,
           "分数为 15 题中的答对题数。每次测验从 60 道题中抽取 15 道（每组 12 道中抽 3 道），"
           "故不同会话所做的题目不同：KR-20 按 15 个题目序号计算，单题指标按做过该题的会话计算。"
           " The score is the number correct of 15. Each test draws its 15 items from the 60 of "
           "the bank (3 of each set of 12), so sessions answered different items: KR-20 is "
           "taken over the 15 positions, the item figures over the sessions shown each item.",
           note) +
       4;
  pdf.Text(
      kMargin, y,
      "KR-20 = k/(k−1) · (1 − Σ p_j q_j / σ²)，k = 15，p_j 为第 j 个序号答对的比例，q_j = 1 − p_j，"
      "σ² 为答对题数的总体方差（除以 n）。点二列相关 r_pb = (M₁ − M₀)/s · √(p q)，"
      "y 为其余题目的答对数（总数减去本题），M₁、M₀ 为答对者与答错者的 y 平均数，s 为 y "
      "的总体标准差。"
      " KR-20 with the population variance; r_pb with the rest score (item removed).",
      note);

  // The item table: the 60 bank items.
  pdf.NextPage();
  y = kMargin;
  y += pdf.Text(kMargin, y, "单题分析 Item analysis", TextStyle{14, true}) + 8;
  // The offsets are repeated in the row loop below; move a column in both places.
  const std::vector<std::pair<std::string, double>> heads{{"题目 Item", 0},
                                                          {"出现次数 Shown", 70},
                                                          {"答对比例 p", 160},
                                                          {"点二列相关 r_pb", 250},
                                                          {"平均用时·秒 Mean s", 360}};
  for (const auto& [head, at] : heads) pdf.Text(kMargin + at, y, head, TextStyle{8.5, true});
  y += 13;
  pdf.Line(kMargin, y, kMargin + 470, y);
  y += 2;
  // There is no page break in this loop, so the table must fit one page: 60 rows of 11.2 take 672
  // units.
  for (const ItemStats& item : g.items) {
    // Items that no session was shown are printed in grey.
    const TextStyle cell{8, false, item.shown ? kBlack : kGrey};
    pdf.Text(kMargin, y, ItemName(item.item), cell);
    pdf.Text(kMargin + 70, y, std::to_string(item.shown), cell);
    pdf.Text(kMargin + 160, y, Maybe(item.proportionRight, 2), cell);
    pdf.Text(kMargin + 250, y, Maybe(item.pointBiserial, 2), cell);
    pdf.Text(kMargin + 360, y, Maybe(item.meanSeconds, 1), cell);
    y += 11.2;
  }
  pdf.Line(kMargin, y, kMargin + 470, y);
  pdf.Text(kMargin, y + 4,
           "— ：无法计算（未出现、全对或全错、少于 2 次，或其余分数无变异） cannot be computed",
           TextStyle{7.5, false, kGrey});

  // The item plots.
  pdf.NextPage();
  std::vector<std::string> labels;
  BarChart p, r, s;
  // One pass fills all three charts, so a given index means the same item in the values, colours
  // and labels.
  for (const ItemStats& item : g.items) {
    labels.push_back(ItemName(item.item));
    p.values.push_back(item.proportionRight);
    r.values.push_back(item.pointBiserial);
    s.values.push_back(item.meanSeconds);
    // Only a correlation that exists and is below zero is marked; an absent one takes the ordinary
    // colour.
    r.colours.push_back(item.pointBiserial && *item.pointBiserial < 0 ? kWrongColour : kBarColour);
  }
  p.title = "各题答对比例 Proportion right per item";
  p.valueLabel = "p · 横轴：题目 item";
  p.labels = labels;
  p.labelEvery = 3;
  r.title = "各题点二列相关（与其余题目分数） Point-biserial r per item (with the rest score)";
  r.valueLabel = "r_pb · 红：负相关 red: negative";
  r.labels = labels;
  r.labelEvery = 3;
  // Correlations can be negative, so this axis starts at -1.
  r.low = -1;
  r.tick = 0.5;
  r.tickDecimals = 1;
  s.title = "各题平均用时 Mean seconds per item";
  s.valueLabel = "秒 seconds";
  s.labels = labels;
  s.labelEvery = 3;
  // Absent means count as 0 and the floor is 1, so the axis has a height even when no item has a
  // time.
  double longest = 1;
  for (const auto& v : s.values) longest = std::max(longest, v.value_or(0));
  // The step widens with the longest mean to keep the ticks few: 42 seconds gives a step of 10 and
  // an axis top of 50, 130 seconds a step of 25 and a top of 150.
  const double sstep = longest <= 10 ? 2 : longest <= 30 ? 5 : longest <= 60 ? 10 : 25;
  s.high = std::ceil(longest / sstep) * sstep;
  s.tick = sstep;
  s.tickDecimals = 0;
  // Three equal bands share the page, with 40 units left over below them. Each chart is 10 shorter
  // than its band, which separates it from the next.
  const double h = (kPageHeight - 2 * kMargin - 40) / 3;
  DrawBarChart(pdf, p, kMargin, kMargin, kPageWidth - 2 * kMargin, h - 10);
  DrawBarChart(pdf, r, kMargin, kMargin + h, kPageWidth - 2 * kMargin, h - 10);
  DrawBarChart(pdf, s, kMargin, kMargin + 2 * h, kPageWidth - 2 * kMargin, h - 10);

  DrawListing(pdf, listing);
  return pdf.Finish();
}

}  // namespace peklar::report
