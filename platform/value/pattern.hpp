// platform/value/pattern.hpp: number formats and date masks taken apart into their pieces.
//
// Display formats (format.cpp) and edit masks (mask.cpp) read the same patterns, so a pattern is
// parsed here once and each side only walks the pieces. Internal to platform/value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::internal {

// "###,###.0000": digit places before and after the point, how many of them always show.
struct NumberPattern {
  std::string prefix, suffix;  // literal text around the digits ("$", "%")
  int int_places = 0;          // '#' and '0' before the point
  int int_zeros = 0;           // '0' before the point: minimum integer digits
  bool grouping = false;       // a ',' among the integer places
  int frac_places = 0;         // '#' and '0' after the point: places rounded to
  int frac_zeros = 0;          // '0' after the point: places always shown
};
// nullopt for a pattern with no digit place ("[general]", a date mask, "").
std::optional<NumberPattern> ParseNumberPattern(std::string_view format);

enum class DatePiece {
  Literal, Year4, Year2, Month2, Month1, Day2, Day1, Hour2, Hour1, Minute2, Minute1, Second2,
  Second1
};
struct DateToken {
  DatePiece piece = DatePiece::Literal;
  std::string text;  // the literal text of a Literal
};
// "yyyy-mm-dd hh:mm:ss", "yymmdd", "[shortdate] [time]": 'm' is the minute after an hour or
// before a second, the month otherwise.
std::vector<DateToken> ParseDatePattern(std::string_view format);

bool IsGeneral(std::string_view format);  // "" or "[general]", any case

}  // namespace rt::internal
