// outbound/complete/w_complete_outstock_void.cpp: voiding the bill in the head (ue_blankout).
//
// The shared void (outbound/common/void_bill.hpp) re-reads the bill under the write lock,
// refuses one whose stored status is no longer "3" or "4", deletes its fees, sets "0" guarded by
// the status and releases every line's planned lock, all in one transaction. The per-line box
// (planned amount as title, planned weight or volume as text) is kept, line by line in the
// release order up to the line that failed, but shown only once the transaction has ended, so no
// box waits while the write lock is held. Lines and container numbers stay in the database.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "platform/ui/frontend.hpp"

void w_complete_outstock::ue_blankout() {
  w_bill::ue_blankout();
  if (dw_head->RowCount() < 1) return;
  if (rt::ui::MessageBox("提示", "单据是否需要作废?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return;
  }
  outbound::VoidRule rule;
  rule.allowed = {outbound::status::kPicked, outbound::status::kConfirmed};
  rule.release_locks = true;
  rule.nulls = outbound::NullQuantity::PassNull;
  const outbound::VoidResult result = outbound::VoidBill(*this, rule);

  // The lines released, or tried: all of them after a commit, up to the failing one otherwise.
  long shown = 0;
  if (result.outcome == outbound::VoidOutcome::Voided) shown = dw_detail->RowCount();
  if (result.outcome == outbound::VoidOutcome::ReleaseFailed) shown = result.release.failed_row;
  for (long ll_row = 1; ll_row <= shown; ++ll_row) {
    outbound::LineQuantity planned;
    if (!outbound::ReadLineQuantity(*dw_detail, ll_row, outbound::Quantities::Planned, planned)) {
      break;  // the fee unit cannot be read now: the box would show the wrong quantity
    }
    rt::ui::MessageBox(planned.amount.IsNull() ? "" : planned.amount.ToText(),
                       planned.weight.IsNull() ? "" : planned.weight.ToText(), rt::ui::Icon::None,
                       rt::ui::Buttons::OK, 1);
  }

  f_box(outbound::VoidMessage(result, "已拣货或已确认"));
  if (result.outcome == outbound::VoidOutcome::Voided) TriggerEvent("ue_query");
}
