// tests/platform/value/format_test.cpp: number and date display formats, the edit masks' reading
// of typed text, date arithmetic and the fixed clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/value/clock.hpp"
#include "platform/value/format.hpp"

namespace {

using rt::Decimal;
using rt::Type;
using rt::Value;

// Rounding has to come before the separators and the sign are set: 999.99995 gains a digit and
// with it a comma, and -0.00004 becomes zero and drops its minus. A # place shows no filler, while
// a 0 place is padded.
TEST(Format, Numbers) {
  struct Case {
    const char* value;
    const char* format;
    const char* text;
  } cases[] = {
      {"7", "00", "07"},
      {"12", "00", "12"},
      {"5", "0000", "0005"},
      {"10001", "0000", "10001"},  // at least four digits, never cut
      {"1234.5", "###,###.0000", "1,234.5000"},
      {"1234567.12345", "###,###,###.0000", "1,234,567.1235"},
      {"-1234.56785", "###,###.0000", "-1,234.5679"},
      {"0.5", "###,###.0000", "0.5000"},
      {"-0.00004", "###,###.0000", "0.0000"},  // no negative zero
      {"999.99995", "###,###.0000", "1,000.0000"},
      {"12.5000", "[general]", "12.5"},
      {"3.000", "[general]", "3"},
      {"12.5", "", "12.5"},
      {"1.25", "0.#", "1.3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::FormatDecimal(Decimal::Parse(c.value), c.format), c.text) << c.value << " " << c.format;
  }
  EXPECT_EQ(rt::FormatValue(Value::FromLong(3), "0000"), "0003");
  // A null shows as empty text, not as a zero in the format.
  EXPECT_EQ(rt::FormatValue(Value::Null(Type::Decimal), "###,###.0000"), "");
}

TEST(Format, Dates) {
  // Month, day, hour, minute and second are all single digits and all differ, so a missing leading
  // zero or a swapped field shows up. The same "mm" is read by its place: 07 as the month, but 05
  // after "hh:".
  const rt::DateTime dt{rt::Date{2010, 7, 3}, 9, 5, 7};
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd", "2010-07-03"},
      {"yyyy-mm-dd hh:mm", "2010-07-03 09:05"},
      {"yyyy-mm-dd hh:mm:ss", "2010-07-03 09:05:07"},
      {"[shortdate] [time]", "2010-07-03 09:05:07"},
      {"yymmdd", "100703"},
      {"yy", "10"},
      {"mm", "07"},
      {"dd", "03"},
      {"hh:mm", "09:05"},
      {"", "2010-07-03 09:05:07"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::FormatDateTime(dt, c.format), c.text) << c.format;
  EXPECT_EQ(rt::FormatValue(Value::FromDate(rt::Date{2009, 12, 31}), "yymmdd"), "091231");
}

// The mask sets the limits: "###,###.0000" takes six digits before the point and four after.
// Dropping separators blindly would turn "1,5" into 15, so each comma must have exactly three
// digits after it in its group and one to three before the first.
TEST(Mask, Numbers) {
  struct Case {
    const char* text;
    const char* mask;
    const char* value;  // nullptr: refused; "" accepted as null
  } cases[] = {
      {"1,234.5", "###,###.0000", "1234.5"},
      {"1234.5", "###,###.0000", "1234.5"},
      {"999,999.9999", "###,###.0000", "999999.9999"},
      {"1234567.1", "###,###.0000", nullptr},  // seven digits before the point
      {"1.23456", "###,###.0000", nullptr},    // five after
      {"1.50000", "###,###.0000", "1.5"},      // a trailing zero carries no place
      {"000123", "###,###.0000", "123"},
      {"123,456,789.1", "###,###,###.0000", "123456789.1"},
      {"-5", "###,###.0000", "-5"},
      {"  ", "###,###.0000", ""},
      {"12a", "###,###.0000", nullptr},
      {"1.2.3", "###,###.0000", nullptr},
      {".", "###,###.0000", nullptr},
      {"1", "yyyy-mm-dd", nullptr},  // not a number mask
      // A separator only where it groups by thousands: never dropped to read another number.
      {"1,5", "###,###.0000", nullptr},
      {"12,34", "###,###.0000", nullptr},
      {"1,2345", "###,###.0000", nullptr},
      {",5", "###,###.0000", nullptr},
      {"1,,234", "###,###.0000", nullptr},
      {"1234,567", "###,###,###.0000", nullptr},
      {"1.234,5", "###,###.0000", nullptr},
      {"-1,234", "###,###.0000", "-1234"},
      {"12,345,678", "###,###,###.0000", "12345678"},
      {"1,234", "######.0000", nullptr},  // a mask without separators takes none
  };
  // The last argument is the number of places of the column, apart from those the mask allows.
  for (const auto& c : cases) {
    const rt::MaskResult r = rt::ParseWithNumberMask(c.text, c.mask, 4);
    if (c.value == nullptr) {
      EXPECT_FALSE(r.ok) << c.text;
      // A refusal carries no value to compare, so the remaining checks are skipped.
      continue;
    }
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.value.type(), Type::Decimal);
    EXPECT_EQ(r.value.ToText(), c.value) << c.text;
    // Blank text is accepted as a null that still has the type Decimal, as the check above
    // requires; a refusal would have ok false instead.
    EXPECT_EQ(r.value.IsNull(), *c.value == '\0') << c.text;
  }
  // The mask lets the one decimal place through; the column with no places then rounds 2.5 half
  // away from zero to 3.
  EXPECT_EQ(rt::ParseWithNumberMask("2.5", "###,###.0000", 0).value.ToText(), "3") << "rounded to the column";
}

// Under a mask with a time, a date alone is complete and gets midnight, but a time once begun must
// be finished: "2026-03-04 1" is refused. Months and days need both digits, and February 29 passes
// in 2024 but not in 2025.
TEST(Mask, Dates) {
  struct Case {
    const char* text;
    const char* mask;
    bool with_time;
    const char* value;  // nullptr: refused; "" accepted as null
  } cases[] = {
      {"2026-02-28", "yyyy-mm-dd", false, "2026-02-28"},
      {"2024-02-29", "yyyy-mm-dd", false, "2024-02-29"},
      {"2026-02-30", "yyyy-mm-dd", false, nullptr},
      {"2025-02-29", "yyyy-mm-dd", false, nullptr},
      {"2026-1", "yyyy-mm-dd", false, nullptr},
      {"2026-1-5", "yyyy-mm-dd", false, nullptr},
      {"2026-01-05x", "yyyy-mm-dd", false, nullptr},
      {"2026-03-04 13:45", "yyyy-mm-dd hh:mm", true, "2026-03-04 13:45:00"},
      {"2026-03-04 13:45:59", "yyyy-mm-dd hh:mm:ss", true, "2026-03-04 13:45:59"},
      {"2026-03-04", "yyyy-mm-dd hh:mm", true, "2026-03-04 00:00:00"},
      {"2026-03-04 1", "yyyy-mm-dd hh:mm", true, nullptr},
      {"2026-03-04 24:00", "yyyy-mm-dd hh:mm", true, nullptr},
      {"2026-03-04 12:60", "yyyy-mm-dd hh:mm", true, nullptr},
      {"", "yyyy-mm-dd hh:mm", true, ""},
  };
  for (const auto& c : cases) {
    const rt::MaskResult r = rt::ParseWithDateMask(c.text, c.mask, c.with_time);
    if (c.value == nullptr) {
      EXPECT_FALSE(r.ok) << c.text;
      continue;
    }
    ASSERT_TRUE(r.ok) << c.text;
    // The flag decides the type, so even the empty text gives a null DateTime rather than an
    // untyped null.
    EXPECT_EQ(r.value.type(), c.with_time ? Type::DateTime : Type::Date);
    EXPECT_EQ(r.value.ToText(), c.value) << c.text;
  }
}

// A refused date either stops short of its mask (it may still be being typed) or names no day
// whatever follows; only the first kind is incomplete.
TEST(Mask, RefusedDatesTellStoppingShortFromNamingNoDay) {
  // Length alone does not decide. "2026-0" can still grow into a valid month, whereas "2026-1-5"
  // has a dash where a digit belongs, so no further typing can mend it. The edit cycle relies on
  // this difference: a date stopping short is refused without a message to the clerk, the other
  // kind is reported.
  const struct {
    const char* text;
    bool incomplete;
  } cases[] = {
      {"2026", true},          {"2026-", true},          {"2026-0", true},
      {"2026-03-04 1", true},  {"2026-02-30 10:00", false},
      {"2026-13-01 10:00", false}, {"0000-00-00", false}, {"2026-03-04 24:00", false},
      {"2026-1-5", false},     {"2026/03/04 10:00", false}, {"abc", false},
  };
  for (const auto& c : cases) {
    const rt::MaskResult r = rt::ParseWithDateMask(c.text, "yyyy-mm-dd hh:mm", true);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.incomplete, c.incomplete) << c.text;
  }
}

