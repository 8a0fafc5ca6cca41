// tests/platform/value/value_ops_test.cpp: nulls keep their type, conversions never throw, and
// the operators follow the null rules (joined or computed with null is null, compared is unknown).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/value/ops.hpp"
#include "platform/value/value.hpp"

namespace {

using rt::Decimal;
using rt::Type;
using rt::Value;

// Values in the tables below come through these shorthands. N parses text rather than taking a
// double, so a decimal is exact as written, "-0.250" included.
Value S(const char* s) { return Value::FromString(s); }
Value N(const char* s) { return Value::FromDecimal(Decimal::Parse(s)); }
Value L(int64_t v) { return Value::FromLong(v); }
// The time parts default to midnight, which the Compare table relies on when it expects a plain
// date to equal a datetime.
Value Dt(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
  return Value::FromDateTime(rt::DateTime{rt::Date{y, m, d}, hh, mi, ss});
}

// A null carries its type through a cast: a null Decimal cast to Long is a null Long. Its text is
// "", so text alone can't tell null from an empty string, and reading it with AsDecimal throws, so
// IsNull has to come first.
TEST(Value, NullKeepsItsTypeAndText) {
  const Value n = Value::Null(Type::Decimal);
  EXPECT_TRUE(n.IsNull());
  EXPECT_EQ(n.type(), Type::Decimal);
  EXPECT_EQ(n.ToText(), "");
  EXPECT_EQ(n.CastTo(Type::Long).type(), Type::Long);
  EXPECT_TRUE(n.CastTo(Type::Long).IsNull());
  EXPECT_THROW(n.AsDecimal(), std::logic_error);
}

// Decimals lose trailing zero places, and the point too when nothing is left after it ("3.000"
// gives "3"). Text keeps its trailing blanks, since they are data.
TEST(Value, ToText) {
  struct Case {
    Value v;
    const char* text;
  } cases[] = {
      {N("12.5000"), "12.5"},
      {N("3.000"), "3"},
      {N("-0.250"), "-0.25"},
      {L(-7), "-7"},
      {Dt(2026, 3, 4, 5, 6, 7), "2026-03-04 05:06:07"},
      {Value::FromDate(rt::Date{2010, 7, 3}), "2010-07-03"},
      {Value::FromBool(true), "true"},
      {S("A  "), "A  "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToText(), c.text);
}

// A cast without an answer gives a null of the target type. For example, 99999999999999999999 is
// above the long maximum of 9223372036854775807, so it becomes null instead of wrapping, while "
// 1,234.50 " loses its blanks and grouping comma and gives 1234.5.
TEST(Value, CastToNeverThrows) {
  struct Case {
    const char* name;
    Value in;
    Type to;
    const char* text;  // nullptr: a null of `to`
  } cases[] = {
      {"text to decimal", S(" 1,234.50 "), Type::Decimal, "1234.5"},
      {"junk to decimal", S("abc"), Type::Decimal, nullptr},
      {"counter text to long", S("0005"), Type::Long, "5"},
      {"decimal text to long cuts", S("12.7"), Type::Long, "12"},
      {"too large for long", S("99999999999999999999"), Type::Long, nullptr},
      {"text to datetime", S("2026-02-28 13:05:09"), Type::DateTime, "2026-02-28 13:05:09"},
      {"impossible date", S("2026-02-30"), Type::Date, nullptr},
      {"text to date drops time", S("2026-02-28 13:05"), Type::Date, "2026-02-28"},
      {"datetime to date", Dt(2026, 1, 2, 3, 4, 5), Type::Date, "2026-01-02"},
      {"decimal to long truncates", N("-3.9"), Type::Long, "-3"},
      {"decimal to text", N("4.50"), Type::String, "4.5"},
      {"long to decimal", L(42), Type::Decimal, "42"},
      {"date to decimal has no value", Dt(2026, 1, 2), Type::Decimal, nullptr},
      {"text to boolean", S("true"), Type::Boolean, "true"},
  };
  for (const auto& c : cases) {
    // Declared outside the macro, which wraps its statement in a block of its own, so the checks
    // below can still see the result.
    Value out;
    ASSERT_NO_THROW(out = c.in.CastTo(c.to)) << c.name;
    EXPECT_EQ(out.type(), c.to) << c.name;
    // Null needs a branch of its own because its text is "", which would also match an empty
    // string.
    if (c.text == nullptr) {
      EXPECT_TRUE(out.IsNull()) << c.name;
    } else {
      EXPECT_EQ(out.ToText(), c.text) << c.name;
    }
  }
}

// The number in parentheses goes to a different field by type: char(20) sets length to 20,
// decimal(4) sets scale to 4. A length that isn't a number or an unknown type name gives an empty
// result, not a default type.
TEST(Value, ColumnTypeParse) {
  auto c = rt::ColumnType::Parse("char(20)");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->type, Type::String);
  EXPECT_EQ(c->length, 20);
  c = rt::ColumnType::Parse("decimal(4)");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->type, Type::Decimal);
  EXPECT_EQ(c->scale, 4);
  EXPECT_EQ(rt::ColumnType::Parse("long")->type, Type::Long);
  EXPECT_EQ(rt::ColumnType::Parse("datetime")->type, Type::DateTime);
  EXPECT_EQ(rt::ColumnType::Parse("number")->type, Type::Decimal);
  EXPECT_FALSE(rt::ColumnType::Parse("char(x)"));
  EXPECT_FALSE(rt::ColumnType::Parse("blob"));
}

