/*
 * Splits the list file into checked rows and tells which row belongs to a session. ListLines cuts
 * the bytes at line ends, has ParsedLine check each row and notes the row's byte range, so that a
 * caller can leave out one row and copy the others unchanged; one bad row fails the whole list.
 * ListKeyOf puts a session into the list's own form, and IsEntryOf compares the two in GB2312.
 */
#include "tools/records/ListLines.h"

#include <algorithm>

#include "platform/Gb2312.h"
#include "topten/TopTenTable.h"

namespace peklar::records {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// One line without its line end: `"NAME",COUNT,"DATE"`.
std::optional<ListLine> ParsedLine(std::string_view text) {
  if (text.size() < 2 || text.front() != '"') return std::nullopt;
  const std::size_t nameEnd = text.find('"', 1);
  if (nameEnd == std::string_view::npos || nameEnd + 1 >= text.size() || text[nameEnd + 1] != ',') {
    return std::nullopt;
  }
  ListLine line;
  line.name = std::string(text.substr(1, nameEnd - 1));
  std::string_view rest = text.substr(nameEnd + 2);
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view count = rest.substr(0, comma);
  const bool negative = !count.empty() && count.front() == '-';
  if (negative) count.remove_prefix(1);
  // Five digits at most keep std::stoi within an int. The sign is off by now, so "-12" is checked
  // as "12" and a lone "-" is refused as empty.
  if (count.empty() || count.size() > 5 ||
      !std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  line.count = std::stoi(std::string(count)) * (negative ? -1 : 1);
  const std::string_view date = rest.substr(comma + 1);
  if (date.size() < 2 || date.front() != '"' || date.back() != '"' ||
      date.substr(1, date.size() - 2).find('"') != std::string_view::npos) {
    return std::nullopt;
  }
  line.date = std::string(date.substr(1, date.size() - 2));
  return line;
}

}  // namespace

std::optional<std::vector<ListLine>> ListLines(std::string_view file, int& badLine) {
  std::vector<ListLine> lines;
  std::size_t at = 0;
  badLine = 0;
  while (at < file.size()) {
    std::size_t end = file.find('\n', at);
    // The end counts the newline in, or is the file's size for a last line without one, so each
    // range begins where the one before it ended.
    end = end == std::string_view::npos ? file.size() : end + 1;
    std::string_view text = file.substr(at, end - at);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::optional<ListLine> line = ParsedLine(text);
    if (!line) {
      // After three good rows a bad fourth is reported as 4; a blank line counts as bad too.
      badLine = static_cast<int>(lines.size()) + 1;
      return std::nullopt;
    }
    line->begin = at;
    line->end = end;
    lines.push_back(std::move(*line));
    at = end;
  }
  return lines;
}

ListKey ListKeyOf(const record::Session& session) {
  std::string name = Gb(session.name);
  // The list's file has no escaping: the program writes a double quote as an apostrophe.
  std::replace(name.begin(), name.end(), '"', '\'');
  return {name, session.numberCorrect, session.date};
}

bool IsEntryOf(const ListLine& line, const ListKey& key) {
  if (line.count != key.count || line.date != key.date) return false;
  const std::string_view name = Trimmed(line.name);
  const std::string_view wanted = Trimmed(key.name);
  return name == wanted || (wanted.empty() && name == Gb(kDefaultNameUtf8));
}

}  // namespace peklar::records
