/*
 * Keeps a hash table of 128-bit session keys with linear probing, each key with the file and line
 * it was first inserted with. A row becomes a key in KeyOf; IndexOf then walks from the key's
 * hashed slot to the slot that holds it or to the first free one, and Insert and Find judge by
 * that slot's used flag. Insert grows the table before it searches, which keeps free slots for the
 * walk to end at.
 */
#include "tools/record/SessionSet.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace peklar::record {

namespace {

// SplitMix64's mixer: every bit in moves every bit out, so that ids alike in most of their
// digits (sessions numbered in order) spread over the table.
std::uint64_t Mixed(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// FNV-1a over the bytes, from `seed`, mixed.
std::uint64_t Digest(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return Mixed(h);
}

std::uint64_t HexValue(std::string_view hex) {
  std::uint64_t value = 0;
  for (const char c : hex) {
    if (c == '-') continue;
    value = value << 4 | static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return value;
}

}  // namespace

SessionKey KeyOf(const RecordRow& row) {
  const std::string& id = row.session.sessionId;
  if (IsSessionId(id)) {
    // 8-4-4 and 4-12 hexadecimal digits: 64 bits each.
    return {HexValue(std::string_view(id).substr(0, 18)),
            HexValue(std::string_view(id).substr(19))};
  }
  std::string joined;
  for (const std::string& field : row.fields) {
    joined += field;
    // Closing each field keeps "ab", "c" apart from "a", "bc", which joined bare would give one
    // digest.
    joined += '\x1f';
  }
  return KeyOfText(joined);
}

SessionKey KeyOfText(std::string_view text) {
  return {Digest(text, 0xcbf29ce484222325ULL), Digest(text, 0x84222325cbf29ce4ULL)};
}

std::size_t SessionSet::IndexOf(const SessionKey& key) const {
  // The mask stands for a remainder only while the size is a power of two. The table must not be
  // empty here: Find checks for that, and Insert grows it first.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Mixed(key.high ^ Mixed(key.low)) & mask;
  while (slots_[i].used && (slots_[i].high != key.high || slots_[i].low != key.low)) {
    i = (i + 1) & mask;
  }
  return i;
}

// The first call makes 1024 slots; Insert calls again with 716 keys held, as 7170 exceeds 7168,
// and gets 2048. A key's slot depends on the mask, so each key is placed anew.
void SessionSet::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
  for (const Slot& slot : old) {
    if (slot.used) slots_[IndexOf({slot.high, slot.low})] = slot;
  }
}

std::optional<SessionPlace> SessionSet::Insert(const SessionKey& key, SessionPlace place) {
  if (place.file < 0 || place.file > std::numeric_limits<std::uint16_t>::max() || place.line < 0) {
    throw std::out_of_range("a session's place is out of range");
  }
  // At most seven tenths full, so that a search ends soon.
  if (10 * (size_ + 1) > 7 * slots_.size()) Grow();
  Slot& slot = slots_[IndexOf(key)];
  if (slot.used) return SessionPlace{slot.file, static_cast<int>(slot.line)};
  slot = {key.high, key.low, static_cast<std::uint32_t>(place.line),
          static_cast<std::uint16_t>(place.file), 1};
  ++size_;
  return std::nullopt;
}

std::optional<SessionPlace> SessionSet::Find(const SessionKey& key) const {
  if (slots_.empty()) return std::nullopt;
  const Slot& slot = slots_[IndexOf(key)];
  if (!slot.used) return std::nullopt;
  return SessionPlace{slot.file, static_cast<int>(slot.line)};
}

}  // namespace peklar::record
