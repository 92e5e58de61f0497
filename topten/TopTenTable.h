#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OperatorText.h"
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
// This run's results in the order InsertResult ranked them in, each as row 11 held it. Written
// by LoadTopTen (which empties it), InsertResult (which adds to it) and SaveTopTen (which ranks
// them into the list it reads again from the file, and empties it once they are in the file).
inline std::vector<TopTenRow> runResults;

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
// Unless ProbeSaveMedium refuses: under the run directory's lock, reads the list again from
// the file (as LoadTopTen reads it), ranks this run's results into it, writes rows 1-10 to a
// new file and renames it over the list, so that a failure or a kill leaves either the old list
// or the new one, and programs sharing the directory lose none of each other's results. A list
// file that may not be written, or that exists but cannot be read, is left as it is.
void SaveTopTen();
// False when the medium holding the current directory cannot be written or is nearly full.
bool ProbeSaveMedium();
// For the start-up check of the run directory: what would keep SaveTopTen from replacing the
// list (the probe's answer, a list that may not be written or cannot be read), in words for the
// operator in both languages. Changes nothing.
std::vector<OperatorText> TopTenSaveProblems();
// The exchange ranking of rows 1-10 against rows r to 11; With fills empty names and dates.
void RankRows(RankDefaults defaults);

}  // namespace peklar
