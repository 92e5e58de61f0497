#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/OperatorText.h"

// The operator's settings: an optional file PEKLAR.INI in the run directory (its name in any
// letter case), read once at start, before anything is shown. Without the file, or without a
// setting in it, the program is exactly as it always was.
//
// The file is UTF-8 text (a byte-order mark at its start is passed over), one setting a line as
// "key = value": blanks and tabs around the key and the value are dropped, a line whose first
// character other than a blank is # is a comment, empty lines are passed over, and lines end at
// a line feed (a carriage return before it is dropped). The keys, in any letter case:
//   examiner     who gives the test; the results record keeps it
//   site         where (a school, a class, a room); the results record keeps it
//   show_scores  yes or no (in any letter case): whether the participant sees the score on the
//                results screen and the top-ten list; yes when not given
// A line the program cannot use is not used, and the start-up check names it with the reason:
// a line longer than kMaxSettingsLineBytes, or not UTF-8, or not of the form key = value, an
// unknown key, a key given on an earlier line already (the first line counts), an examiner or
// site longer than kMaxSettingsValueCharacters or holding a control character (they would reach
// the record and the reports), a show_scores other than yes or no. A file larger than
// kMaxSettingsFileBytes, or one that cannot be read, is not used at all.
namespace peklar {

constexpr const char* kSettingsFileName = "PEKLAR.INI";
constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;
constexpr std::size_t kMaxSettingsLineBytes = 1024;
constexpr std::size_t kMaxSettingsValueCharacters = 64;
// At most this many lines are named; the rest are counted in one more note.
constexpr std::size_t kMaxSettingsNotes = 20;

struct OperatorSettings {
  std::string examiner;  // UTF-8 without control characters; empty when not given
  std::string site;
  bool showScores = true;
  friend bool operator==(const OperatorSettings&, const OperatorSettings&) = default;
};

// The settings as read, with what the start-up check tells the operator about the file.
struct SettingsRead {
  OperatorSettings settings;
  std::string fileName;              // as found in the directory; empty when there is none
  std::vector<OperatorText> unused;  // each line not used (or the whole file), and why
};

// The settings of the text of a settings file named `fileName`.
SettingsRead ParseOperatorSettings(std::string_view text, std::string_view fileName);

// The settings file of the current directory; the defaults when there is none.
SettingsRead ReadOperatorSettings();

}  // namespace peklar
