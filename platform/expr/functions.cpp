// platform/expr/functions.cpp: the built-in functions and their one table.
//
// Every function answers null when an argument it needs is null or of a type it cannot use; the
// exceptions are documented where they are (if, isnull, and the aggregates, which skip nulls).
// Results are exact, computed as the operators compute: a long result too large for a long is a
// decimal; where no value can hold the result (a date outside the years 1 to 9999, a number
// beyond a decimal's range, a whole-number argument beyond a long's) the answer is null.
// Text positions count UTF-8 characters from 1, as the runtime does. Nothing here throws: typed
// getters are called only after the type has been checked.
#include "platform/expr/functions.hpp"

#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/expr/utf8.hpp"
#include "platform/value/clock.hpp"
#include "platform/value/format.hpp"
#include "platform/value/ops.hpp"

namespace rt::expr {
namespace {

using Args = std::span<const Value>;

bool IsNumber(const Value& v) {
  return !v.IsNull() && (v.type() == Type::Long || v.type() == Type::Decimal);
}
bool IsText(const Value& v) { return !v.IsNull() && v.type() == Type::String; }
bool IsDateLike(const Value& v) {
  return !v.IsNull() && (v.type() == Type::Date || v.type() == Type::DateTime);
}

// A whole-number argument (a decimal is truncated toward zero, as the runtime's long() does);
// none for a decimal beyond a long's range.
std::optional<int64_t> WholeArg(const Value& v) {
  if (!IsNumber(v)) return std::nullopt;
  if (v.type() == Type::Long) return v.AsLong();
  const Decimal d = v.AsDecimal();
  if (d <= Decimal::FromInt(INT64_MIN) - Decimal::FromInt(1) ||
      d >= Decimal::FromInt(INT64_MAX) + Decimal::FromInt(1)) {
    return std::nullopt;
  }
  return d.ToInt64();
}

std::optional<Date> DateArg(const Value& v) {
  if (!IsDateLike(v)) return std::nullopt;
  return v.AsDate();
}

Value NullText() { return Value::Null(Type::String); }
Value NullLong() { return Value::Null(Type::Long); }

// ---- conditions ---------------------------------------------------------------------------

// if: the one built-in that looks at a null without passing it on: a null condition does not
// hold, so the third argument is taken, as for false.
Value If(Args a) { return Holds(a[0]) ? a[1] : a[2]; }

// isnull: true for a null of any type, never null itself.
Value IsNull(Args a) { return Value::FromBool(a[0].IsNull()); }

// ---- dates --------------------------------------------------------------------------------

Value RelativeDate(Args a) {
  const std::optional<Date> d = DateArg(a[0]);
  const std::optional<int64_t> n = WholeArg(a[1]);
  if (!d || !n) return Value::Null(Type::Date);
  const std::optional<Date> moved = d->AddDays(*n);
  return moved ? Value::FromDate(*moved) : Value::Null(Type::Date);
}

Value Today(Args) { return Value::FromDate(Clock::Today()); }
Value Now(Args) { return Value::FromDateTime(Clock::Now()); }

Value DateOf(Args a) { return a[0].IsNull() ? Value::Null(Type::Date) : a[0].CastTo(Type::Date); }

Value DaysAfter(Args a) {
  const std::optional<Date> from = DateArg(a[0]);
  const std::optional<Date> to = DateArg(a[1]);
  if (!from || !to) return NullLong();
  return Value::FromLong(Date::DaysBetween(*from, *to));
}

// ---- numbers ------------------------------------------------------------------------------

// rgb: the colour number red + 256*green + 65536*blue, a long.
Value Rgb(Args a) {
  const std::optional<int64_t> r = WholeArg(a[0]), g = WholeArg(a[1]), b = WholeArg(a[2]);
  if (!r || !g || !b) return NullLong();
  return Add(Value::FromLong(*r), Add(Multiply(Value::FromLong(256), Value::FromLong(*g)),
                                      Multiply(Value::FromLong(65536), Value::FromLong(*b))));
}

Value NumberOf(Args a) { return a[0].IsNull() ? Value::Null(Type::Decimal) : a[0].CastTo(Type::Decimal); }
Value LongOf(Args a) { return a[0].IsNull() ? NullLong() : a[0].CastTo(Type::Long); }

Value Abs(Args a) {
  if (!IsNumber(a[0])) return Value::Null(a[0].type());
  // As the minus operator: the smallest long has no positive long and becomes a decimal.
  return a[0].AsDecimal().IsNegative() ? Negate(a[0]) : a[0];
}

Decimal PowerOfTen(int64_t k) {
  Decimal p = Decimal::FromInt(1);
  for (int64_t i = 0; i < k; ++i) p = p * Decimal::FromInt(10);
  return p;
}

// round: half away from zero to n places; a negative n rounds to tens, hundreds, ...
Value Round(Args a) {
  const std::optional<int64_t> n = WholeArg(a[1]);
  if (!IsNumber(a[0]) || !n || *n > Decimal::kMaxScale || *n < -Decimal::kMaxScale) {
    return Value::Null(Type::Decimal);
  }
  const Decimal x = a[0].AsDecimal();
  if (*n >= 0) return Value::FromDecimal(x.RoundToScale(static_cast<int>(*n)));
  const Decimal unit = PowerOfTen(-*n);
  const std::optional<Decimal> q = x.Divide(unit);
  if (!q) return Value::Null(Type::Decimal);
  return Value::FromDecimal(q->RoundToScale(0) * unit);
}

// mod: the remainder with the sign of the dividend; a zero divisor gives null, like division.
// Exact for decimals of any size: the quotient is cut to its whole part in 128 bits.
Value Mod(Args a) {
  if (!IsNumber(a[0]) || !IsNumber(a[1])) return Value::Null(Type::Decimal);
  if (a[0].type() == Type::Long && a[1].type() == Type::Long) {
    const int64_t y = a[1].AsLong();
    if (y == 0) return NullLong();
    if (y == -1) return Value::FromLong(0);  // the smallest long % -1 would trap
    return Value::FromLong(a[0].AsLong() % y);
  }
  try {
    const Decimal x = a[0].AsDecimal(), y = a[1].AsDecimal();
    const std::optional<Decimal> q = x.Divide(y);
    if (!q) return Value::Null(Type::Decimal);
    Int128 whole = q->mantissa();
    for (int i = 0; i < q->scale(); ++i) whole /= 10;
    Decimal r = x - y * Decimal::FromParts(whole, 0);
    // A quotient rounded up in its last place may have passed a whole number: step back.
    if (!r.IsZero() && r.IsNegative() != x.IsNegative()) r = x.IsNegative() == y.IsNegative() ? r + y : r - y;
    return Value::FromDecimal(r);
  } catch (const std::overflow_error&) {
    return Value::Null(Type::Decimal);
  }
}

// max, min of two: null when either is null or the two do not compare.
Value Greater(Args a) {
  const std::optional<int> c = Compare(a[0], a[1]);
  if (!c) return Value::Null(a[0].type());
  return *c >= 0 ? a[0] : a[1];
}
Value Lesser(Args a) {
  const std::optional<int> c = Compare(a[0], a[1]);
  if (!c) return Value::Null(a[0].type());
  return *c <= 0 ? a[0] : a[1];
}

// ---- text ---------------------------------------------------------------------------------

// string: the value as text, in the given number or date format when there is one.
Value StringOf(Args a) {
  if (a[0].IsNull()) return NullText();
  if (a.size() < 2) return Value::FromString(FormatValue(a[0], ""));
  if (!IsText(a[1])) return NullText();
  return Value::FromString(FormatValue(a[0], a[1].AsString()));
}

// The trims remove blanks (the padding of char columns), not other white space.
Value Trim(Args a) {
  if (!IsText(a[0])) return NullText();
  const std::string& s = a[0].AsString();
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return Value::FromString("");
  return Value::FromString(s.substr(first, s.find_last_not_of(' ') - first + 1));
}
Value LeftTrim(Args a) {
  if (!IsText(a[0])) return NullText();
  const std::string& s = a[0].AsString();
  const size_t first = s.find_first_not_of(' ');
  return Value::FromString(first == std::string::npos ? "" : s.substr(first));
}
Value RightTrim(Args a) {
  if (!IsText(a[0])) return NullText();
  return Value::FromString(std::string(WithoutTrailingSpaces(a[0].AsString())));
}

Value Len(Args a) {
  if (!IsText(a[0])) return NullLong();
  return Value::FromLong(static_cast<int64_t>(utf8::CountChars(a[0].AsString())));
}

// mid(s, start [, n]): n characters from character `start` (1-based); to the end without n. A
// start before 1 or past the end, or an n below 1, gives "".
Value Mid(Args a) {
  const std::optional<int64_t> start = WholeArg(a[1]);
  if (!IsText(a[0]) || !start) return NullText();
  std::optional<int64_t> count;
  if (a.size() > 2) {
    count = WholeArg(a[2]);
    if (!count) return NullText();
  }
  if (*start < 1 || (count && *count < 1)) return Value::FromString("");
  const size_t n = count ? static_cast<size_t>(*count) : std::string::npos;
  return Value::FromString(utf8::SubChars(a[0].AsString(), static_cast<size_t>(*start - 1), n));
}

Value Left(Args a) {
  const std::optional<int64_t> n = WholeArg(a[1]);
  if (!IsText(a[0]) || !n) return NullText();
  if (*n < 1) return Value::FromString("");
  return Value::FromString(utf8::SubChars(a[0].AsString(), 0, static_cast<size_t>(*n)));
}

Value Right(Args a) {
  const std::optional<int64_t> n = WholeArg(a[1]);
  if (!IsText(a[0]) || !n) return NullText();
  if (*n < 1) return Value::FromString("");
  const std::string& s = a[0].AsString();
  const size_t chars = utf8::CountChars(s);
  const size_t take = static_cast<size_t>(*n) < chars ? static_cast<size_t>(*n) : chars;
  return Value::FromString(utf8::SubChars(s, chars - take, take));
}

// pos(s, sub [, start]): the character position (1-based) of the first `sub` at or after
// character `start`; 0 when there is none, when sub is empty, or when start lies outside s.
Value Pos(Args a) {
  if (!IsText(a[0]) || !IsText(a[1])) return NullLong();
  int64_t start = 1;
  if (a.size() > 2) {
    const std::optional<int64_t> s = WholeArg(a[2]);
    if (!s) return NullLong();
    start = *s;
  }
  const std::string& s = a[0].AsString();
  const std::string& sub = a[1].AsString();
  const std::vector<size_t> starts = utf8::CharStarts(s);
  const int64_t chars = static_cast<int64_t>(starts.size()) - 1;
  if (sub.empty() || start < 1 || start > chars) return Value::FromLong(0);
  const size_t found = s.find(sub, starts[static_cast<size_t>(start - 1)]);
  if (found == std::string::npos) return Value::FromLong(0);
  int64_t index = 1;
  while (starts[static_cast<size_t>(index - 1)] < found) ++index;
  return Value::FromLong(index);
}

// upper, lower: ASCII letters only; Chinese text has no case and passes unchanged.
Value CaseMapped(const Value& v, bool to_upper) {
  if (!IsText(v)) return NullText();
  std::string s = v.AsString();
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) c = static_cast<char>(to_upper ? std::toupper(u) : std::tolower(u));
  }
  return Value::FromString(std::move(s));
}
Value Upper(Args a) { return CaseMapped(a[0], true); }
Value Lower(Args a) { return CaseMapped(a[0], false); }

