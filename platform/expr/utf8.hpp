// platform/expr/utf8.hpp: character positions in UTF-8 text for the text built-ins and like.
//
// The runtime's texts are UTF-8 and its text functions count characters, not bytes, so a Chinese
// client name is one character per glyph in len, mid, left, right, pos and like's '_'. A malformed
// byte counts as one character of its own, so no input makes these loop or read past the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt::expr::utf8 {

// Byte length of the character starting at s[i] (1 for a malformed or ASCII byte).
size_t CharLength(std::string_view s, size_t i);

// Byte offsets of every character start, plus s.size() at the end.
std::vector<size_t> CharStarts(std::string_view s);

size_t CountChars(std::string_view s);

// The `count` characters from the 0-based character `first` (clipped to the text).
std::string SubChars(std::string_view s, size_t first, size_t count);

}  // namespace rt::expr::utf8
