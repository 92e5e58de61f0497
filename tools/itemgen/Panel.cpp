/*
 * Reads reviewers' answers from comma-separated text and turns them into Markdown tables.
 * ReadPanels sorts the lines into panels and sets aside those it cannot read; its range check on
 * items is what lets PanelTables turn an item number into an array index. PanelTables adds up by
 * reviewer and then by item, and hands the items' means to Spearman, which correlates the ranks
 * that Ranks assigns. BankDigest stands apart from that path and condenses a bank's drawings into
 * a short text for matching a panel to its bank.
 */
#include "tools/itemgen/Panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "tools/itemgen/FigureFile.h"

namespace peklar::itemgen {

namespace {

// Items are numbered from 1 straight through the sets, so item 27 is in set (27 - 1) / 12 = 2,
// shown as C, at position 26 % 12 + 1 = 3.
constexpr int kSets = 5, kSetItems = 12;

// There is no quoting, and an empty last field is lost: "a,b," gives two fields. An answer line
// with its difficulty left blank thus has seven fields and fails the count in ReadPanels.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// std::stoi throws when there is no number or it does not fit an int, and stops quietly at
// trailing text. Comparing `used` with the length rejects "3x", though `value` has been
// overwritten by then.
bool Number(const std::string& text, int& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size();
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// Ranks count from 1 and equal values share the mean of their places: 5, 7, 7, 9 get 1, 2.5, 2.5,
// 4. The order in which the sort leaves ties therefore does not matter.
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  std::vector<double> ranks(v.size());
  // i jumps from one group of ties to the next, and j ends on the last member of the group.
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = (static_cast<double>(i + j) / 2) + 1;
    i = j + 1;
  }
  return ranks;
}

}  // namespace

std::vector<Panel> ReadPanels(const std::string& text) {
  std::vector<Panel> panels;
  // Starts a panel without a digest when notes or answers come before the first bank line.
  auto current = [&]() -> Panel& {
    if (panels.empty()) panels.emplace_back();
    return panels.back();
  };
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and skipped lines count too, so a reported problem gives the line's place in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.rfind("# bank ", 0) == 0) {
      panels.emplace_back().bank = line.substr(7);
      continue;
    }
    // The two note forms must be tested before the general '#' case below, which would drop them
    // as comments.
    if (line == "#>") {
      current().notes.emplace_back();
      continue;
    }
    if (line.rfind("#> ", 0) == 0) {
      current().notes.push_back(line.substr(3));
      continue;
    }
    if (line[0] == '#' || line.rfind("reviewer,", 0) == 0) continue;
    Panel& panel = current();
    const std::vector<std::string> f = Fields(line);
    PanelAnswer a;
    bool ok = f.size() == 8;
    if (ok) {
      a.reviewer = f[0];
      // Reading stops at the first field that fails. The range of `item` guards the array indexing
      // in PanelTables; scale, key and the two choices need only be whole numbers.
      ok = Number(f[1], a.scale) && Number(f[2], a.item) && Number(f[3], a.key) &&
           Number(f[4], a.byEye) && Number(f[5], a.final) && Number(f[6], a.certainty) &&
           Number(f[7], a.difficulty) && a.item >= 1 && a.item <= kSets * kSetItems &&
           a.certainty >= 1 && a.certainty <= 5 && a.difficulty >= 1 && a.difficulty <= 5;
    }
    // A bad line is kept word for word and reading goes on, so one slip does not cost the rest of
    // the panel.
    if (!ok) {
      panel.problems.push_back("line " + std::to_string(number) + ": " + line);
      continue;
    }
    panel.answers.push_back(a);
  }
  return panels;
}

// One hash runs on through all the items, so their order counts as well as their content. Changing
// the constants or the bytes that EncodeDrawing writes changes the digests, and panels filed under
// the old ones stop matching.
std::string BankDigest(const std::vector<Item>& bank) {
  std::uint64_t h = 1469598103934665603ull;
  for (const Item& item : bank) {
    const Bytes bytes =
        EncodeDrawing({item.model.layout, item.model.answer, item.matrix, item.options});
    for (std::uint8_t b : bytes) {
      h ^= b;
      h *= 1099511628211ull;
    }
  }
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// The ordinary correlation coefficient taken on ranks, which stays right when there are ties. For
// 1, 2, 3 against 1, 3, 2 the sums are 1, 2 and 2, giving 0.5. Both lists must have the same
// length.
double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<double> ra = Ranks(a), rb = Ranks(b);
  const double n = static_cast<double>(a.size());
  const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n;
  const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < ra.size(); ++i) {
    sab += (ra[i] - ma) * (rb[i] - mb);
    saa += (ra[i] - ma) * (ra[i] - ma);
    sbb += (rb[i] - mb) * (rb[i] - mb);
  }
  // When one side is all ties it has no spread to divide by, and the result is 0; empty lists end
  // here too.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

