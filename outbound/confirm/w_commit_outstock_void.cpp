// outbound/confirm/w_commit_outstock_void.cpp: ue_blankout, voiding the picked bill shown.
//
// After its question, the shared void re-reads the bill under the write lock, refuses one whose
// stored status is no longer "3" (confirmed or voided in another window meanwhile), deletes the
// fee receipts and receivables, sets "0" and releases every stored line's planned lock, all in
// one transaction; lines, containers and memos stay. Every message comes after the transaction
// has ended. Only a void that committed retrieves the list again.
#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/ui/frontend.hpp"

void w_commit_outstock::ue_blankout() {
  w_bill::ue_blankout();
  if (dw_head->RowCount() < 1) return;
  if (rt::ui::MessageBox("提示", "单据是否需要作废?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return;
  }
  // A release hands on the stored values, an empty one moving 0, just as the line was locked.
  const outbound::VoidResult result =
      outbound::VoidBill(*this, {{outbound::status::kPicked}, true,
                                 outbound::NullQuantity::PassNull});
  f_box(outbound::VoidMessage(result, "已拣货"));
  if (result.outcome == outbound::VoidOutcome::Voided) TriggerEvent("ue_query");
}
