// outbound/common/line_split.hpp: splitting a bill line in two, as the split dialog answered,
// for the bill windows whose Control+S splits the current line.
//
// The copy goes directly below the line and takes the share of the planned quantities; the line
// keeps the rest, computed from the values the copy then holds, so the two always add up to the
// line before. Shares are rounded half-up to the columns' four places before the line is
// reduced (amount 3 and weight 1 split by 1: the copy weighs 0.3333, the line keeps 0.6667), so
// the two stored lines add up exactly. Only the view changes; the window's save stores both.
#pragma once

#include "platform/value/value.hpp"

namespace rt::ui {
class DataWindow;
}

namespace outbound {

// How the dialog's answer splits: a > 0 and w = 0 by the amount ratio, a > 0 and w > 0 by
// amount and weight; anything else (a cancel's 0, a negative or null value) does not split.
enum class SplitCase { None, ByRatio, ByAmountAndWeight };
SplitCase SplitCaseOf(const rt::Value& amount_split, const rt::Value& weight_split);

// Which columns the copy takes a share of. Actual: also amount_fact, weight_fact and
// volume_fact, which start at 0 on the copy (the picker fills them in) and stay on the line.
enum class SplitColumns { Planned, PlannedAndActual };

// Splits `row` of `lines` (a view with the six quantity columns): the copy below gets
// amount_plan a; weight_plan W*a/A by ratio or w; volume_plan V*a/A (A, W, V the line's planned
// amount, weight and volume). A null W or V gives a null share and leaves the line's null. Does
// nothing and answers false when the case is None, the row is not a row, or A is null or not
// above 0 (no division by it); true when the copy was made.
bool SplitLine(rt::ui::DataWindow& lines, long row, const rt::Value& amount_split,
               const rt::Value& weight_split, SplitColumns columns);

}  // namespace outbound
