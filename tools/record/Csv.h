#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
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

// What keeps a reader's memory bounded whatever a file holds: a longer field, or more fields,
// make their row a bad one (its fields are not kept past the limit).
struct CsvLimits {
  std::size_t fieldBytes = 4096;
  std::size_t fields = 256;
};

// The bytes a reader reads at a time: memory that does not grow with the input.
inline constexpr std::size_t kCsvBufferBytes = std::size_t{64} << 10;

// Whether the bytes after a line end begin a row of their own even where a quote was left open
// (`next` holds up to kRowStartLookahead bytes, fewer at the end of the input).
using RowStartTest = bool (*)(std::string_view next);
constexpr std::size_t kRowStartLookahead = 64;

// One row as read, with where it stands in the input.
struct CsvLine {
  int line = 0;                      // the line it starts on, from 1
  std::uint64_t begin = 0, end = 0;  // its bytes in the input, its line end included
  CsvRow fields;
  std::string problem;  // why the row is not whole (a quote left open, a field too long)
};

// Reads the rows of a CSV stream one at a time, in bounded memory. A UTF-8 byte-order mark at
// the start of a row (the start of a record, or where two were joined) is passed over.
// Unquoted fields lose their leading and trailing blanks; blank lines, and rows whose first
// field begins with "#", are passed over. A quote left open to the end of the input makes the
// last row a bad one; with a RowStartTest, so does a quote left open up to a line that begins
// like a row, which then starts the next row.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in, CsvLimits limits = {}, RowStartTest rowStart = nullptr);
  // The next row, or false at the end of the input.
  bool Next(CsvLine& row);

 private:
  // At least `count` bytes from the current one in the buffer, unless the input ends first;
  // the bytes available.
  std::size_t Fill(std::size_t count);
  std::istream& in_;
  CsvLimits limits_;
  RowStartTest rowStart_;
  std::vector<char> buffer_;
  std::size_t at_ = 0, size_ = 0;
  std::uint64_t offset_ = 0;  // of buffer_[0] in the input
  int line_ = 1;
};

// Every row of a text with the number of the line it starts on, as CsvReader reads them.
// Throws CsvError, naming the line, for a quote that is never closed.
std::vector<std::pair<int, CsvRow>> CsvRows(std::string_view csv);

}  // namespace peklar::record
