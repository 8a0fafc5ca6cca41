// outbound/common/filter_text.cpp: literals and comparisons of filter texts, null-aware.
#include "outbound/common/filter_text.hpp"

namespace outbound::filter {

// Doubling keeps a quote inside the value from ending the literal: O'Neil becomes 'O''Neil'.
rt::Value Literal(const rt::Value& value) {
  if (value.IsNull()) return rt::Value::Null(rt::Type::String);
  std::string text = "'";
  for (char c : value.ToText()) {
    if (c == '\'') text += '\'';
    text += c;
  }
  text += '\'';
  return rt::Value::FromString(text);
}

namespace {

// Only the literal has been quoted, by Literal; `column` and `op` go into the text as they stand
// and must come from code, not from entered values.
rt::Value Compare(const std::string& column, const std::string& op, const rt::Value& literal) {
  if (literal.IsNull()) return rt::Value::Null(rt::Type::String);
  return rt::Value::FromString(column + " " + op + " " + literal.AsString());
}

}  // namespace

rt::Value Equals(const std::string& column, const rt::Value& value) {
  return Compare(column, "=", Literal(value));
}

rt::Value Contains(const std::string& column, const rt::Value& value) {
  // Tested before the percent signs are added, because the joined text is never null and Literal
  // could no longer pass the null on.
  if (value.IsNull()) return rt::Value::Null(rt::Type::String);
  return Compare(column, "like", Literal(rt::Value::FromString("%" + value.ToText() + "%")));
}

rt::Value HasAnyValue(const std::string& column) {
  return Compare(column, "like", Literal(rt::Value::FromString("%")));
}

rt::Value StockClause() {
  return rt::Value::FromString("b_stock_sum.materiel_code = c_materiel.materiel_code");
}

rt::Value And(std::initializer_list<rt::Value> parts) {
  std::string text;
  for (const rt::Value& part : parts) {
    if (part.IsNull()) return rt::Value::Null(rt::Type::String);
    // The separator depends on text already being there, so a and b give "a and b", while an empty
    // list gives an empty text, not a null one.
    if (!text.empty()) text += " and ";
    text += part.ToText();
  }
  return rt::Value::FromString(text);
}

}  // namespace outbound::filter
