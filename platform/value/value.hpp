// platform/value/value.hpp: the runtime's null-aware value.
//
// A Value is null or one of string, decimal, long, date, datetime, boolean, and a null still knows
// its type (Value::Null(Type::Decimal)), so a null column sorts, prints and stores as its type.
// Values are built by named factories only; there is no implicit construction from double.
// The null rules of the runtime (joining with null is null, arithmetic with null is null, a
// comparison with null does not hold) live in ops.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/value/datetime.hpp"
#include "platform/value/decimal.hpp"

namespace rt {

enum class Type { String, Decimal, Long, Date, DateTime, Boolean };

const char* TypeName(Type t);

// A column's declared type: char(n) has `length`, decimal(s) has `scale`.
struct ColumnType {
  Type type = Type::String;
  int length = 0;  // char(n): n; 0 = unlimited
  int scale = 0;   // decimal(s): s
  // Parses "char(20)", "decimal(4)", "long", "datetime", "date", "number", "boolean".
  static std::optional<ColumnType> Parse(const std::string& text);
};

class Value {
 public:
  Value() = default;  // null string
  static Value Null(Type t);
  static Value FromString(std::string s);
  static Value FromDecimal(Decimal d);
  static Value FromLong(int64_t v);
  static Value FromDate(Date d);
  static Value FromDateTime(DateTime dt);
  static Value FromBool(bool b);

  Type type() const { return type_; }
  bool IsNull() const { return data_.index() == 0; }

  // Typed getters. Precondition: not null and of a compatible type (Long and Decimal convert to
  // each other; Date and DateTime likewise); otherwise std::logic_error, a bug in the caller.
  const std::string& AsString() const;
  Decimal AsDecimal() const;
  int64_t AsLong() const;
  Date AsDate() const;
  DateTime AsDateTime() const;
  bool AsBool() const;

  // Converts to another type the way the runtime's conversion functions do; a text that does not
  // convert gives a null of the target type. Never throws.
  Value CastTo(Type t) const;

  // The runtime's string() of the value with no format: decimals without trailing zero places,
  // datetimes "yyyy-mm-dd hh:mm:ss", dates "yyyy-mm-dd", booleans "true"/"false". Null gives "".
  std::string ToText() const;

  // Exact equality of type-compatible values, nulls equal to nulls; for tests and change detection,
  // not the runtime's '=' (see ops.hpp).
  bool SameAs(const Value& o) const;

 private:
  // A decimal as a value keeps it: the 128-bit mantissa in two halves, so that a value is aligned
  // to 8 bytes rather than 16 and takes 48 bytes rather than 80 (a list holds millions of them).
  struct PackedDecimal {
    uint64_t low;
    int64_t high;
    int scale;
  };
  static PackedDecimal Pack(const Decimal& d);
  static Decimal Unpack(const PackedDecimal& p);
  // std::monostate is the null, whatever the type.
  using Data = std::variant<std::monostate, std::string, PackedDecimal, int64_t, Date, DateTime, bool>;
  Value(Type t, Data d) : type_(t), data_(std::move(d)) {}  // the factories' one constructor
  Type type_ = Type::String;
  Data data_;
};

}  // namespace rt
