// platform/value/ops.cpp: arithmetic, joining and comparison of values under the null rules.
//
// Two longs stay a long unless the result overflows, then the result is a decimal; any decimal
// makes the result a decimal; a quotient is always a decimal. An operator that has no meaning for
// its operand types (a date plus a text) answers a null, like an operand that is null, so a
// script never stops on a value it was handed.
#include "platform/value/ops.hpp"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace rt {
namespace {

bool IsNumeric(Type t) { return t == Type::Decimal || t == Type::Long; }
bool IsTemporal(Type t) { return t == Type::Date || t == Type::DateTime; }

Type NumericResult(Type a, Type b) {
  return a == Type::Long && b == Type::Long ? Type::Long : Type::Decimal;
}

enum class Op { Add, Subtract, Multiply };

// The type of a null result: the numeric type the operation would have had, as far as the
// operands tell it.
Type NullResult(const Value& a, const Value& b) {
  if (IsNumeric(a.type()) && IsNumeric(b.type())) return NumericResult(a.type(), b.type());
  if (IsNumeric(b.type())) return b.type();
  return a.type();
}

Value Arithmetic(const Value& a, const Value& b, Op op) {
  if (a.IsNull() || b.IsNull() || !IsNumeric(a.type()) || !IsNumeric(b.type())) {
    return Value::Null(NullResult(a, b));
  }
  const Type result = NumericResult(a.type(), b.type());
  if (result == Type::Long) {
    int64_t r = 0;
    bool overflow = false;
    switch (op) {
      case Op::Add: overflow = __builtin_add_overflow(a.AsLong(), b.AsLong(), &r); break;
      case Op::Subtract: overflow = __builtin_sub_overflow(a.AsLong(), b.AsLong(), &r); break;
      case Op::Multiply: overflow = __builtin_mul_overflow(a.AsLong(), b.AsLong(), &r); break;
    }
    if (!overflow) return Value::FromLong(r);
  }
  try {
    const Decimal x = a.AsDecimal(), y = b.AsDecimal();
    switch (op) {
      case Op::Add: return Value::FromDecimal(x + y);
      case Op::Subtract: return Value::FromDecimal(x - y);
      case Op::Multiply: return Value::FromDecimal(x * y);
    }
  } catch (const std::overflow_error&) {
    // Beyond 10^38: no value to give.
  }
  return Value::Null(Type::Decimal);
}

}  // namespace

std::string_view WithoutTrailingSpaces(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}

Value Concat(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return Value::Null(Type::String);
  return Value::FromString(a.ToText() + b.ToText());
}

Value Add(const Value& a, const Value& b) {
  if (a.type() == Type::String && b.type() == Type::String) return Concat(a, b);
  return Arithmetic(a, b, Op::Add);
}

Value Subtract(const Value& a, const Value& b) { return Arithmetic(a, b, Op::Subtract); }

Value Multiply(const Value& a, const Value& b) { return Arithmetic(a, b, Op::Multiply); }

Value Divide(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull() || !IsNumeric(a.type()) || !IsNumeric(b.type())) {
    return Value::Null(IsNumeric(a.type()) || IsNumeric(b.type()) ? Type::Decimal : a.type());
  }
  try {
    auto q = a.AsDecimal().Divide(b.AsDecimal());
    if (q) return Value::FromDecimal(*q);
  } catch (const std::overflow_error&) {
  }
  return Value::Null(Type::Decimal);  // division by zero, or beyond 10^38
}

Value Negate(const Value& a) {
  if (a.IsNull() || !IsNumeric(a.type())) return Value::Null(a.type());
  if (a.type() == Type::Long && a.AsLong() != INT64_MIN) return Value::FromLong(-a.AsLong());
  return Value::FromDecimal(-a.AsDecimal());
}

int CompareText(std::string_view a, std::string_view b) {
  const int c = WithoutTrailingSpaces(a).compare(WithoutTrailingSpaces(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<int> Compare(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  const Type ta = a.type(), tb = b.type();
  if (ta == Type::String && tb == Type::String) return CompareText(a.AsString(), b.AsString());
  if (IsNumeric(ta) && IsNumeric(tb)) return a.AsDecimal().Compare(b.AsDecimal());
  if (IsTemporal(ta) && IsTemporal(tb)) {
    const DateTime x = a.AsDateTime(), y = b.AsDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ta == Type::Boolean && tb == Type::Boolean) {
    return static_cast<int>(a.AsBool()) - static_cast<int>(b.AsBool());
  }
  return std::nullopt;
}

int SortCompare(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  if (auto c = Compare(a, b)) return *c;
  // Types that do not compare sort by type, so the order is still total and stable.
  const int x = static_cast<int>(a.type()), y = static_cast<int>(b.type());
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool Holds(const Value& v) {
  if (v.IsNull()) return false;
  if (v.type() == Type::Boolean) return v.AsBool();
  if (IsNumeric(v.type())) return !v.AsDecimal().IsZero();
  return false;
}

}  // namespace rt
