// outbound/common/line_quantities.hpp: the check that no quantity a bill line hands to a stock
// operation is negative, the save checks' positive-amount check, and the refusal that points the
// clerk at the offending cell.
//
// A negative planned weight or volume would lock as a release of another bill's lock, and a
// negative actual one would book stock in at completion while the pieces go out; the windows
// refuse them before any stock work, the stock operations refuse them again.
#pragma once

#include <string>

namespace rt::ui {
class DataWindow;
}

namespace outbound {

// The first of amount_plan, weight_plan, volume_plan, amount_fact, weight_fact, volume_fact of
// `row` that holds a value below zero (an empty one is no fault here); nullptr when none does.
const char* NegativeQuantityColumn(const rt::ui::DataWindow& lines, long row);

// Shows `message`, puts the focus on `column` of `row` and answers 0, a save check's refusal.
long RefuseCell(rt::ui::DataWindow& lines, long row, const char* column,
                const std::string& message);

// A save check's quantities of `row`: `amount_column` (amount_plan, amount_fact) above 0 when
// filled (an empty one is the null check's to refuse), then no quantity negative. A line of 0
// ships nothing and a negative one would move another bill's stock, so the first failure is
// refused through RefuseCell with `message` on its cell. 1 passes; 0 refused.
long CheckLineQuantities(rt::ui::DataWindow& lines, long row, const char* amount_column,
                         const std::string& message);

}  // namespace outbound