TEST(DateTime, DayNumbersAndParsing) {
  EXPECT_EQ((rt::Date{1970, 1, 1}.DayNumber()), 0);
  // January 1, 2000 is day 10957; 31 days of January and 29 of February lead to 11017, so the
  // count goes wrong if 2000 is not taken as a leap year.
  EXPECT_EQ((rt::Date{2000, 3, 1}.DayNumber()), 11017);
  // The range runs from before year 1 to past year 9999, and the step of 997 days lands on varying
  // months and days. ASSERT stops at the first mismatch instead of reporting thousands.
  for (int64_t n = -800000; n <= 2950000; n += 997) {
    ASSERT_EQ(rt::Date::FromDayNumber(n).DayNumber(), n);
  }
  EXPECT_EQ((rt::Date{2024, 2, 28}.AddDays(2)->ToString()), "2024-03-01");
  // The count runs from the first date to the second and excludes the starting day.
  EXPECT_EQ(rt::Date::DaysBetween(rt::Date{2025, 12, 31}, rt::Date{2026, 1, 31}), 31);
  const rt::DateTime late{rt::Date{2025, 12, 31}, 23, 59, 59};
  // One second carries through every field, from the seconds up to the year.
  EXPECT_EQ(late.AddSeconds(1)->ToString(), "2026-01-01 00:00:00");
  // This reader is looser than the edit mask, which refuses slashes: it also takes a T before the
  // time, fills in missing seconds and accepts a fraction of zeros. It still wants a four-digit
  // year and a two-digit hour, as the refusals below show.
  EXPECT_EQ(rt::ParseDateTime("2026/03/04T05:06")->ToString(), "2026-03-04 05:06:00");
  EXPECT_EQ(rt::ParseDateTime("2026-03-04 05:06:07.000")->ToString(), "2026-03-04 05:06:07");
  EXPECT_FALSE(rt::ParseDateTime("2026-13-01"));
  EXPECT_FALSE(rt::ParseDateTime("2026-03-04 5"));
  EXPECT_FALSE(rt::ParseDateTime("26-03-04"));
}

TEST(Clock, FixedAndSystem) {
  const rt::DateTime fixed{rt::Date{2010, 7, 3}, 23, 59, 58};
  // The fixed time is static state shared by the whole process. The checks that follow use EXPECT,
  // so a failure does not leave the test before UseSystem runs and later tests do not inherit
  // 2010.
  rt::Clock::SetFixed(fixed);
  EXPECT_EQ(rt::Clock::Now(), fixed);
  EXPECT_EQ(rt::Clock::Today(), fixed.date);
  rt::Clock::UseSystem();
  // The real time cannot be compared exactly; a lower bound is enough to tell it from the fixed
  // year 2010.
  EXPECT_GE(rt::Clock::Now().date.year, 2024);
}

}  // namespace
