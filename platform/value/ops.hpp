// platform/value/ops.hpp: the runtime's operators on values, with its null rules.
//
// Rules (each decided here once):
//   - text joined with null is null;
//   - arithmetic with null is null (and division by zero is null);
//   - a comparison with null does not hold: Compare answers nullopt, and a caller testing it takes
//     the false / else branch.
// Char comparisons ignore trailing blanks, as the database's char(n) columns do.
#pragma once

#include <optional>
#include <string_view>

#include "platform/value/value.hpp"

namespace rt {

Value Concat(const Value& a, const Value& b);
Value Add(const Value& a, const Value& b);  // also joins two strings
Value Subtract(const Value& a, const Value& b);
Value Multiply(const Value& a, const Value& b);
Value Divide(const Value& a, const Value& b);
Value Negate(const Value& a);

// -1, 0, 1, or nullopt when either side is null or the types cannot be compared.
std::optional<int> Compare(const Value& a, const Value& b);

// `s` without its trailing spaces: they do not count, as in the database's char(n) comparisons
// (COLLATE RTRIM trims spaces only, so only spaces are trimmed here).
std::string_view WithoutTrailingSpaces(std::string_view s);

// Two texts compared as Compare compares them: trailing blanks do not count.
int CompareText(std::string_view a, std::string_view b);

// Sorting order: null first, then by Compare; never fails.
int SortCompare(const Value& a, const Value& b);

// The truth of a condition value: only a non-null true boolean (or non-zero number) holds.
bool Holds(const Value& v);

}  // namespace rt
