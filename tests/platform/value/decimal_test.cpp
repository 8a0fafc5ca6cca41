// tests/platform/value/decimal_test.cpp: Decimal keeps its places while computing, rounds half
// away from zero when asked, parses what a clerk types, and agrees with scaled-integer arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/value/decimal.hpp"

namespace {

using rt::Decimal;

Decimal D(const char* s) { return Decimal::Parse(s); }

// 1. Places are kept while computing.
TEST(Decimal, OneThirdCarriedThroughASumRoundsToOne) {
  // Divide answers an optional, empty for a zero divisor, hence the dereference. The third is cut
  // at 18 places, so three of them fall one unit short of 1 in the last place; rounding to four
  // places then closes the gap.
  const Decimal third = *Decimal::FromInt(1).Divide(Decimal::FromInt(3));
  EXPECT_EQ(third.scale(), Decimal::kMaxScale);
  const Decimal sum = third + third + third;
  EXPECT_EQ(sum.ToString(), "0.999999999999999999");
  EXPECT_EQ(sum.RoundToScale(4).ToString(), "1.0000");
}

// Each text fixes the number of places as well as the value, so trailing zeros count. In the
// capped product, 9 and 10 places would make 19, one more than is kept: 0.0000000000000000005 is
// rounded up to a single unit in the 18th place.
TEST(Decimal, ScalesOfResults) {
  struct Case {
    const char* name;
    Decimal result;
    const char* text;
  } cases[] = {
      {"sum takes the larger scale", D("1.5") + D("2.25"), "3.75"},
      {"difference crosses zero", D("1.5") - D("2.25"), "-0.75"},
      {"product scale is the sum of scales", D("1.5") * D("2.25"), "3.375"},
      {"product scale capped with half-up", D("0.000000001") * D("0.0000000005"), "0.000000000000000001"},
      {"product of negatives", D("-1.20") * D("-3"), "3.60"},
      {"quotient has kMaxScale places", *D("2").Divide(D("3")), "0.666666666666666667"},
      {"quotient negative rounds away from zero", *D("-2").Divide(D("3")), "-0.666666666666666667"},
      {"quotient of scaled operands", *D("7.50").Divide(D("0.25")), "30.000000000000000000"},
      {"negation", -D("12.5"), "-12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.ToString(), c.text) << c.name;
  // The divisor has three places but is still zero: the test is on the value, not on how it was
  // written.
  EXPECT_FALSE(D("1").Divide(D("0.000")).has_value()) << "division by zero";
}

// 2. Half away from zero, in both signs and where it carries into a new digit.
TEST(Decimal, RoundToScaleHalfAwayFromZero) {
  // With 9.99995 the fifth place is a half, so 99999.5 units of 0.0001 become 100000 and a digit
  // is gained. A negative that rounds to nothing loses its sign, and a smaller scale is widened
  // with zeros, as 1.5 to 1.5000.
  struct Case {
    const char* in;
    int scale;
    const char* out;
  } cases[] = {
      {"2.5", 0, "3"},           {"-2.5", 0, "-3"},
      {"1.00005", 4, "1.0001"},  {"-1.00005", 4, "-1.0001"},
      {"1.00004", 4, "1.0000"},  {"-1.00004", 4, "-1.0000"},
      {"9.99995", 4, "10.0000"}, {"-9.99995", 4, "-10.0000"},
      {"0.00005", 4, "0.0001"},  {"-0.00004", 4, "0.0000"},
      {"1.5", 4, "1.5000"},      {"123.456", 2, "123.46"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(D(c.in).RoundToScale(c.scale).ToString(), c.out) << c.in << " to " << c.scale;
  }
}

// 3. Parsing what is typed.
TEST(Decimal, TryParseAcceptsAndRefuses) {
  // Commas pass between digits before the point; leading, directly before the point or after it
  // they refuse the whole text. Typed places are kept, so "3.1400" stays at four, while a
  // nineteenth place is rounded into the eighteenth: ...6789 ends as ...679.
  struct Case {
    const char* text;
    const char* value;  // nullptr: refused
  } cases[] = {
      {"-12", "-12"},          {"3.14", "3.14"},     {".5", "0.5"},
      {"1,234.5", "1234.5"},   {" 42 ", "42"},       {"+7", "7"},
      {"3.1400", "3.1400"},    {"-0", "0"},          {"12,345,678", "12345678"},
      {"", nullptr},           {"abc", nullptr},     {"1.2.3", nullptr},
      {"-", nullptr},          {".", nullptr},       {"1,234,.5", nullptr},
      {",5", nullptr},         {"1.5,0", nullptr},   {"12a", nullptr},
      {"1e5", nullptr},
      // Either side of the 18 digits read on the short road.
      {"007.50", "7.50"},      {"5.", "5"},          {"-0.00", "0.00"},
      {"-999999999999999999", "-999999999999999999"},
      {"1234567890.12345678", "1234567890.12345678"},
      {"1234567890123456789", "1234567890123456789"},
      {"-0.1234567890123456789", "-0.123456789012345679"},
  };
  for (const auto& c : cases) {
    auto d = Decimal::TryParse(c.text);
    if (c.value == nullptr) {
      EXPECT_FALSE(d.has_value()) << '"' << c.text << '"';
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences the result.
      ASSERT_TRUE(d.has_value()) << '"' << c.text << '"';
      EXPECT_EQ(d->ToString(), c.value) << '"' << c.text << '"';
    }
  }
  // Parse throws on text for which TryParse answers empty, so the helper D suits only literals
  // known to be valid.
  EXPECT_THROW(Decimal::Parse("abc"), std::invalid_argument);
}

TEST(Decimal, CompareAcrossScales) {
  EXPECT_EQ(D("1.50").Compare(D("1.5")), 0);
  EXPECT_LT(D("-2"), D("-1.999"));
  EXPECT_GT(D("0.0001"), D("0"));
  // Bringing 10 to 18 places gives a mantissa of 10^19, past the range of int64, so this
  // comparison needs the wider integer.
  EXPECT_EQ(D("10").Compare(D("9.999999999999999999")), 1);
  EXPECT_EQ(D("1.5000").Normalized().ToString(), "1.5");
  // The fraction is cut toward zero: rounding half away, or taking the floor, would both give -3.
  EXPECT_EQ(D("-2.50").ToInt64(), -2);
}

// 4. REAL storage read back: rounded at the column's scale, decimal intent kept.
TEST(Decimal, FromDoubleRoundsAtScale) {
  // The nearest double lies just under 2.675, so rounding its exact binary value would give 2.67.
  // The expected 2.68 follows the decimal number that was meant.
  EXPECT_EQ(Decimal::FromDouble(2.675, 2).ToString(), "2.68");  // binary 2.67499999...
  EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2, 4).ToString(), "0.3000");
  EXPECT_EQ(Decimal::FromDouble(-1234.5, 4).ToString(), "-1234.5000");
  EXPECT_EQ(Decimal::FromDouble(1e-9, 4).ToString(), "0.0000");
  EXPECT_EQ(Decimal::FromDouble(12345678.1234, 4).ToString(), "12345678.1234");
  EXPECT_EQ(D("1234.5678").ToDouble(), 1234.5678);
}

// 5. Reference: scaled int64 arithmetic on random values must give the same mantissas.
TEST(Decimal, AgreesWithScaledIntegerReference) {
  // The seed is constant, so a failing pair comes up again on the next run.
  std::mt19937_64 rng(20240601);
  // The bounds keep the reference itself from overflowing: a mantissa under 10^7 scaled by at most
  // 10^6 stays under 10^13, and a sum of two such values fits int64 easily.
  std::uniform_int_distribution<int64_t> mant(-9'999'999, 9'999'999);
  std::uniform_int_distribution<int> scale(0, 6);
  int64_t pow10[13] = {1};
  for (int i = 1; i < 13; ++i) pow10[i] = pow10[i - 1] * 10;
  for (int iter = 0; iter < 2000; ++iter) {
    const int64_t ma = mant(rng), mb = mant(rng);
    const int sa = scale(rng), sb = scale(rng);
    const Decimal a = Decimal::FromParts(ma, sa), b = Decimal::FromParts(mb, sb);
    const int s = std::max(sa, sb);
    // Both mantissas are raised to the larger scale before adding. For 1.5 + 2.25, s is 2 and the
    // sum is 15 * 10 + 225 = 375, read as 3.75.
    const int64_t sum = ma * pow10[s - sa] + mb * pow10[s - sb];
    EXPECT_TRUE((a + b).Compare(Decimal::FromParts(sum, s)) == 0 && (a + b).scale() == s);
    EXPECT_EQ((a - b).Compare(Decimal::FromParts(ma * pow10[s - sa] - mb * pow10[s - sb], s)), 0);
    const Decimal prod = a * b;
    // The scales add up to 12 at most, below the cap of 18, so the product must be exact and
    // nothing is rounded here.
    EXPECT_TRUE(prod.mantissa() == static_cast<rt::Int128>(ma) * mb && prod.scale() == sa + sb);
    // The difference of the two comparisons is 1, 0 or -1, so Compare must answer exactly these,
    // not just the right sign.
    EXPECT_EQ(a.Compare(b), (ma * pow10[s - sa] > mb * pow10[s - sb]) - (ma * pow10[s - sa] < mb * pow10[s - sb]));
    // Rounding to 2 places: the reference rounds the magnitude half-up by integer division.
    if (sa > 2) {
      const int64_t p = pow10[sa - 2];
      // The magnitude is rounded and the sign put back afterwards, because % on a negative number
      // gives a negative remainder and the half test would fail. For -12.345, p is 10, 12345 gives
      // 1234 plus 1 for the remainder 5, and the result is -1235.
      const int64_t mag = ma < 0 ? -ma : ma;
      const int64_t r = (mag / p) + ((mag % p) * 2 >= p ? 1 : 0);
      EXPECT_EQ(a.RoundToScale(2).mantissa(), ma < 0 ? -r : r) << a.ToString();
    }
  }
}

}  // namespace
