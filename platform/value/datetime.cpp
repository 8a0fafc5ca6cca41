// platform/value/datetime.cpp: day and second numbers, text forms and parsing of dates.
//
// Day numbers use the civil-from-days algorithm on the proleptic Gregorian calendar (era of 400
// years, March-based year), so no table of month lengths or leap exceptions is needed beyond
// IsValid. Years run from 1 to 9999, the range the four-digit text form can hold.
#include "platform/value/datetime.hpp"

#include <cstdio>

namespace rt {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Valid only for m from 1 to 12, since m - 1 indexes the table unchecked; IsValid tests the month
// first for that reason.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// C++ division truncates toward zero, so a remainder with differing signs takes one off:
// FloorDiv(-1, 86400) is -1, not 0. Days and seconds before 1970 depend on this.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads up to max_digits digits into out; false when fewer than min_digits were there.
bool ReadNumber(std::string_view s, std::size_t& i, int min_digits, int max_digits, int& out) {
  // The callers ask for at most nine digits, so v fits an int. On failure i and out have still
  // moved.
  int n = 0, v = 0;
  while (i < s.size() && n < max_digits && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  out = v;
  return n >= min_digits;
}

}  // namespace

bool Date::IsValid(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

int64_t Date::DayNumber() const {
  // January and February count as the end of the previous year, which puts a leap day last, where
  // it shifts no other month.
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;  // March = 0
  // (153 * mp + 2) / 5 is the number of days before the month, counted from March: 0 for March, 31
  // for April, 61 for May.
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 moves day 0 to 1970-01-01: that date gives era 4 and doe
  // 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

Date Date::FromDayNumber(int64_t n) {
  n += 719468;
  const int64_t era = FloorDiv(n, 146097);
  const int64_t doe = n - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would be 400, a year too many.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return Date{y, m, d};
}

namespace {
// The day numbers of 0001-01-01 and 9999-12-31: what the four-digit text form can hold.
constexpr int64_t kFirstDay = -719162, kLastDay = 2932896;
}  // namespace

std::optional<Date> Date::AddDays(int64_t n) const {
  int64_t day = 0;
  // The sum is checked for overflow before its range, so a huge n answers nullopt instead of
  // wrapping to a plausible day.
  if (__builtin_add_overflow(DayNumber(), n, &day) || day < kFirstDay || day > kLastDay) {
    return std::nullopt;
  }
  return FromDayNumber(day);
}

int64_t Date::DaysBetween(const Date& a, const Date& b) { return b.DayNumber() - a.DayNumber(); }

std::string Date::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

int64_t DateTime::SecondNumber() const {
  return date.DayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSecondNumber(int64_t n) {
  // Flooring keeps rest within 0 to 86399: n = -1 gives day -1 and rest 86399, which is 1969-12-31
  // 23:59:59.
  const int64_t days = FloorDiv(n, 86400);
  const int64_t rest = n - days * 86400;
  return DateTime{Date::FromDayNumber(days), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

std::optional<DateTime> DateTime::AddSeconds(int64_t n) const {
  int64_t second = 0;
  if (__builtin_add_overflow(SecondNumber(), n, &second) || FloorDiv(second, 86400) < kFirstDay ||
      FloorDiv(second, 86400) > kLastDay) {
    return std::nullopt;
  }
  return FromSecondNumber(second);
}

std::string DateTime::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", date.ToString().c_str(), hour, minute,
                second);
  return buf;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  const std::string_view s = text.substr(b, e - b);

  std::size_t i = 0;
  DateTime dt;
  if (!ReadNumber(s, i, 4, 4, dt.date.year)) return std::nullopt;
  if (i >= s.size() || (s[i] != '-' && s[i] != '/')) return std::nullopt;
  // The second separator must repeat the first, so "2024-01/02" is rejected.
  const char sep = s[i++];
  if (!ReadNumber(s, i, 1, 2, dt.date.month)) return std::nullopt;
  if (i >= s.size() || s[i] != sep) return std::nullopt;
  ++i;
  if (!ReadNumber(s, i, 1, 2, dt.date.day)) return std::nullopt;
  if (!Date::IsValid(dt.date.year, dt.date.month, dt.date.day)) return std::nullopt;
  // A date alone leaves the time at its default, midnight.
  if (i == s.size()) return dt;

  if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
  while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
  if (!ReadNumber(s, i, 1, 2, dt.hour)) return std::nullopt;
  if (i >= s.size() || s[i] != ':') return std::nullopt;
  ++i;
  if (!ReadNumber(s, i, 2, 2, dt.minute)) return std::nullopt;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadNumber(s, i, 2, 2, dt.second)) return std::nullopt;
    // Fractions of a second ("10:00:00.000") are accepted and dropped: the runtime keeps seconds.
    if (i < s.size() && s[i] == '.') {
      ++i;
      int frac = 0;
      // A tenth fraction digit stays unread and fails the end-of-text check below.
      if (!ReadNumber(s, i, 1, 9, frac)) return std::nullopt;
    }
  }
  if (i != s.size()) return std::nullopt;
  if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return std::nullopt;
  return dt;
}

std::optional<Date> ParseDate(std::string_view text) {
  // The time part is dropped but must still be valid: "2024-01-02 25:00" gives nullopt.
  auto dt = ParseDateTime(text);
  if (!dt) return std::nullopt;
  return dt->date;
}

}  // namespace rt
