// platform/ui/convert.cpp: the scripts' conversion functions over platform/value.
// No rule of its own: each name forwards to platform/value, so number and date texts are
// formatted and parsed in one place for views, scripts and tests alike.
#include "platform/ui/convert.hpp"

#include "platform/value/format.hpp"

namespace rt::ui {

std::string String(const rt::Value& value) { return value.ToText(); }
std::string String(const rt::Decimal& value) { return rt::Value::FromDecimal(value).ToText(); }
std::string String(int64_t value) { return rt::Value::FromLong(value).ToText(); }
std::string String(const rt::Value& value, std::string_view format) {
  return rt::FormatValue(value, format);
}

std::optional<rt::Decimal> Dec(std::string_view text) {
  return rt::Decimal::TryParse(rt::TrimBoth(text));
}

rt::Decimal DecOrZero(std::string_view text) { return Dec(text).value_or(rt::Decimal()); }

std::optional<rt::DateTime> DateTimeOf(std::string_view text) {
  return rt::ParseDateTime(rt::TrimBoth(text));
}

std::string Trim(std::string_view text) { return rt::TrimBoth(text); }
bool IsNull(const rt::Value& value) { return value.IsNull(); }

}  // namespace rt::ui
