// platform/ui/convert.hpp: the runtime's conversion functions as the scripts call them:
// string() of a value with no format or with one, number and date texts, trimming, IsNull.
//
// Thin names over platform/value (Value::ToText, FormatValue, Decimal::TryParse, TrimBoth), so
// a script reads as the module wrote it and no conversion rule is written twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/value.hpp"

namespace rt::ui {

// string(x) with no format: decimals without trailing zero places, "" for a null.
std::string String(const rt::Value& value);
std::string String(const rt::Decimal& value);
std::string String(int64_t value);
// string(x, format): the number and date formats of platform/value/format.hpp.
std::string String(const rt::Value& value, std::string_view format);

// dec(text): the number in a text ("1,234.5" too); nullopt for an empty text or no number.
std::optional<rt::Decimal> Dec(std::string_view text);
// The number in a text, or 0 when it holds none (how the module reads a typed amount).
rt::Decimal DecOrZero(std::string_view text);
// date and datetime texts ("yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]"); nullopt when not one.
std::optional<rt::DateTime> DateTimeOf(std::string_view text);

std::string Trim(std::string_view text);  // blanks off both ends
bool IsNull(const rt::Value& value);

}  // namespace rt::ui