// ---- aggregates over `for all` ------------------------------------------------------------
// Nulls are skipped, as a column total should ignore an unfilled cell.

// sum of no values is 0, not null: a totals band under an empty or unfilled list shows 0, and a
// null would blank every figure joined from it.
Value Sum(const RowSeries& series) {
  std::optional<Value> total;
  for (long row = 1; row <= series.Count(); ++row) {
    const Value v = series.At(row);
    if (v.IsNull()) continue;
    total = total ? Add(*total, v) : v;
  }
  return total ? *total : Value::FromDecimal(Decimal());
}

Value Count(const RowSeries& series) {
  int64_t n = 0;
  for (long row = 1; row <= series.Count(); ++row) {
    if (!series.At(row).IsNull()) ++n;
  }
  return Value::FromLong(n);
}

// max, min of no values is null: unlike a sum there is no neutral answer.
Value Extreme(const RowSeries& series, int sign) {
  std::optional<Value> best;
  Type type = Type::String;
  for (long row = 1; row <= series.Count(); ++row) {
    const Value v = series.At(row);
    type = v.type();
    if (v.IsNull()) continue;
    if (!best) {
      best = v;
      continue;
    }
    const std::optional<int> c = Compare(v, *best);
    if (c && *c * sign > 0) best = v;
  }
  return best ? *best : Value::Null(type);
}
Value MaxAll(const RowSeries& series) { return Extreme(series, 1); }
Value MinAll(const RowSeries& series) { return Extreme(series, -1); }

