// platform/value/format.hpp: text conversions of numbers and dates as the views and scripts use them.
//
// Number formats: "00", "0000" (zero padded integers), "###,###.0000", "###,###,###.0000"
// (thousands separators, fixed places), "[general]" (shortest exact form). Date masks
// "yyyy-mm-dd", "yyyy-mm-dd hh:mm", "yyyy-mm-dd hh:mm:ss"; display format "[shortdate] [time]"
// ("yyyy-mm-dd hh:mm:ss"). A null formats as "".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value/value.hpp"

namespace rt {

std::string FormatDecimal(const Decimal& d, std::string_view format);
std::string FormatDateTime(const DateTime& dt, std::string_view format);
// Dispatches on the value's type; an empty format gives Value::ToText().
std::string FormatValue(const Value& v, std::string_view format);

// Number edit masks: "###,###.0000" takes at most six digits before the point and four after
// (thousands separators may be typed or not, but only where they group by thousands); the
// decimal is rounded to `scale`. Date masks take exactly the mask's digits ("2026-1" and
// "2026-02-30" are refused); a date alone in a date-time mask is that date at midnight. `ok` false: refused, value null. An empty (blank) text is
// accepted as a null of the field's type.
struct MaskResult {
  bool ok = false;
  Value value;  // null when the text was empty
  // Refused dates only: the text stops short of the mask ("2026-03", "2026-03-04 1"), so it may
  // still be being typed. A complete text naming no date ("2026-02-30", month 13) is not.
  bool incomplete = false;
};
MaskResult ParseWithNumberMask(std::string_view text, std::string_view mask, int scale);
MaskResult ParseWithDateMask(std::string_view text, std::string_view mask, bool with_time);

std::string TrimBoth(std::string_view s);
std::string TrimRight(std::string_view s);

}  // namespace rt