std::string PanelTables(const Panel& panel) {
  // Reviewers are listed in the order of their first answer.
  std::vector<std::string> reviewers;
  for (const PanelAnswer& a : panel.answers) {
    if (std::find(reviewers.begin(), reviewers.end(), a.reviewer) == reviewers.end())
      reviewers.push_back(a.reviewer);
  }
  std::string md;
  // Answers by eye and final, and mean certainty, reviewer by reviewer, set by set.
  md += "| Reviewer (screens) | Answers | Set A | Set B | Set C | Set D | Set E | All |\n";
  md += "|---|---|---|---|---|---|---|---|\n";
  for (const std::string& r : reviewers) {
    std::array<int, kSets> eye{}, fin{}, seen{};
    std::array<double, kSets> sure{};
    int scale = 1;
    for (const PanelAnswer& a : panel.answers) {
      if (a.reviewer != r) continue;
      const auto s = static_cast<std::size_t>((a.item - 1) / kSetItems);
      // The last answer read sets the scale shown for all of this reviewer's rows.
      scale = a.scale;
      ++seen[s];
      eye[s] += a.byEye == a.key;
      fin[s] += a.final == a.key;
      sure[s] += a.certainty;
    }
    // A row's cells: set s, and all sets in the last (s = kSets).
    auto row = [&](const char* what, auto cell) {
      md += "| " + r + " (" + std::to_string(scale) + "x) | " + what + " |";
      for (std::size_t s = 0; s < kSets; ++s) md += " " + cell(s) + " |";
      md += " " + cell(kSets) + " |\n";
    };
    // The lambda returned refers to the caller's array without copying it, so it must be used
    // while eye and fin exist.
    auto count = [&](const std::array<int, kSets>& c) {
      return [&](std::size_t s) {
        if (s < kSets) return std::to_string(c[s]) + " of " + std::to_string(seen[s]);
        const int t = std::accumulate(c.begin(), c.end(), 0);
        return std::to_string(t) + " of " +
               std::to_string(std::accumulate(seen.begin(), seen.end(), 0));
      };
    };
    row("by eye", count(eye));
    row("final", count(fin));
    row("mean certainty", [&](std::size_t s) {
      if (s < kSets) return seen[s] ? Fixed(sure[s] / seen[s], 2) : std::string("-");
      // The total weighs answers, not sets: twelve at 4 and four at 2 give 56 / 16 = 3.50, not
      // 3.00.
      const double t = std::accumulate(sure.begin(), sure.end(), 0.0);
      const int n = std::accumulate(seen.begin(), seen.end(), 0);
      return n ? Fixed(t / n, 2) : std::string("-");
    });
  }
  // The mean rating of each item over the reviewers.
  std::map<int, std::pair<double, int>> rating;
  // A new entry starts at zero, and items nobody rated get none, which the table by position shows
  // as "-".
  for (const PanelAnswer& a : panel.answers) {
    rating[a.item].first += a.difficulty;
    rating[a.item].second += 1;
  }
  md += "\n| Mean difficulty (1-5) | Set A | Set B | Set C | Set D | Set E |\n";
  md += "|---|---|---|---|---|---|\n| by set |";
  for (int s = 0; s < kSets; ++s) {
    double sum = 0;
    int n = 0;
    for (const PanelAnswer& a : panel.answers) {
      if ((a.item - 1) / kSetItems != s) continue;
      sum += a.difficulty;
      ++n;
    }
    md += " " + (n ? Fixed(sum / n, 2) : std::string("-")) + " |";
  }
  md += "\n\n| Position in the set |";
  // Built alongside the heading so that both have the same number of columns.
  std::string rule = "|---|";
  for (int p = 1; p <= kSetItems; ++p) {
    md += " " + std::to_string(p) + " |";
    rule += "---|";
  }
  md += "\n" + rule + "\n";
  for (int s = 0; s < kSets; ++s) {
    md += std::string("| set ") + static_cast<char>('A' + s) + " |";
    for (int p = 1; p <= kSetItems; ++p) {
      const auto it = rating.find(s * kSetItems + p);
      md +=
          " " +
          (it == rating.end() ? std::string("-") : Fixed(it->second.first / it->second.second, 2)) +
          " |";
    }
    md += "\n";
  }
  std::vector<double> mean, position, number;
  // The three lists stay in step, one entry per rated item, as Spearman requires.
  for (const auto& [item, r] : rating) {
    mean.push_back(r.first / r.second);
    position.push_back((item - 1) % kSetItems + 1);
    number.push_back(item);
  }
  md +=
      "\nSpearman's rank correlation of the items' mean rating with their position within "
      "their set, pooled over the sets: " +
      (mean.size() > 1 ? Fixed(Spearman(mean, position), 2) : std::string("-")) +
      "; with the item number: " +
      (mean.size() > 1 ? Fixed(Spearman(mean, number), 2) : std::string("-")) + ".\n";
  return md;
}

}  // namespace peklar::itemgen
