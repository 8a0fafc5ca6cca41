// outbound/common/filter_text.hpp: building filter texts for drop-down children and lists.
//
// A value goes into a text only as a literal between single quotes, each quote inside doubled,
// so a value is compared and never changes the condition around it. The runtime's null rule
// holds: a comparison with a null value is a null text, and joining a null makes the whole
// text null (f_filter_dwc then offers every row again).
#pragma once

#include <initializer_list>
#include <string>

#include "platform/value/value.hpp"

namespace outbound::filter {

// 'value' with quotes doubled; null for a null value.
rt::Value Literal(const rt::Value& value);

// column = 'value'
rt::Value Equals(const std::string& column, const rt::Value& value);
// column like '%value%' (the column holds the value anywhere; "C1" also admits "C10")
rt::Value Contains(const std::string& column, const rt::Value& value);
// column like '%' (every row whose column holds a value)
rt::Value HasAnyValue(const std::string& column);
// b_stock_sum.materiel_code = c_materiel.materiel_code: a stock row of a known material.
rt::Value StockClause();

// The parts joined with " and "; null when any part is null.
rt::Value And(std::initializer_list<rt::Value> parts);

}  // namespace outbound::filter
