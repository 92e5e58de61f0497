#include "platform/Gb2312.h"

#include <iconv.h>

#include <cerrno>

namespace peklar {
namespace {

// Converts with iconv, skipping every input sequence that cannot be converted: an invalid or
// unconvertible sequence is skipped one byte at a time (UTF-8) or as one pair (GB2312).
std::string Convert(std::string_view input, const char* to, const char* from, size_t skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: drop the offending sequence and go on.
      size_t n = skip;
      if (from[0] == 'U') {
        // Skip a whole UTF-8 sequence: its lead byte and any continuation bytes.
        n = 1;
        while (n < inLeft && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80) ++n;
      }
      if (n > inLeft) n = inLeft;
      in += n;
      inLeft -= n;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Gb(std::string_view utf8) {
  return Convert(utf8, "GB2312", "UTF-8", 1);
}

std::string Utf8FromGb(std::string_view gb) {
  return Convert(gb, "UTF-8", "GB2312", 2);
}

}  // namespace peklar
