// platform/value/pattern.cpp: parsing number formats and date masks into pieces.
//
// Only the pieces the module's views and scripts use are known; any other character of a date
// pattern is literal text, and a number pattern keeps literal text before and after its digits.
#include "platform/value/pattern.hpp"

#include <cctype>

namespace rt::internal {
namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool IsDigitPlace(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

bool IsHour(DatePiece p) { return p == DatePiece::Hour2 || p == DatePiece::Hour1; }
bool IsSecond(DatePiece p) { return p == DatePiece::Second2 || p == DatePiece::Second1; }

// A marker for an 'm' run still to be told apart as month or minute.
struct Pending {
  std::size_t index;
  bool two;
};

}  // namespace

bool IsGeneral(std::string_view format) {
  const std::string f = Lower(format);
  return f.empty() || f == "[general]";
}

std::optional<NumberPattern> ParseNumberPattern(std::string_view format) {
  // A second section (after ';') is for negative numbers; the module uses none, so the first
  // section serves both signs.
  format = format.substr(0, format.find(';'));
  NumberPattern p;
  std::size_t i = 0;
  while (i < format.size() && !IsDigitPlace(format[i])) p.prefix += format[i++];
  bool after_point = false;
  for (; i < format.size() && IsDigitPlace(format[i]); ++i) {
    const char c = format[i];
    if (c == '.') {
      if (after_point) return std::nullopt;
      after_point = true;
    } else if (c == ',') {
      if (!after_point) p.grouping = true;
    } else if (after_point) {
      ++p.frac_places;
      if (c == '0') p.frac_zeros = p.frac_places;  // "0#" shows one place, "#0" shows two
    } else {
      ++p.int_places;
      if (c == '0') ++p.int_zeros;
    }
  }
  p.suffix = std::string(format.substr(i));
  if (p.int_places + p.frac_places == 0) return std::nullopt;
  return p;
}

std::vector<DateToken> ParseDatePattern(std::string_view format) {
  std::vector<DateToken> tokens;
  std::vector<Pending> pending;
  auto literal = [&](std::string_view text) {
    if (!tokens.empty() && tokens.back().piece == DatePiece::Literal) {
      tokens.back().text += text;
    } else {
      tokens.push_back({DatePiece::Literal, std::string(text)});
    }
  };
  auto piece = [&](DatePiece p) { tokens.push_back({p, ""}); };

  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] == '[') {
      const std::size_t close = format.find(']', i);
      const std::string name = close == std::string_view::npos ? "" : Lower(format.substr(i, close - i + 1));
      if (name == "[shortdate]" || name == "[date]") {
        piece(DatePiece::Year4); literal("-"); piece(DatePiece::Month2); literal("-");
        piece(DatePiece::Day2);
        i = close + 1;
        continue;
      }
      if (name == "[time]") {
        piece(DatePiece::Hour2); literal(":"); piece(DatePiece::Minute2); literal(":");
        piece(DatePiece::Second2);
        i = close + 1;
        continue;
      }
    }
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    std::size_t run = 1;
    while (i + run < format.size() &&
           std::tolower(static_cast<unsigned char>(format[i + run])) == c) {
      ++run;
    }
    switch (c) {
      case 'y': piece(run >= 3 ? DatePiece::Year4 : DatePiece::Year2); break;
      case 'd': piece(run >= 2 ? DatePiece::Day2 : DatePiece::Day1); break;
      case 'h': piece(run >= 2 ? DatePiece::Hour2 : DatePiece::Hour1); break;
      case 's': piece(run >= 2 ? DatePiece::Second2 : DatePiece::Second1); break;
      case 'm':
        pending.push_back({tokens.size(), run >= 2});
        piece(DatePiece::Month2);
        break;
      default: literal(format.substr(i, run)); break;
    }
    i += run;
  }

  for (const Pending& p : pending) {
    DatePiece before = DatePiece::Literal, after = DatePiece::Literal;
    for (std::size_t k = p.index; k-- > 0;) {
      if (tokens[k].piece != DatePiece::Literal) { before = tokens[k].piece; break; }
    }
    for (std::size_t k = p.index + 1; k < tokens.size(); ++k) {
      if (tokens[k].piece != DatePiece::Literal) { after = tokens[k].piece; break; }
    }
    const bool minute = IsHour(before) || IsSecond(after);
    tokens[p.index].piece = minute ? (p.two ? DatePiece::Minute2 : DatePiece::Minute1)
                                   : (p.two ? DatePiece::Month2 : DatePiece::Month1);
  }
  return tokens;
}

}  // namespace rt::internal
