// platform/value/datetime.hpp: calendar dates and date-times, second precision, no time zones.
//
// The runtime keeps local wall-clock time only. Days are counted on the proleptic Gregorian
// calendar so date arithmetic (relativedate, days between) is exact integer arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct Date {
  int year = 1900, month = 1, day = 1;

  static bool IsValid(int y, int m, int d);
  int64_t DayNumber() const;            // days since 1970-01-01
  static Date FromDayNumber(int64_t n);
  // relativedate; nullopt when the day falls outside the years 1 to 9999.
  std::optional<Date> AddDays(int64_t n) const;
  static int64_t DaysBetween(const Date& a, const Date& b);  // b - a
  std::string ToString() const;         // "yyyy-mm-dd"
  auto operator<=>(const Date&) const = default;
};

struct DateTime {
  Date date;
  int hour = 0, minute = 0, second = 0;

  static DateTime FromDate(const Date& d) { return DateTime{d, 0, 0, 0}; }
  int64_t SecondNumber() const;         // seconds since 1970-01-01 00:00:00
  static DateTime FromSecondNumber(int64_t n);
  std::optional<DateTime> AddSeconds(int64_t n) const;  // nullopt outside the years 1 to 9999
  std::string ToString() const;         // "yyyy-mm-dd hh:mm:ss", the database's storage form
  auto operator<=>(const DateTime&) const = default;
};

// Accepts "yyyy-mm-dd", "yyyy-mm-dd hh:mm", "yyyy-mm-dd hh:mm:ss" (also with 'T' or '/', one-digit
// month, day or hour, and fractions of a second, which are dropped); nullopt for anything else or
// an impossible date.
std::optional<DateTime> ParseDateTime(std::string_view text);
std::optional<Date> ParseDate(std::string_view text);

}  // namespace rt
