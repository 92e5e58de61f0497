#include <utility>

#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Gb2312.h"
#include "registration/Dates.h"
#include "registration/Participant.h"
#include "topten/TopTenTable.h"

namespace peklar {

void RankRows(RankDefaults defaults) {
  for (int r = 1; r <= kListRows; ++r) {
    TopTenRow& row = topTenTable.Row(r);
    if (defaults == RankDefaults::With) {
      if (row.name.empty()) row.name = Gb(kDefaultNameUtf8);
      if (row.date.empty()) row.date = kDefaultDate;
    }
    // Row 11 takes part in the comparisons but is never visited as r, so it ends up holding
    // the lowest of the eleven rows. The strict comparison never exchanges equal counts, but a
    // higher count moving up can pass over two equal rows and reverse them.
    for (int s = r; s <= kTableRows; ++s) {
      if (row.count < topTenTable.Row(s).count) std::swap(row, topTenTable.Row(s));
    }
  }
}

void InsertResult(const Participant& who, std::int16_t correctCount) {
  TopTenRow& result = topTenTable.Row(kTableRows);
  result.name = who.name;
  result.count = correctCount;
  Step([&] {
    std::string today = TodayText();
    ReorderDate(today);
    result.date = today;
  });
  runResults.push_back(result);
  RankRows(RankDefaults::Without);
}

}  // namespace peklar
