// outbound/common/bill_id.cpp: the day prefix, the counter format and the next id of a day.
//
// The day's ids are found with LIKE prefix || '%' (the prefix bound, never spliced), within the
// range of ids from the prefix to the next one, so the key's index finds them and a year of
// bills is not read for each new one; the counter
// is everything after the eighth character, cast to an integer, so gaps stay gaps and a counter
// past 9999 still counts on.
#include "outbound/common/bill_id.hpp"

#include <cstdio>

#include "platform/db/transaction.hpp"
#include "platform/value/value.hpp"

namespace outbound {

std::string OutstockDayPrefix(const rt::Date& day) {
  // The year is cut as text: 2009 gives "09".
  std::string year = std::to_string(day.year);
  if (year.size() > 2) year = year.substr(year.size() - 2);
  char month_day[8];
  std::snprintf(month_day, sizeof month_day, "%02d%02d", day.month % 100, day.day % 100);
  return "OS" + year + month_day;
}

std::string FormatOutstockId(const std::string& prefix, int64_t counter) {
  char text[24];
  std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(counter));
  return prefix + text;
}

std::optional<std::string> NextOutstockId(rt::Transaction& trans, const rt::Date& day) {
  const std::string prefix = OutstockDayPrefix(day);
  // Every id that begins with the prefix sorts from the prefix to the prefix with its last
  // character one higher.
  std::string after = prefix;
  after.back() = static_cast<char>(after.back() + 1);
  const rt::Value from = rt::Value::FromString(prefix), to = rt::Value::FromString(after);
  rt::Value highest = rt::Value::Null(rt::Type::Long);
  int rc = trans.SelectInto(
      "SELECT MAX(CAST(substr(billid, 9) AS INTEGER)) FROM ("
      "SELECT billid FROM b_outstock WHERE billid >= ? AND billid < ? AND billid LIKE ? || '%' "
      "UNION ALL "
      "SELECT billid FROM b_outstock_container WHERE billid >= ? AND billid < ? AND billid LIKE ? || '%') AS ids",
      {from, to, from, from, to, from}, {&highest});
  if (rc == -1) return std::nullopt;
  int64_t counter = highest.IsNull() ? 1 : highest.AsLong() + 1;
  return FormatOutstockId(prefix, counter);
}

}  // namespace outbound
