// outbound/complete/w_complete_outstock_void.cpp: voiding the bill in the head (ue_blankout).
//
// The shared void (outbound/common/void_bill.hpp) re-reads the bill under the write lock,
// refuses one whose stored status is no longer "3" or "4", deletes its fees, sets "0" guarded by
// the status and releases every line's planned lock, all in one transaction. The per-line box
// (planned amount as title, planned weight or volume as text) is kept, line by line in the
// release order up to the line that failed, but shown only once the transaction has ended, so no
// box waits while the write lock is held. Lines and container numbers stay in the database.
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "platform/ui/frontend.hpp"

namespace {

// The per-line box of the release (planned amount as title, planned weight or volume as text),
// for the lines released or tried: all of them after a commit, up to the failing one otherwise.
void ShowReleasedLines(rt::ui::DataWindow& dw_detail, const outbound::VoidResult& result) {
  long shown = 0;
  if (result.outcome == outbound::VoidOutcome::Voided) shown = dw_detail.RowCount();
  if (result.outcome == outbound::VoidOutcome::ReleaseFailed) shown = result.release.failed_row;
  for (long ll_row = 1; ll_row <= shown; ++ll_row) {
    outbound::LineQuantity planned;
    if (!outbound::ReadLineQuantity(dw_detail, ll_row, outbound::Quantities::Planned, planned)) {
      break;  // the fee unit cannot be read now: the box would show the wrong quantity
    }
    rt::ui::MessageBox(planned.amount.IsNull() ? "" : planned.amount.ToText(),
                       planned.weight.IsNull() ? "" : planned.weight.ToText(), rt::ui::Icon::None,
                       rt::ui::Buttons::OK, 1);
  }
}

}  // namespace

void w_complete_outstock::ue_blankout() {
  w_bill::ue_blankout();
  const outbound::VoidRule rule{{outbound::status::kPicked, outbound::status::kConfirmed}, true,
                                outbound::NullQuantity::PassNull};
  // The boxes come after the void's transaction has ended and before its message.
  if (outbound::RunVoidCommand(*this, rule, "已拣货或已确认",
                               [this](const outbound::VoidResult& result) {
                                 ShowReleasedLines(*dw_detail, result);
                               })) {
    TriggerEvent("ue_query");
  }
}
