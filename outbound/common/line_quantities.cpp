// outbound/common/line_quantities.cpp: NegativeQuantityColumn, RefuseCell, CheckLineQuantities.
#include "outbound/common/line_quantities.hpp"

#include "host/functions/globals.hpp"
#include "platform/ui/data_window.hpp"

namespace outbound {

// The columns are tried in the listed order: with weight_plan -1 and amount_fact -2 the answer is
// "weight_plan". The pointer is to a string literal, so it stays valid after the call.
const char* NegativeQuantityColumn(const rt::ui::DataWindow& lines, long row) {
  for (const char* column : {"amount_plan", "weight_plan", "volume_plan", "amount_fact",
                             "weight_fact", "volume_fact"}) {
    const rt::Value v = lines.GetItem(row, column);
    if (!v.IsNull() && v.AsDecimal().IsNegative()) return column;
  }
  return nullptr;
}

long RefuseCell(rt::ui::DataWindow& lines, long row, const char* column,
                const std::string& message) {
  f_box(message);
  lines.SetFocus();
  lines.SetColumn(column);
  lines.SetRow(row);
  return 0;
}

long CheckLineQuantities(rt::ui::DataWindow& lines, long row, const char* amount_column,
                         const std::string& message) {
  const rt::Value amount = lines.GetItem(row, amount_column);
  // Stricter than the check below: an amount of 0 is refused, while a weight or volume of 0
  // passes. A null amount skips this test, but a weight_plan of -5 on the same line is still
  // refused.
  if (!amount.IsNull() && amount.AsDecimal() <= rt::Decimal::FromInt(0)) {
    return RefuseCell(lines, row, amount_column, message);
  }
  if (const char* column = NegativeQuantityColumn(lines, row)) {
    return RefuseCell(lines, row, column, message);
  }
  return 1;
}

}  // namespace outbound
