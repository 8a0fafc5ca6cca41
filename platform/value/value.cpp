// platform/value/value.cpp: Value factories, typed getters, conversions and text form.
//
// CastTo is the runtime's conversion functions (string(), dec(), long(), date(), datetime()) in
// one place: a text that does not convert gives a null of the target type, never an exception,
// because the texts come from clerks and from the database.
#include "platform/value/value.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace rt {
namespace {

std::string Lower(std::string s) {
  // std::tolower is undefined for a negative int, which a plain char above 0x7F can become, so
  // each character goes through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Narrows the half-open range [b, e) from both ends. A text of nothing but whitespace ends with b
// == e and gives an empty string.
std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// "(n)" after a type name: n, or nullopt when malformed. No parentheses gives `absent`.
std::optional<int> ReadArgument(const std::string& rest, int absent) {
  if (rest.empty()) return absent;
  // A lone "(" fails here because its last character is not ")", so rest holds at least two
  // characters and size() - 2 below cannot wrap around.
  if (rest.front() != '(' || rest.back() != ')') return std::nullopt;
  const std::string inner = Trimmed(rest.substr(1, rest.size() - 2));
  // Six digits at most keep n within 999999, so the int arithmetic below cannot overflow. Empty
  // parentheses, as in "char()", are malformed rather than absent.
  if (inner.empty() || inner.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : inner) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

const char* TypeName(Type t) {
  switch (t) {
    case Type::String: return "string";
    case Type::Decimal: return "decimal";
    case Type::Long: return "long";
    case Type::Date: return "date";
    case Type::DateTime: return "datetime";
    case Type::Boolean: return "boolean";
  }
  // Reached only by a value that is none of the enumerators; the getters build their exception
  // texts from this name, so it must not be a null pointer.
  return "?";
}

// Splits the text at the first "(" after lowering and trimming it: "Decimal (4)" becomes name
// "decimal" and rest "(4)". Without a parenthesis, substr(0, npos) takes the whole text as the
// name. An unknown name or a bad argument gives nullopt.
std::optional<ColumnType> ColumnType::Parse(const std::string& text) {
  const std::string t = Lower(Trimmed(text));
  const std::size_t paren = t.find('(');
  const std::string name = Trimmed(t.substr(0, paren));
  const std::string rest = paren == std::string::npos ? "" : Trimmed(t.substr(paren));
  ColumnType ct;
  if (name == "char" || name == "string" || name == "varchar") {
    // A length left out is stored as 0, the same as an explicit "(0)".
    auto n = ReadArgument(rest, 0);
    if (!n) return std::nullopt;
    ct.type = Type::String;
    ct.length = *n;
    return ct;
  }
  if (name == "decimal" || name == "number") {
    // A decimal without a scale, and the floating "number", are not rounded by the column.
    auto s = ReadArgument(rest, Decimal::kMaxScale);
    // "decimal(2)" gives scale 2 and "decimal(19)" is refused. So is "decimal(10,2)", since
    // ReadArgument accepts digits only. The test of s has to stay first because *s is read right
    // after it.
    if (!s || *s > Decimal::kMaxScale || (name == "number" && !rest.empty())) return std::nullopt;
    ct.type = Type::Decimal;
    ct.scale = *s;
    return ct;
  }
  // The types below take no argument, so "date(3)" is refused here instead of having its argument
  // ignored.
  if (!rest.empty()) return std::nullopt;
  if (name == "long" || name == "int" || name == "integer" || name == "ulong") {
    ct.type = Type::Long;
  } else if (name == "datetime") {
    ct.type = Type::DateTime;
  } else if (name == "date") {
    ct.type = Type::Date;
  } else if (name == "boolean") {
    ct.type = Type::Boolean;
  } else {
    return std::nullopt;
  }
  return ct;
}

// Only the type is set, so a null still tells its type. That is why the getters test IsNull() as
// well as type_.
Value Value::Null(Type t) {
  Value v;
  v.type_ = t;
  return v;
}

Value Value::FromString(std::string s) { return Value(Type::String, std::move(s)); }

// Splits the mantissa into two 64-bit halves. Going through the unsigned type keeps the two's
// complement bits and makes the shift a plain bit move: -1 becomes low = 2^64 - 1 and high = -1.
// Unpack must mirror any change made here.
Value::PackedDecimal Value::Pack(const Decimal& d) {
  const auto m = static_cast<UInt128>(d.mantissa());
  return PackedDecimal{static_cast<uint64_t>(m), static_cast<int64_t>(static_cast<uint64_t>(m >> 64)), d.scale()};
}

// Joins the halves as unsigned numbers, so the low half cannot spread a sign into the high one;
// the last cast brings the sign back. FromParts throws for a scale outside 0 to kMaxScale, which a
// scale taken from a Decimal by Pack stays within.
Decimal Value::Unpack(const PackedDecimal& p) {
  const UInt128 m = (static_cast<UInt128>(static_cast<uint64_t>(p.high)) << 64) | p.low;
  return Decimal::FromParts(static_cast<Int128>(m), p.scale);
}

Value Value::FromDecimal(Decimal d) { return Value(Type::Decimal, Pack(d)); }

Value Value::FromLong(int64_t n) { return Value(Type::Long, n); }

Value Value::FromDate(Date d) { return Value(Type::Date, d); }

Value Value::FromDateTime(DateTime dt) { return Value(Type::DateTime, dt); }

Value Value::FromBool(bool b) { return Value(Type::Boolean, b); }

// The reference points into this Value, so it must not outlive it or be kept across an assignment
// to it. Nothing is converted: any other type throws, and ToText or CastTo is the way to text.
const std::string& Value::AsString() const {
  if (IsNull() || type_ != Type::String) {
    throw std::logic_error(std::string("AsString on a ") + (IsNull() ? "null " : "") + TypeName(type_));
  }
  return std::get<std::string>(data_);
}

// A long is widened to a decimal, which lets arithmetic and comparison mix the two types through
// this one getter.
Decimal Value::AsDecimal() const {
  if (!IsNull() && type_ == Type::Decimal) return Unpack(std::get<PackedDecimal>(data_));
  if (!IsNull() && type_ == Type::Long) return Decimal::FromInt(std::get<int64_t>(data_));
  throw std::logic_error(std::string("AsDecimal on a ") + (IsNull() ? "null " : "") + TypeName(type_));
}

// A decimal is cut toward zero, so 12.7 gives 12. CastTo tests the int64_t range before it
// converts; this getter does not.
int64_t Value::AsLong() const {
  if (!IsNull() && type_ == Type::Long) return std::get<int64_t>(data_);
  if (!IsNull() && type_ == Type::Decimal) return Unpack(std::get<PackedDecimal>(data_)).ToInt64();
  throw std::logic_error(std::string("AsLong on a ") + (IsNull() ? "null " : "") + TypeName(type_));
}

// A datetime loses its time of day here.
Date Value::AsDate() const {
  if (!IsNull() && type_ == Type::Date) return std::get<Date>(data_);
  if (!IsNull() && type_ == Type::DateTime) return std::get<DateTime>(data_).date;
  throw std::logic_error(std::string("AsDate on a ") + (IsNull() ? "null " : "") + TypeName(type_));
}

DateTime Value::AsDateTime() const {
  if (!IsNull() && type_ == Type::DateTime) return std::get<DateTime>(data_);
  if (!IsNull() && type_ == Type::Date) return DateTime::FromDate(std::get<Date>(data_));
  throw std::logic_error(std::string("AsDateTime on a ") + (IsNull() ? "null " : "") + TypeName(type_));
}

bool Value::AsBool() const {
  if (!IsNull() && type_ == Type::Boolean) return std::get<bool>(data_);
  throw std::logic_error(std::string("AsBool on a ") + (IsNull() ? "null " : "") + TypeName(type_));
}

// The order of the first tests matters: a null changes only its type, so it never becomes the text
// "", and an equal type is copied. Past the text case, t is neither String nor the value's own
// type.
Value Value::CastTo(Type t) const {
  if (IsNull()) return Null(t);
  if (t == type_) return *this;
  if (t == Type::String) return FromString(ToText());
  try {
    switch (type_) {
      case Type::String: {
        const std::string& s = std::get<std::string>(data_);
        switch (t) {
          case Type::Decimal: {
            auto d = Decimal::TryParse(s);
            return d ? FromDecimal(*d) : Null(t);
          }
          case Type::Long: {
            // long("12.7") is 12: the text is read as a number and cut toward zero.
            auto d = Decimal::TryParse(s);
            // The limits are compared as decimals, before ToInt64 cuts the fraction.
            // 9223372036854775807.5 is therefore already above the maximum and gives a null.
            if (!d || d->Compare(Decimal::FromInt(std::numeric_limits<int64_t>::max())) > 0 ||
                d->Compare(Decimal::FromInt(std::numeric_limits<int64_t>::min())) < 0) {
              return Null(t);
            }
            return FromLong(d->ToInt64());
          }
          case Type::Date: {
            auto d = ParseDate(s);
            return d ? FromDate(*d) : Null(t);
          }
          case Type::DateTime: {
            auto dt = ParseDateTime(s);
            return dt ? FromDateTime(*dt) : Null(t);
          }
          case Type::Boolean: {
            // Only these four words count, in any case and with blanks around them. "2" or "yes"
            // gives a null, although the number 2 casts to true below.
            const std::string l = Lower(Trimmed(s));
            if (l == "true" || l == "1") return FromBool(true);
            if (l == "false" || l == "0") return FromBool(false);
            return Null(t);
          }
          case Type::String: break;
        }
        break;
      }
      case Type::Decimal:
      case Type::Long:
        if (t == Type::Decimal) return FromDecimal(AsDecimal());
        if (t == Type::Long) {
          const Decimal d = AsDecimal();
          if (d.Compare(Decimal::FromInt(std::numeric_limits<int64_t>::max())) > 0 ||
              d.Compare(Decimal::FromInt(std::numeric_limits<int64_t>::min())) < 0) {
            return Null(t);
          }
          return FromLong(d.ToInt64());
        }
        if (t == Type::Boolean) return FromBool(!AsDecimal().IsZero());
        // A number has no reading as a date, so it leaves the switch for the null at the end.
        break;
      case Type::Date:
      case Type::DateTime:
        if (t == Type::Date) return FromDate(AsDate());
        if (t == Type::DateTime) return FromDateTime(AsDateTime());
        break;
      case Type::Boolean:
        if (t == Type::Long) return FromLong(AsBool() ? 1 : 0);
        if (t == Type::Decimal) return FromDecimal(Decimal::FromInt(AsBool() ? 1 : 0));
        break;
    }
  } catch (const std::exception&) {
    // Only a decimal beyond 10^38 can get here; it has no value in the target type.
  }
  // Shared end for pairs of types without a conversion, such as date to long, and for conversions
  // that threw.
  return Null(t);
}

// A null and an empty string both give "", so a caller that must tell them apart has to ask
// IsNull().
std::string Value::ToText() const {
  if (IsNull()) return "";
  switch (type_) {
    case Type::String: return std::get<std::string>(data_);
    // Trailing zero places are dropped: 1.5000 shows as "1.5".
    case Type::Decimal: return Unpack(std::get<PackedDecimal>(data_)).Normalized().ToString();
    case Type::Long: return std::to_string(std::get<int64_t>(data_));
    case Type::Date: return std::get<Date>(data_).ToString();
    case Type::DateTime: return std::get<DateTime>(data_).ToString();
    case Type::Boolean: return std::get<bool>(data_) ? "true" : "false";
  }
  return "";
}

// Two nulls are the same whatever their types, where Compare in ops.cpp answers nullopt for them.
// Numbers are matched by value across types, so long 1 equals decimal 1.00, and a date can equal a
// datetime.
bool Value::SameAs(const Value& o) const {
  if (IsNull() || o.IsNull()) return IsNull() && o.IsNull();
  const auto numeric = [](Type t) { return t == Type::Decimal || t == Type::Long; };
  const auto temporal = [](Type t) { return t == Type::Date || t == Type::DateTime; };
  if (numeric(type_) && numeric(o.type_)) return AsDecimal().Compare(o.AsDecimal()) == 0;
  if (temporal(type_) && temporal(o.type_)) return AsDateTime() == o.AsDateTime();
  if (type_ != o.type_) return false;
  // Every character counts here, so "a" and "a " differ, while CompareText ignores the trailing
  // space.
  if (type_ == Type::String) return AsString() == o.AsString();
  // Only two booleans are left at this point; a new Type would need its own branch above, or
  // AsBool would throw.
  return AsBool() == o.AsBool();
}

}  // namespace rt

// Rows of values are the bulk of a program's memory (see PackedDecimal).
static_assert(sizeof(rt::Value) <= 48, "a value should stay within 48 bytes");
