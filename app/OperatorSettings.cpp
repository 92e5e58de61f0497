/*
 * Turns the text of the operator's settings file into settings and bilingual notes about the lines
 * that gave none. ReadOperatorSettings finds and reads the file, then hands its text to
 * ParseOperatorSettings, which checks the size, drops a byte-order mark and feeds the lines in
 * order to one Parser. The parser holds what the lines share: the result so far, the line that
 * gave each key and a count of notes past the limit. Done has to come last, since it adds the
 * closing note. A RuntimeFailure while opening or reading becomes a note with default settings
 * instead of reaching the caller.
 */
#include "app/OperatorSettings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Failure.h"
#include "platform/InputFiles.h"
#include "platform/NumberedFiles.h"
#include "platform/OperatorText.h"
#include "platform/RunDirectory.h"

namespace peklar {

namespace {

// The values index Parser::givenOn_, so they have to run from 0 without gaps and match the rows of
// kKeys in number.
enum class Key { Examiner, Site, ShowScores };

struct KeyName {
  std::string_view name;  // lower case, as the notes name it
  Key key;
};
// FindKey compares these names with a lowered key, so a capital letter here would never match. A
// new setting also needs its own branch in Parser::Line; without one its value would be stored as
// the site.
constexpr std::array<KeyName, 3> kKeys{{
    {"examiner", Key::Examiner},
    {"site", Key::Site},
    {"show_scores", Key::ShowScores},
}};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
// An unknown key is quoted in its note only when it is this short and printable.
constexpr std::size_t kMaxQuotedKeyBytes = 32;

// The code points of a UTF-8 text; nothing when it is not UTF-8 (a byte that starts no sequence,
// a sequence cut short, an overlong form, a surrogate, a code point past U+10FFFF).
std::optional<std::u32string> CodePoints(std::string_view text) {
  std::u32string points;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;  // the smallest code point of that length: below it, an overlong form
    // The lead byte gives the length and the top bits. 80 to BF only continue a sequence, C0 and
    // C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so these all fall to
    // the last branch.
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1Fu;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0Fu;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07u;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    // Keeps text[i + k] in the loop below inside the view.
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return std::nullopt;
      // Each further byte adds six low bits: E5 BC A0 gives 0x5, then 0x17C, then 0x5F20, which is
      // 张.
      point = (point << 6) | (next & 0x3Fu);
    }
    // Some sequences pass the byte checks and fail here: E0 80 AF gives 0x2F, below 0x800; ED A0
    // 80 gives 0xD800, a surrogate; F4 90 80 80 gives 0x110000.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

// C0 (tab included), DEL and C1: none of them belongs in a name that the record keeps.
bool IsControl(char32_t point) {
  return point < 0x20 || (point >= 0x7F && point <= 0x9F);
}

// The result points into the caller's text and lives no longer than it. A text of blanks alone
// gives an empty view, by which Line knows empty lines and missing keys.
std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(kBlanks);
  return text.substr(start, end - start + 1);
}

// Only ASCII letters change, so the bytes of longer UTF-8 characters, all 0x80 or above, stay as
// they are.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

const KeyName* FindKey(std::string_view key) {
  const std::string lower = Lower(key);
  for (const KeyName& k : kKeys) {
    if (k.name == lower) return &k;
  }
  return nullptr;
}

// A key of an unknown setting, quoted in its note when it is short and holds only printable
// characters (the whole line is UTF-8 by then).
bool Quotable(std::string_view key) {
  // The limit counts bytes: ten Chinese characters of three bytes each (30) can be quoted, eleven
  // (33) cannot.
  if (key.empty() || key.size() > kMaxQuotedKeyBytes) return false;
  const std::optional<std::u32string> points = CodePoints(key);
  if (!points) return false;
  for (const char32_t point : *points) {
    if (IsControl(point) || point == '"') return false;
  }
  return true;
}

// Notes about line `number`, both languages.
struct LineNotes {
  std::string number;

  OperatorText Note(const std::string& chinese, const std::string& english) const {
    return {"第 " + number + " 行" + chinese, "line " + number + english};
  }
  OperatorText TooLong() const {
    return Note("超过 " + std::to_string(kMaxSettingsLineBytes) + " 个字节",
                " is longer than " + std::to_string(kMaxSettingsLineBytes) + " bytes");
  }
  OperatorText NotUtf8() const {
    return Note("不是 UTF-8 文本（请把文件存为 UTF-8）",
                " is not UTF-8 text (save the file as UTF-8)");
  }
  OperatorText NotASetting() const {
    return Note("不是“名称 = 值”的形式", " is not of the form key = value");
  }
  OperatorText UnknownKey(std::string_view key) const {
    // Written out by hand and not built from kKeys, so a new key has to be added to both texts.
    const std::string known = "（设置有 examiner、site 和 show_scores）";
    const std::string knownEnglish = " (the settings are examiner, site and show_scores)";
    if (!Quotable(key)) return Note("：不是已有的设置" + known, ": not a setting" + knownEnglish);
    const std::string quoted(key);
    return Note("：没有名为“" + quoted + "”的设置" + known,
                ": there is no setting \"" + quoted + "\"" + knownEnglish);
  }
  OperatorText GivenBefore(std::string_view key, std::size_t earlier) const {
    const std::string name(key);
    const std::string line = std::to_string(earlier);
    return Note("：" + name + " 已在第 " + line + " 行给出，以第 " + line + " 行为准",
                ": " + name + " is given on line " + line + " already, which counts");
  }
  OperatorText ValueTooLong(std::string_view key) const {
    const std::string name(key);
    const std::string most = std::to_string(kMaxSettingsValueCharacters);
    return Note("：" + name + " 超过 " + most + " 个字符",
                ": " + name + " is longer than " + most + " characters");
  }
  OperatorText ValueHasControl(std::string_view key) const {
    const std::string name(key);
    return Note("：" + name + " 含有控制字符", ": " + name + " holds a control character");
  }
  OperatorText NotYesOrNo() const {
    return Note("：show_scores 只能是 yes 或 no", ": show_scores must be yes or no");
  }
};

class Parser {
 public:
  explicit Parser(std::string_view fileName) { read_.fileName = fileName; }

