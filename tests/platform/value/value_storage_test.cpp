// tests/platform/value/value_storage_test.cpp: a decimal kept in a value comes back exactly, in
// both signs, at every scale and across the two halves its mantissa is kept in; a REAL read from
// the database and a decimal bound into a statement convert as their plain-text reference does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "platform/value/value.hpp"

namespace {

using rt::Decimal;
using rt::Value;

TEST(ValueStorage, DecimalsComeBackExactly) {
  const char* cases[] = {
      "0",
      "-1",
      "0.000000000000000001",                      // the smallest step at the largest scale
      "-0.000000000000000001",
      "18446744073709551615",                      // 2^64 - 1: the low half full
      "18446744073709551616",                      // 2^64: the first value of the high half
      "-18446744073709551616",
      "9223372036854775807.5",                     // past a long, with a fraction
      "-12345678901234567890.123456789012345678",  // 38 digits
      "99999999999999999999.999999999999999999",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const Decimal d = Decimal::Parse(text);
    const Value v = Value::FromDecimal(d);
    ASSERT_FALSE(v.IsNull());
    EXPECT_EQ(v.AsDecimal().ToString(), d.ToString());
    EXPECT_EQ(v.AsDecimal().scale(), d.scale());
    EXPECT_TRUE(v.AsDecimal() == d);
    // A copy keeps it too, and a null of the same type stays a null of that type.
    const Value copy = v;
    EXPECT_TRUE(copy.SameAs(v));
  }
  const Value null = Value::Null(rt::Type::Decimal);
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.type(), rt::Type::Decimal);
}

// The reference for FromDouble: the double's 15 significant digits written out as plain decimal
// text, parsed, rounded half-up to the scale.
Decimal ReferenceFromDouble(double v, int scale) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  std::string text(buf);
  const size_t e = text.find('e');
  const int exponent = std::stoi(text.substr(e + 1));
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  int point = 1 + exponent;  // digits before the decimal point
  std::string plain;
  if (point <= 0) {
    plain = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    plain = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    plain = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  return Decimal::Parse((v < 0 ? "-" : "") + plain).RoundToScale(scale);
}

TEST(ValueStorage, RealsAndDecimalsConvertAsTheirTextDoes) {
  std::mt19937_64 random(20260703);
  std::uniform_int_distribution<int> places(0, 6), magnitude(-8, 17);
  for (int i = 0; i < 5000; ++i) {
    // Quantities as clerks type them (a few places), and doubles of any digits and size.
    const int p = places(random);
    double v = static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000);
    for (int k = 0; k < p; ++k) v /= 10;
    if (i % 2) v = std::ldexp(static_cast<double>(random() >> 11), magnitude(random)) * (i % 4 == 1 ? -1 : 1) / 9007199254740992.0;
    for (int scale : {0, 2, 4, 6, 18}) {
      SCOPED_TRACE(std::to_string(v) + " at scale " + std::to_string(scale));
      const Decimal got = Decimal::FromDouble(v, scale);
      const Decimal want = ReferenceFromDouble(v, scale);
      ASSERT_EQ(got.ToString(), want.ToString());
      // Back to a double: the nearest double to the decimal, as reading its text gives.
      const std::string text = got.ToString();
      double back = 0;
      std::from_chars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(got.ToDouble(), back);
    }
  }
}

}  // namespace
