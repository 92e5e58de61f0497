#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/record/ResultsFile.h"

// The top-ten list file (peklar.b10) as peklar-records reads it to take a session's entry out:
// each line a row as the program writes it, `"NAME",COUNT,"DATE"` and a line end, the name in
// GB2312. The file holds no session: an entry is known by its name, count and date alone.
namespace peklar::records {

struct ListLine {
  std::string name;  // GB2312, as in the file
  int count = 0;
  std::string date;
  std::size_t begin = 0, end = 0;  // its bytes in the file, its line end included
};

// The lines of the list, or nothing when one is not a row as the program writes it (`badLine`
// then says which, from 1).
std::optional<std::vector<ListLine>> ListLines(std::string_view file, int& badLine);

// What a completed session's entry in the list holds: its name as the list keeps it (GB2312,
// a double quote written as an apostrophe), its number correct and its date.
struct ListKey {
  std::string name;
  int count = 0;
  std::string date;
};
ListKey ListKeyOf(const record::Session& session);

// Whether a line of the list is an entry of that key: the same count and date and the same name,
// blanks at either end aside (the record's reader drops them); an empty name is also the name
// the list gives an empty one, "无名氏".
bool IsEntryOf(const ListLine& line, const ListKey& key);

}  // namespace peklar::records