  void Line(std::string_view line, std::size_t number) {
    // kBlanks has no carriage return, so one left here would stay at the end of a name and have it
    // refused as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const LineNotes notes{std::to_string(number)};
    if (line.size() > kMaxSettingsLineBytes) return Unused(notes.TooLong());
    // Comments are checked too. After this the line can be cut at '=' and blanks, all ASCII,
    // without splitting a character.
    if (!CodePoints(line)) return Unused(notes.NotUtf8());
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') return;
    // Only the first '=' divides the line, so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty()) {
      return Unused(notes.NotASetting());
    }
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const KeyName* known = FindKey(key);
    if (known == nullptr) return Unused(notes.UnknownKey(key));
    std::size_t& givenOn = givenOn_[static_cast<std::size_t>(known->key)];
    if (givenOn != 0) return Unused(notes.GivenBefore(known->name, givenOn));
    if (known->key == Key::ShowScores) {
      const std::string answer = Lower(value);
      // An empty answer is refused here, while an empty examiner or site is accepted and counts as
      // given.
      if (answer != "yes" && answer != "no") return Unused(notes.NotYesOrNo());
      read_.settings.showScores = answer == "yes";
    } else {
      // Safe to dereference because the whole line has already decoded. Decoding lets the limit
      // count characters: 64 Chinese ones pass although they take 192 bytes.
      const std::u32string points = *CodePoints(value);
      for (const char32_t point : points) {
        if (IsControl(point)) return Unused(notes.ValueHasControl(known->name));
      }
      if (points.size() > kMaxSettingsValueCharacters) {
        return Unused(notes.ValueTooLong(known->name));
      }
      (known->key == Key::Examiner ? read_.settings.examiner : read_.settings.site) = value;
    }
    // Reached only when the value was taken, so a refused line leaves its key free for a later
    // one.
    givenOn = number;
  }

  // Call it once: a second call would add the closing note again. That note comes on top of the
  // limit, so there are at most 21.
  SettingsRead Done() {
    if (unnamed_ > 0) {
      read_.unused.push_back({"另有 " + std::to_string(unnamed_) + " 行也没有用上",
                              std::to_string(unnamed_) + " more lines are not used"});
    }
    return read_;
  }

 private:
  void Unused(const OperatorText& note) {
    if (read_.unused.size() < kMaxSettingsNotes) {
      read_.unused.push_back(note);
    } else {
      ++unnamed_;
    }
  }

  SettingsRead read_;
  std::array<std::size_t, kKeys.size()> givenOn_{};  // the line of each key; 0 until given
  std::size_t unnamed_ = 0;
};

// The whole file is not used: its settings all keep their defaults.
SettingsRead FileNotUsed(std::string_view fileName, const OperatorText& why) {
  SettingsRead read;
  read.fileName = fileName;
  read.unused.push_back(why);
  return read;
}

}  // namespace

SettingsRead ParseOperatorSettings(std::string_view text, std::string_view fileName) {
  if (text.size() > kMaxSettingsFileBytes) {
    const std::string most = std::to_string(kMaxSettingsFileBytes / 1024);
    return FileNotUsed(fileName,
                       {"文件大于 " + most + " KiB，其中的设置一律不用",
                        "the file is larger than " + most + " KiB; none of its settings is used"});
  }
  // substr stops at the end of the text, so a text shorter than the mark simply compares unequal.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  Parser parser(fileName);
  std::size_t number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a line feed, end is npos and substr takes the rest as the last line. A line feed at
    // the very end starts no further line, because the loop stops on the empty text.
    parser.Line(text.substr(0, end), number++);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parser.Done();
}

SettingsRead ReadOperatorSettings() {
  const std::optional<std::string> name = FindFileIgnoringCase(kSettingsFileName);
  if (!name) return {};
  std::string text;
  // Declared outside the try so that the handler can close the file; 0 means that FreeFile gave no
  // number.
  int number = 0;
  try {
    number = FreeFile();
    OpenForInput(number, *name);
    text = ReadRestFrom(number);
    Close(number);
  } catch (const RuntimeFailure& failure) {
    // The file is left closed, whichever step failed.
    try {
      // Close can fail as well, above all when it was the step that failed. That second failure is
      // dropped so that the note reports the first one's number.
      if (number != 0) Close(number);
    } catch (const RuntimeFailure&) {
    }
    const std::string level = std::to_string(failure.number);
    return FileNotUsed(*name, {"文件无法读取（错误级别 " + level + "），其中的设置一律不用",
                               "the file cannot be read (error level " + level +
                                   "); none of its settings is used"});
  }
  return ParseOperatorSettings(text, *name);
}

}  // namespace peklar
