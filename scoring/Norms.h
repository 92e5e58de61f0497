#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The score conversion: correct answers to a raw score on the 60-point scale, the raw score to
// a percentile from the age norms in "PERCENT.DAT", the percentile to an IQ figure and the IQ
// to one of seven ability bands.
namespace peklar {

constexpr const char* kNormsFileName = "PERCENT.DAT";
constexpr int kFirstNormsLine = 3;
constexpr int kLastNormsLine = 32;

// The percentiles P0 to P7 at the raw scores S0 to S7 of a norms line (S0 is always 0).
constexpr std::array<std::int16_t, 8> kAnchorPercentiles{0, 5, 10, 25, 50, 75, 90, 95};
using NormsAnchors = std::array<std::int16_t, 8>;

// The labels of the bands 0 to 6, best first, in UTF-8 (painted after Gb()).
constexpr std::array<std::string_view, 7> kBandLabels{"超优", "优秀", "中上", "中等",
                                                      "中下", "低能", "缺陷"};

// 4 x the correct count of the 15 items.
std::int16_t RawScore(std::int16_t correct);

// The norms line, 3 to 32, for a decimal age.
int NormsRow(float decimalAge);

// The percentile for a raw score at a decimal age, from the norms file read afresh. Not
// clamped: it can exceed 100.
std::int16_t PercentileFromScore(std::int16_t score, float decimalAge);

std::int16_t IqFromPercentile(std::int16_t percentile);

// 0 ("超优") to 6 ("缺陷").
int AbilityBand(std::int16_t iq);

// The parts of PercentileFromScore, for the results screen and the tools.
//
// S0 to S7 from the norms file's line `line`. Under SkipFailures a missing file gives all
// zeros and a short file its last line. `read`: the file gave a line with an anchor above 0;
// when it is false the percentile is no measurement at all, only what the rules make of zeros.
struct NormsLine {
  NormsAnchors anchors{};
  bool read = false;
};
NormsLine ReadNormsLine(int line);
// S1 to S7 from the fields at positions 10, 13, ..., 28 of a norms line.
NormsAnchors AnchorsFromLine(std::string_view text);
std::int16_t PercentileFromAnchors(const NormsAnchors& anchors, std::int16_t score);

// Every figure of a scored test at a decimal age, converted in the order the results screen
// needs them.
struct TestScore {
  std::int16_t rawScore = 0;
  std::int16_t percentile = 0;       // unclamped
  std::int16_t iq = 0;               // from the unclamped percentile
  std::int16_t shownPercentile = 0;  // at most 100
  int band = 0;
  bool normsRead = false;  // false: the norms could not be read; the figures mean nothing
};
TestScore ScoreTest(std::int16_t correct, float decimalAge);

}  // namespace peklar
