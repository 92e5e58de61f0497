#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "registration/Participant.h"

// The top-ten list: the table, its file and its ranking.
namespace peklar {

// Rows 1-10 are the list, best first; row 11 takes a new result, and after ranking it holds
// the row that fell out of the list.
constexpr int kListRows = 10;
constexpr int kTableRows = 11;

struct TopTenRow {
  std::string name;  // normally at most 15 bytes, ASCII or GB2312
  std::int16_t count = 0;
  std::string date;  // year-first
};

// Rows are numbered 1 to 11, as the list counts them.
struct TopTenTable {
  std::array<TopTenRow, kTableRows> rows;
  TopTenRow& Row(int r) { return rows.at(static_cast<std::size_t>(r - 1)); }
  const TopTenRow& Row(int r) const { return rows.at(static_cast<std::size_t>(r - 1)); }
};

// Every name and date empty and every count 0 at start. Written by LoadTopTen and InsertResult
// (both ranking it with RankRows).
inline TopTenTable topTenTable;
// Set by LoadTopTen once it has run, so that an interrupted run knows there is a list to save.
inline bool topTenLoaded = false;

// The file's name; it is matched without regard to letter case.
constexpr const char* kTopTenFileName = "PEKLAR.B10";

// What a row holds when the file does not say. The name is converted with Gb() where it is used.
constexpr std::string_view kDefaultNameUtf8 = "无名氏";
constexpr std::string_view kDefaultDate = "1980-01-01";

enum class RankDefaults { With, Without };

// Switches on SkipFailures, fills rows 1-10 from the file (or with defaults) and ranks them.
void LoadTopTen();
// Puts the participant's name, the correct count and today's date into row 11 and ranks.
void InsertResult(const Participant& who, std::int16_t correctCount);
// Writes rows 1-10 to the file unless ProbeSaveMedium refuses. The file is replaced at once,
// so that a failure or a kill leaves either the old list or the new one.
void SaveTopTen();
// False when the medium holding the current directory cannot be written or is nearly full.
bool ProbeSaveMedium();
// The exchange ranking of rows 1-10 against rows r to 11; With fills empty names and dates.
void RankRows(RankDefaults defaults);

}  // namespace peklar
