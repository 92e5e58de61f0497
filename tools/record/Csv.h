#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// RFC 4180 CSV as the results record and the norms tool's inputs are written: fields may be
// quoted (then they may hold commas, line ends and "" for a quote), rows end in CR LF or LF.
namespace peklar::record {

struct CsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using CsvRow = std::vector<std::string>;

// Each row with the number of the line it starts on. A UTF-8 byte-order mark at the start of a
// row (the start of a record) is passed over. Unquoted fields lose their leading and trailing
// blanks; blank lines, and lines whose first field begins with "#", are passed over.
// Throws CsvError, naming the line, for a quote that is never closed.
std::vector<std::pair<int, CsvRow>> CsvRows(std::string_view csv);

}  // namespace peklar::record