// The null rules, one row per rule and operator.
TEST(Ops, NullPropagation) {
  const Value null_dec = Value::Null(Type::Decimal);
  const Value null_str = Value::Null(Type::String);
  struct Case {
    const char* name;
    Value result;
    Type type;
  } cases[] = {
      {"join text with null", rt::Concat(S("OS"), null_str), Type::String},
      {"join null with text", rt::Concat(null_str, S("OS")), Type::String},
      {"add strings with null", rt::Add(S("a"), null_str), Type::String},
      {"add null decimal", rt::Add(N("1.5"), null_dec), Type::Decimal},
      {"add long and null long", rt::Add(L(1), Value::Null(Type::Long)), Type::Long},
      {"subtract null", rt::Subtract(null_dec, N("2")), Type::Decimal},
      {"multiply null", rt::Multiply(L(3), null_dec), Type::Decimal},
      {"divide null", rt::Divide(null_dec, N("2")), Type::Decimal},
      {"divide by zero", rt::Divide(N("2"), N("0")), Type::Decimal},
      {"negate null", rt::Negate(null_dec), Type::Decimal},
      {"add date to text", rt::Add(Dt(2026, 1, 1), S("x")), Type::DateTime},
  };
  // The type is checked as well as the null, because a null result still takes part in later
  // typing: a long plus a null long stays Long, but a long times a null decimal is Decimal.
  // Division by zero follows the same path and gives a null Decimal.
  for (const auto& c : cases) {
    EXPECT_TRUE(c.result.IsNull()) << c.name;
    EXPECT_EQ(c.result.type(), c.type) << c.name;
  }
  // Compare answers an optional, so "unknown" is distinct from equal (0). Holds then turns an
  // unknown condition, a null Boolean, into false.
  EXPECT_FALSE(rt::Compare(null_dec, N("1")).has_value());
  EXPECT_FALSE(rt::Compare(null_str, null_str).has_value()) << "null = null does not hold";
  EXPECT_FALSE(rt::Holds(Value::Null(Type::Boolean)));
}

// Add joins two strings but sums numbers. Two longs stay Long, and a decimal on either side makes
// the result Decimal. Dividing longs keeps the fraction, so 1 / 4 is 0.25, not 0.
TEST(Ops, Arithmetic) {
  EXPECT_EQ(rt::Add(S("OS"), S("1007")).AsString(), "OS1007");
  EXPECT_EQ(rt::Concat(S("n="), L(5)).AsString(), "n=5");
  const Value sum = rt::Add(L(2), N("0.25"));
  EXPECT_EQ(sum.type(), Type::Decimal);
  EXPECT_EQ(sum.ToText(), "2.25");
  EXPECT_EQ(rt::Add(L(2), L(3)).type(), Type::Long);
  // INT64_MAX is 9223372036854775807, and twice that doesn't fit a long. The product is checked as
  // text because AsLong could not hold it.
  EXPECT_EQ(rt::Multiply(L(INT64_MAX), L(2)).ToText(), "18446744073709551614") << "overflow widens";
  EXPECT_EQ(rt::Divide(L(1), L(4)).ToText(), "0.25");
  EXPECT_EQ(rt::Subtract(N("1.5"), L(2)).ToText(), "-0.5");
  EXPECT_EQ(rt::Negate(N("1.5")).ToText(), "-1.5");
}

// Results are matched exactly as -1, 0 or 1, with nullopt for types that have no common order. "
// A" comes before "A" because a blank sorts below a letter, while blanks at the end don't count.
TEST(Ops, Compare) {
  struct Case {
    const char* name;
    Value a, b;
    std::optional<int> want;
  } cases[] = {
      {"trailing blanks ignored", S("A  "), S("A"), 0},
      {"leading blanks count", S(" A"), S("A"), -1},
      {"text order", S("OS1007030005"), S("OS1007030001"), 1},
      {"long vs decimal", L(2), N("2.000"), 0},
      {"long below decimal", L(1), N("1.0001"), -1},
      {"date vs datetime", Value::FromDate(rt::Date{2026, 1, 2}), Dt(2026, 1, 2, 0, 0, 1), -1},
      {"date equals midnight", Value::FromDate(rt::Date{2026, 1, 2}), Dt(2026, 1, 2), 0},
      {"text vs number", S("1"), L(1), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Compare(c.a, c.b), c.want) << c.name;
  // Sorting needs an answer for every pair here, so unlike Compare, SortCompare puts null below
  // -100 and treats two nulls as equal.
  EXPECT_LT(rt::SortCompare(Value::Null(Type::Long), L(-100)), 0) << "null sorts first";
  EXPECT_EQ(rt::SortCompare(Value::Null(Type::Long), Value::Null(Type::Long)), 0);
  EXPECT_TRUE(rt::Holds(Value::FromBool(true)));
  EXPECT_TRUE(rt::Holds(L(2)));
  EXPECT_FALSE(rt::Holds(N("0.000")));
  // Text never counts as a condition here, even "true", although CastTo would turn that same text
  // into a Boolean.
  EXPECT_FALSE(rt::Holds(S("true")));
}

// SameAs differs from Compare both ways: two nulls are the same whatever their types, yet "A " and
// "A" are not. Numbers still match by value across scale and type, and null stays distinct from
// "".
TEST(Value, SameAs) {
  EXPECT_TRUE(N("1.50").SameAs(N("1.5")));
  EXPECT_TRUE(L(2).SameAs(N("2")));
  EXPECT_TRUE(Value::Null(Type::String).SameAs(Value::Null(Type::Decimal)));
  EXPECT_FALSE(Value::Null(Type::String).SameAs(S("")));
  EXPECT_FALSE(S("A ").SameAs(S("A"))) << "change detection sees a typed blank";
}

}  // namespace
