#include "scoring/Norms.h"

#include <algorithm>
#include <string>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Failure.h"
#include "platform/InputFiles.h"
#include "platform/NumberedFiles.h"
#include "platform/Numbers.h"
#include "platform/RunDirectory.h"

namespace peklar {

namespace {

constexpr int kFullScale = 60;

// Age groups by their lowest decimal age, youngest first; an age below the first is line 3.
// Each group ends one hundredth below the next one (17.00, 19.99, 69.99), so on the whole
// hundredths that ComputeAge gives, "the last group whose lowest age is reached" is the same
// as comparing with both ends, inclusive, in single precision.
enum class GroupRule { HalfYears, Decades, Fixed };
struct AgeGroup {
  float lowest;
  GroupRule rule;
  int line;  // Fixed only
};
constexpr std::array<AgeGroup, 4> kAgeGroups{{
    {5.5f, GroupRule::HalfYears, 0},  // 5.50-17.00: whole part(2 x age) - 8, lines 3-26
    {17.01f, GroupRule::Fixed, 26},   // 17.01-19.99
    {20.0f, GroupRule::Decades, 0},   // 20.00-69.99: whole part(age / 10) + 25, lines 27-31
    {70.0f, GroupRule::Fixed, 32},    // 70.00 and above
}};
constexpr int kYoungestLine = 3;  // below 5.50, negative ages included

// Ability bands by their highest IQ, tested in order; above the last is band 0.
struct BandRow {
  int highestIq;
  int band;
};
constexpr std::array<BandRow, 6> kBands{{
    {69, 6},   // below 70: "缺陷"
    {80, 5},   // "低能"
    {90, 4},   // "中下"
    {110, 3},  // "中等"
    {120, 2},  // "中上"
    {130, 1},  // "优秀"
}};

// Field k (1-7) of a norms line starts at character position 3k + 7 and is two wide.
constexpr std::size_t FieldStart(int k) {
  return static_cast<std::size_t>(3 * k + 7);
}
constexpr std::size_t kFieldWidth = 2;

// The percentile of a score, as the failure rule leaves it: a product that does not fit 16
// bits (only for scores far outside 0-60) abandons the assignment and leaves 0.
std::int16_t GuardedPercentile(const NormsAnchors& anchors, std::int16_t score) {
  std::int16_t percentile = 0;
  Step([&] { percentile = PercentileFromAnchors(anchors, score); });
  return percentile;
}

}  // namespace

std::int16_t RawScore(std::int16_t correct) {
  // The product is a 16-bit integer, as the count itself is.
  const int product = correct * kFullScale;
  if (product < -32768 || product > 32767) Raise(kOverflow);
  return RoundHalfEven(static_cast<double>(product) / kItemsPerTest);
}

int NormsRow(float decimalAge) {
  for (auto group = kAgeGroups.rbegin(); group != kAgeGroups.rend(); ++group) {
    if (!(decimalAge >= group->lowest)) continue;
    switch (group->rule) {
      case GroupRule::HalfYears:
        return WholePart(2.0f * decimalAge) - 8;
      case GroupRule::Decades:
        return WholePart(decimalAge / 10.0f) + 25;
      case GroupRule::Fixed:
        return group->line;
    }
  }
  return kYoungestLine;
}

NormsAnchors AnchorsFromLine(std::string_view text) {
  NormsAnchors anchors{};  // S0 = 0
  for (int k = 1; k <= 7; ++k) {
    const std::size_t start = FieldStart(k) - 1;
    // Beyond the end of a short line a field is empty, and TextValue reads it as 0. Two
    // characters cannot hold a number outside 16 bits.
    anchors[static_cast<std::size_t>(k)] =
        start < text.size() ? TextValue(text.substr(start, kFieldWidth)) : 0;
  }
  return anchors;
}

NormsLine ReadNormsLine(int line) {
  line = std::clamp(line, kFirstNormsLine, kLastNormsLine);
  NormsLine result;
  int file = 0;
  Step([&] {
    file = FreeFile();
    // Found whatever the case of its letters, as the old system found its files.
    OpenForInput(file, FindFileIgnoringCase(kNormsFileName).value_or(kNormsFileName));
  });
  // Lines 1 to `line`, keeping the last one read: past the end of a short file every read
  // fails and is skipped, so its last line stays; a file that did not open leaves "".
  std::string text;
  for (int n = 1; n <= line; ++n) {
    Step([&] { text = ReadLineFrom(file); });
  }
  Step([&] { Close(file); });
  result.anchors = AnchorsFromLine(text);
  result.read = std::any_of(result.anchors.begin() + 1, result.anchors.end(),
                            [](std::int16_t anchor) { return anchor > 0; });
  return result;
}

std::int16_t PercentileFromAnchors(const NormsAnchors& s, std::int16_t score) {
  const NormsAnchors& p = kAnchorPercentiles;
  // The first anchor above the score; a score at an anchor belongs to the segment above it.
  // With no anchor above the score the last segment is extended beyond 95.
  std::size_t i = 7;
  for (std::size_t k = 1; k <= 7; ++k) {
    if (s[k] > score) {
      i = k;
      break;
    }
  }
  const int width = s[i] - s[i - 1];
  // The slope is rounded before it is used; a segment of zero width has slope 0.
  const int slope = width == 0 ? 0 : RoundHalfEven(static_cast<double>(p[i] - p[i - 1]) / width);
  const long percentile = static_cast<long>(score - s[i - 1]) * slope + p[i - 1];
  if (percentile < -32768 || percentile > 32767) Raise(kOverflow);
  return static_cast<std::int16_t>(percentile);
}

std::int16_t PercentileFromScore(std::int16_t score, float decimalAge) {
  const NormsLine line = ReadNormsLine(NormsRow(decimalAge));
  return GuardedPercentile(line.anchors, score);
}

std::int16_t IqFromPercentile(std::int16_t percentile) {
  // Single precision throughout, with the constants' single-precision values.
  const float iq = static_cast<float>(percentile) * 0.7f + 64.35f;
  return RoundHalfEven(iq);
}

int AbilityBand(std::int16_t iq) {
  for (const BandRow& row : kBands) {
    if (iq <= row.highestIq) return row.band;
  }
  return 0;
}

TestScore ScoreTest(std::int16_t correct, float decimalAge) {
  TestScore score;
  score.rawScore = RawScore(correct);
  const NormsLine line = ReadNormsLine(NormsRow(decimalAge));
  score.percentile = GuardedPercentile(line.anchors, score.rawScore);
  score.iq = IqFromPercentile(score.percentile);
  score.shownPercentile = std::min<std::int16_t>(score.percentile, 100);
  score.band = AbilityBand(score.iq);
  score.normsRead = line.read;
  return score;
}

}  // namespace peklar
