// platform/value/format.cpp: numbers and dates as text through a display format.
//
// A number is rounded half-up to the format's places before it is shown, the same rounding as
// storing it, so a total on screen and the total stored never differ in the last place. A format
// this file does not understand shows the value's plain text rather than something wrong.
#include "platform/value/format.hpp"

#include <cstdio>

#include "platform/value/pattern.hpp"

namespace rt {
namespace {

using internal::DatePiece;

std::string Group(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Padded(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string FormatDecimal(const Decimal& d, std::string_view format) {
  if (internal::IsGeneral(format)) return d.Normalized().ToString();
  const auto p = internal::ParseNumberPattern(format);
  if (!p) return d.Normalized().ToString();

  const Decimal r = d.RoundToScale(p->frac_places);
  std::string text = (r.IsNegative() ? -r : r).ToString();  // digits, '.', exactly frac places
  std::string int_part = text, frac_part;
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    int_part = text.substr(0, point);
    frac_part = text.substr(point + 1);
  }
  while (static_cast<int>(frac_part.size()) > p->frac_zeros && frac_part.back() == '0') {
    frac_part.pop_back();
  }
  // "0000" pads to four digits and never cuts: 10001 stays "10001". With no '0' before the
  // point a zero integer part still shows as "0" (from ToString), which a clerk reads more
  // easily than ".5".
  if (static_cast<int>(int_part.size()) < p->int_zeros) {
    int_part.insert(0, static_cast<std::size_t>(p->int_zeros) - int_part.size(), '0');
  }
  if (p->grouping) int_part = Group(int_part);

  std::string out = r.IsNegative() ? "-" : "";
  out += p->prefix;
  out += int_part;
  if (!frac_part.empty()) out += "." + frac_part;
  out += p->suffix;
  return out;
}

std::string FormatDateTime(const DateTime& dt, std::string_view format) {
  if (internal::IsGeneral(format)) return dt.ToString();
  std::string out;
  for (const internal::DateToken& t : internal::ParseDatePattern(format)) {
    switch (t.piece) {
      case DatePiece::Literal: out += t.text; break;
      case DatePiece::Year4: out += Padded(dt.date.year, 4); break;
      case DatePiece::Year2: out += Padded(dt.date.year % 100, 2); break;
      case DatePiece::Month2: out += Padded(dt.date.month, 2); break;
      case DatePiece::Month1: out += std::to_string(dt.date.month); break;
      case DatePiece::Day2: out += Padded(dt.date.day, 2); break;
      case DatePiece::Day1: out += std::to_string(dt.date.day); break;
      case DatePiece::Hour2: out += Padded(dt.hour, 2); break;
      case DatePiece::Hour1: out += std::to_string(dt.hour); break;
      case DatePiece::Minute2: out += Padded(dt.minute, 2); break;
      case DatePiece::Minute1: out += std::to_string(dt.minute); break;
      case DatePiece::Second2: out += Padded(dt.second, 2); break;
      case DatePiece::Second1: out += std::to_string(dt.second); break;
    }
  }
  return out;
}

std::string FormatValue(const Value& v, std::string_view format) {
  if (v.IsNull()) return "";
  if (format.empty()) return v.ToText();
  switch (v.type()) {
    case Type::Decimal:
    case Type::Long: return FormatDecimal(v.AsDecimal(), format);
    case Type::Date:
    case Type::DateTime: return FormatDateTime(v.AsDateTime(), format);
    case Type::String:
    case Type::Boolean: break;
  }
  return v.ToText();
}

std::string TrimBoth(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

}  // namespace rt
