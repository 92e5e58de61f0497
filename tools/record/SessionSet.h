#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/record/ResultsFile.h"

// The sessions already read, by their identity, for the tools that read several records (or a
// record that holds a session twice): 24 bytes a session, so that a million fit in a few tens
// of megabytes.
namespace peklar::record {

// A session's identity across records: its id, a UUID, as 128 bits; for a row of version 1,
// which has none, a digest of its fields (two such rows are the same session when every field is
// the same).
struct SessionKey {
  std::uint64_t high = 0, low = 0;
  bool operator==(const SessionKey&) const = default;
};
SessionKey KeyOf(const RecordRow& row);
// A digest of a text as a key, for a set of texts.
SessionKey KeyOfText(std::string_view text);

// Where a session was read: the record (numbered from 0 in the order given) and the line.
struct SessionPlace {
  int file = 0;
  int line = 0;
  bool operator==(const SessionPlace&) const = default;
};

class SessionSet {
 public:
  // Adds the session read at `place`; when it was read before, adds nothing and returns the place
  // it was first read at.
  std::optional<SessionPlace> Insert(const SessionKey& key, SessionPlace place);
  std::optional<SessionPlace> Find(const SessionKey& key) const;
  std::size_t Size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t high = 0, low = 0;
    std::uint32_t line = 0;
    std::uint16_t file = 0;
    std::uint16_t used = 0;
  };
  std::size_t IndexOf(const SessionKey& key) const;
  void Grow();
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace peklar::record
