// platform/value/mask.cpp: what a clerk typed into a number or date edit mask, as a value.
//
// A mask refuses rather than guesses: too many digits, a half-typed or impossible date, or junk
// give ok = false and the caller keeps the clerk's text for correction; a date that only stops
// short is marked incomplete, so a caller can tell it from one that names no day. Thousands separators
// may be typed or left out, but only where they group by thousands ("1,5" is no 15); an empty
// field is a null of the field's type.
#include <algorithm>

#include "platform/value/format.hpp"
#include "platform/value/pattern.hpp"

namespace rt {
namespace {

using internal::DatePiece;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTimePiece(DatePiece p) {
  return p == DatePiece::Hour2 || p == DatePiece::Hour1 || p == DatePiece::Minute2 ||
         p == DatePiece::Minute1 || p == DatePiece::Second2 || p == DatePiece::Second1;
}

// Digits a piece takes: exactly `min` == `max` for the fixed-width pieces.
void Width(DatePiece p, int& min, int& max) {
  switch (p) {
    case DatePiece::Year4: min = max = 4; return;
    case DatePiece::Month1:
    case DatePiece::Day1:
    case DatePiece::Hour1:
    case DatePiece::Minute1:
    case DatePiece::Second1: min = 1; max = 2; return;
    default: min = max = 2; return;
  }
}

// Whether the separators in the whole part of `t` group it by thousands, as the mask shows
// them: "1,234" and "12,345,678" are, "1,5", "12,34", ",5" and "1,,234" are not, and a mask
// without separators takes none. A separator is never dropped to make another number.
bool GroupedByThousands(const std::string& t, std::string_view mask) {
  std::size_t begin = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  const std::size_t end = std::min(t.find('.'), t.size());
  const std::string whole = t.substr(begin, end - begin);
  if (whole.find(',') == std::string::npos) return true;
  if (mask.find(',') == std::string_view::npos) return false;
  std::size_t group = 0;  // digits since the last separator
  bool first = true;
  for (char c : whole) {
    if (c != ',') {
      ++group;
      continue;
    }
    if (first ? (group < 1 || group > 3) : group != 3) return false;
    first = false;
    group = 0;
  }
  return group == 3;
}

}  // namespace

MaskResult ParseWithNumberMask(std::string_view text, std::string_view mask, int scale) {
  MaskResult refused;
  refused.value = Value::Null(Type::Decimal);
  const auto p = internal::ParseNumberPattern(mask);
  if (!p) return refused;

  const std::string t = TrimBoth(text);
  if (t.empty()) return MaskResult{true, Value::Null(Type::Decimal)};

  std::size_t i = 0;
  if (t[i] == '-' || t[i] == '+') ++i;
  int int_digits = 0;     // significant digits before the point
  std::string fraction;   // digits typed after the point
  bool any_digit = false, seen_point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (IsDigit(c)) {
      any_digit = true;
      if (seen_point) {
        fraction += c;
      } else if (int_digits > 0 || c != '0') {
        ++int_digits;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (c == ',' && !seen_point) {
      // Separators are where the clerk put them; only the digits count.
    } else {
      return refused;
    }
  }
  if (!any_digit) return refused;
  if (!GroupedByThousands(t, mask)) return refused;
  // "1.50000" in a four-place mask is still 1.5: trailing zeros carry no place.
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (int_digits > p->int_places || static_cast<int>(fraction.size()) > p->frac_places) {
    return refused;
  }

  std::string plain;
  for (char c : t) {
    if (c != ',') plain += c;
  }
  auto d = Decimal::TryParse(plain);
  if (!d) return refused;
  return MaskResult{true, Value::FromDecimal(d->RoundToScale(scale))};
}

MaskResult ParseWithDateMask(std::string_view text, std::string_view mask, bool with_time) {
  const Type type = with_time ? Type::DateTime : Type::Date;
  const MaskResult refused{false, Value::Null(type)};
  const MaskResult stops_short{false, Value::Null(type), true};
  const std::string t = TrimBoth(text);
  if (t.empty()) return MaskResult{true, Value::Null(type)};

  const auto tokens = internal::ParseDatePattern(mask);
  DateTime dt;
  bool has_year = false, has_month = false, has_day = false;
  std::size_t pos = 0;
  std::size_t k = 0;
  for (; k < tokens.size(); ++k) {
    const internal::DateToken& tok = tokens[k];
    if (pos == t.size() && has_year && has_month && has_day) {
      // The date is complete and nothing follows: a date typed into a date-time mask is that
      // date at midnight, but only if what is left of the mask is time.
      bool only_time = true;
      for (std::size_t rest = k; rest < tokens.size(); ++rest) {
        if (tokens[rest].piece != DatePiece::Literal && !IsTimePiece(tokens[rest].piece)) only_time = false;
      }
      if (only_time) break;
    }
    if (tok.piece == DatePiece::Literal) {
      if (t.compare(pos, tok.text.size(), tok.text) != 0) {
        // The text ends inside the separator ("2026-03" before "-"): not wrong yet.
        const bool ends = t.size() - pos < tok.text.size() &&
                          tok.text.compare(0, t.size() - pos, t, pos, t.size() - pos) == 0;
        return ends ? stops_short : refused;
      }
      pos += tok.text.size();
      continue;
    }
    int min = 0, max = 0;
    Width(tok.piece, min, max);
    int n = 0, v = 0;
    while (pos < t.size() && n < max && IsDigit(t[pos])) {
      v = v * 10 + (t[pos++] - '0');
      ++n;
    }
    if (n < min) return pos == t.size() ? stops_short : refused;  // half-typed, or junk after it
    switch (tok.piece) {
      case DatePiece::Year4: dt.date.year = v; has_year = true; break;
      case DatePiece::Year2: dt.date.year = 2000 + v; has_year = true; break;  // two-digit years are this century
      case DatePiece::Month2:
      case DatePiece::Month1: dt.date.month = v; has_month = true; break;
      case DatePiece::Day2:
      case DatePiece::Day1: dt.date.day = v; has_day = true; break;
      case DatePiece::Hour2:
      case DatePiece::Hour1: dt.hour = v; break;
      case DatePiece::Minute2:
      case DatePiece::Minute1: dt.minute = v; break;
      case DatePiece::Second2:
      case DatePiece::Second1: dt.second = v; break;
      case DatePiece::Literal: break;
    }
  }
  if (pos != t.size()) return refused;  // more typed than the mask holds
  if (!has_year || !has_month || !has_day) return stops_short;
  if (!Date::IsValid(dt.date.year, dt.date.month, dt.date.day)) return refused;
  if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return refused;
  return MaskResult{true, with_time ? Value::FromDateTime(dt) : Value::FromDate(dt.date)};
}

}  // namespace rt
