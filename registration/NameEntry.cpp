/*
 * Brings a typed name to upper case without outer blanks, then cuts it to the stored length by
 * whole GB2312 characters.
 */
#include "registration/NameEntry.h"

#include "platform/Gb2312.h"

namespace peklar {

std::string NormalisedName(std::string_view typed) {
  std::string name(typed);
  for (char& c : name) {
    // Both bytes of a GB2312 character lie above 'z', so only ASCII letters change.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return Gb("无名氏");
  const auto last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

std::string StoredName(std::string_view normalised) {
  std::string stored;
  std::size_t i = 0;
  while (i < normalised.size()) {
    const auto byte = static_cast<unsigned char>(normalised[i]);
    const std::size_t width = byte >= 0xA0 ? 2 : 1;
    // Stops before a character that would pass kNameBytes or lacks its second byte: with one byte
    // left, a pair is dropped whole.
    if (stored.size() + width > kNameBytes || i + width > normalised.size()) break;
    for (std::size_t k = 0; k < width; ++k) {
      const char c = normalised[i + k];
      stored.push_back(c == '"' ? '\'' : c);
    }
    i += width;
  }
  return stored;
}

}  // namespace peklar
