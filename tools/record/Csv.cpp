/*
 * Splits a stream into CSV rows through a buffer of fixed size. CsvReader::Next runs a small state
 * machine, inside or outside quotes, over the unread bytes between at_ and size_, and Fill moves
 * those bytes to the front and reads more. The position and line number carry over from one call
 * to the next. A malformed row is still returned, with its problem set, and the reader goes on
 * after it; CsvRows, which reads a text without size limits, throws instead.
 */
#include "tools/record/Csv.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <streambuf>

namespace peklar::record {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A stream over bytes held elsewhere, for CsvRows.
struct ViewBuffer : std::streambuf {
  explicit ViewBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

}  // namespace

CsvReader::CsvReader(std::istream& in, CsvLimits limits, RowStartTest rowStart)
    : in_(in), limits_(limits), rowStart_(rowStart), buffer_(kCsvBufferBytes) {}

std::size_t CsvReader::Fill(std::size_t count) {
  while (size_ - at_ < count) {
    if (at_ > 0) {
      // Moving the unread bytes makes pointers into buffer_ stale, so Next takes its pointers
      // after a Fill and is done with them before the next one. The sum offset_ + at_ stays the
      // same: 0 + 65530 becomes 65530 + 0.
      std::memmove(buffer_.data(), buffer_.data() + at_, size_ - at_);
      offset_ += at_;
      size_ -= at_;
      at_ = 0;
    }
    if (!in_) break;
    in_.read(buffer_.data() + size_, static_cast<std::streamsize>(buffer_.size() - size_));
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (got == 0) break;
    size_ += got;
  }
  return std::min(count, size_ - at_);
}

bool CsvReader::Next(CsvLine& row) {
  for (;;) {
    if (Fill(kByteOrderMark.size()) == 0) return false;
    row.fields.clear();
    row.problem.clear();
    row.line = line_;
    // Noted before the byte-order mark is skipped, so a row's byte range includes it.
    row.begin = offset_ + at_;
    if (Fill(kByteOrderMark.size()) == kByteOrderMark.size() &&
        std::string_view(buffer_.data() + at_, kByteOrderMark.size()) == kByteOrderMark) {
      at_ += kByteOrderMark.size();
    }
    std::string field;
    bool quoted = false, fieldWasQuoted = false;
    const auto bad = [&](std::string why) {
      if (row.problem.empty()) row.problem = std::move(why);
    };
    // Bytes of a field, as far as the limit lets them in.
    const auto add = [&](const char* bytes, std::size_t count) {
      // The inner minimum keeps the unsigned subtraction from wrapping. With a limit of 4096 and
      // 4090 bytes held, a run of 10 adds 6 and marks the row.
      const std::size_t room = limits_.fieldBytes - std::min(limits_.fieldBytes, field.size());
      field.append(bytes, std::min(count, room));
      if (count > room) {
        bad("field " + std::to_string(row.fields.size() + 1) + " is longer than " +
            std::to_string(limits_.fieldBytes) + " bytes");
      }
    };
    const auto endField = [&] {
      if (row.fields.size() >= limits_.fields) {
        bad("more than " + std::to_string(limits_.fields) + " fields");
      } else {
        row.fields.push_back(fieldWasQuoted ? std::move(field) : std::string(Trimmed(field)));
      }
      field.clear();
      fieldWasQuoted = false;
    };
    for (;;) {
      if (at_ == size_ && Fill(1) == 0) {
        if (quoted) bad("a quote is not closed");
        endField();
        break;
      }
      // The run of bytes up to the next one that matters, taken at once.
      const char* from = buffer_.data() + at_;
      const char* stop = from;
      const char* const end = buffer_.data() + size_;
      if (quoted) {
        while (stop != end && *stop != '"' && *stop != '\n') ++stop;
      } else {
        while (stop != end && *stop != ',' && *stop != '\r' && *stop != '\n' && *stop != '"') {
          ++stop;
        }
      }
      if (stop != from) {
        add(from, static_cast<std::size_t>(stop - from));
        at_ += static_cast<std::size_t>(stop - from);
        continue;
      }
      const char c = buffer_[at_++];
      if (quoted) {
        if (c == '"') {
          // The second quote of a pair may lie beyond the buffered bytes, hence the Fill.
          if (Fill(1) == 1 && buffer_[at_] == '"') {
            add("\"", 1);
            ++at_;
          } else {
            quoted = false;
          }
          continue;
        }
        if (c == '\n') {
          ++line_;
          // A line that begins like a row: the quote was never meant to go on past the line.
          if (rowStart_ != nullptr) {
            const std::size_t ahead = Fill(kRowStartLookahead);
            if (rowStart_(std::string_view(buffer_.data() + at_, ahead))) {
              bad("a quote is not closed before line " + std::to_string(line_));
              // at_ already stands on the new line, so leaving here makes it the start of the next
              // row.
              endField();
              break;
            }
          }
        }
        add(&c, 1);
      } else if (c == '"' && Trimmed(field).empty()) {
        // A quote opens a quoted field only when nothing but blanks came before it; those blanks
        // are dropped.
        quoted = fieldWasQuoted = true;
        field.clear();
      } else if (c == ',') {
        endField();
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && Fill(1) == 1 && buffer_[at_] == '\n') ++at_;
        endField();
        ++line_;
        break;
      } else {
        // Only a quote after other text gets here, as in 5" tall, and is kept as an ordinary
        // character.
        add(&c, 1);
      }
    }
    row.end = offset_ + at_;
    const bool blank = row.fields.size() == 1 && row.fields[0].empty();
    const bool comment = !row.fields.empty() && !row.fields[0].empty() && row.fields[0][0] == '#';
    // A row with a problem is handed over even if it looks like a comment, so an open quote is
    // never passed over in silence.
    if (row.problem.empty() && (blank || comment)) continue;
    return true;
  }
}

std::vector<std::pair<int, CsvRow>> CsvRows(std::string_view csv) {
  ViewBuffer buffer(csv);
  std::istream in(&buffer);
  constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
  CsvReader reader(in, CsvLimits{kNoLimit, kNoLimit});
  std::vector<std::pair<int, CsvRow>> rows;
  CsvLine row;
  while (reader.Next(row)) {
    if (!row.problem.empty()) {
      throw CsvError("line " + std::to_string(row.line) + ": " + row.problem);
    }
    rows.emplace_back(row.line, std::move(row.fields));
  }
  return rows;
}

}  // namespace peklar::record
