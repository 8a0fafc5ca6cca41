// platform/expr/utf8.cpp: character boundaries in UTF-8 text.
//
// Only the lead byte and the continuation bytes are checked; the text is never rewritten.
#include "platform/expr/utf8.hpp"

namespace rt::expr::utf8 {

// CharLength decides where one character ends, CharStarts steps through the text with it, and
// counting and cutting work on the resulting offsets. The index must lie inside the text.
size_t CharLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t len = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
  } else if (lead >= 0xE0) {
    // Lead bytes above 0xF4 also land here and count as one byte.
    len = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    len = 2;
  }
  if (i + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += CharLength(s, i)) starts.push_back(i);
  // The closing offset gives the last character an end, hence the minus 1 in CountChars.
  starts.push_back(s.size());
  return starts;
}

size_t CountChars(std::string_view s) { return CharStarts(s).size() - 1; }

std::string SubChars(std::string_view s, size_t first, size_t count) {
  const std::vector<size_t> starts = CharStarts(s);
  const size_t chars = starts.size() - 1;
  if (first >= chars || count == 0) return "";
  // Compares by subtraction because first + count could overflow.
  const size_t last = count >= chars - first ? chars : first + count;
  return std::string(s.substr(starts[first], starts[last] - starts[first]));
}

}  // namespace rt::expr::utf8