// ---- the table ----------------------------------------------------------------------------

const std::array kFunctions = {
    Function{"if", 3, 3, If, nullptr},
    Function{"isnull", 1, 1, IsNull, nullptr},
    Function{"relativedate", 2, 2, RelativeDate, nullptr},
    Function{"today", 0, 0, Today, nullptr},
    Function{"now", 0, 0, Now, nullptr},
    Function{"date", 1, 1, DateOf, nullptr},
    Function{"daysafter", 2, 2, DaysAfter, nullptr},
    Function{"rgb", 3, 3, Rgb, nullptr},
    Function{"number", 1, 1, NumberOf, nullptr},
    Function{"long", 1, 1, LongOf, nullptr},
    Function{"abs", 1, 1, Abs, nullptr},
    Function{"round", 2, 2, Round, nullptr},
    Function{"mod", 2, 2, Mod, nullptr},
    Function{"max", 2, 2, Greater, nullptr},
    Function{"min", 2, 2, Lesser, nullptr},
    Function{"string", 1, 2, StringOf, nullptr},
    Function{"trim", 1, 1, Trim, nullptr},
    Function{"lefttrim", 1, 1, LeftTrim, nullptr},
    Function{"righttrim", 1, 1, RightTrim, nullptr},
    Function{"len", 1, 1, Len, nullptr},
    Function{"mid", 2, 3, Mid, nullptr},
    Function{"left", 2, 2, Left, nullptr},
    Function{"right", 2, 2, Right, nullptr},
    Function{"pos", 2, 3, Pos, nullptr},
    Function{"upper", 1, 1, Upper, nullptr},
    Function{"lower", 1, 1, Lower, nullptr},
    Function{"sum", 1, 1, nullptr, Sum},
    Function{"count", 1, 1, nullptr, Count},
    Function{"max", 1, 1, nullptr, MaxAll},
    Function{"min", 1, 1, nullptr, MinAll},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const Function* FindFunction(std::string_view name, bool aggregate) {
  for (const Function& f : kFunctions) {
    if ((f.aggregate != nullptr) == aggregate && SameName(f.name, name)) return &f;
  }
  return nullptr;
}

}  // namespace rt::expr
