// outbound/prepare/w_prepare_outstock_void.cpp: voiding a notice from the preparation window.
//
// After the clerk agrees, the shared void takes the write lock, reads the bill again (unsaved
// edits are dropped), refuses a bill that is gone or no longer a notice, deletes its fee receipts
// and receivables and sets it to "0", all in one transaction. A notice holds no stock locks, so
// nothing is released; the clerk is told only once the transaction has ended.
#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "platform/ui/frontend.hpp"

void w_prepare_outstock::ue_blankout() {
  w_bill::ue_blankout();
  if (dw_head->RowCount() < 1) return;
  if (rt::ui::MessageBox("提示", "单据是否需要作废?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return;
  }
  const outbound::VoidResult result = outbound::VoidBill(*this, {{outbound::status::kNotice}});
  f_box(outbound::VoidMessage(result, "出库通知"));
  if (result.outcome != outbound::VoidOutcome::Voided) return;
  wf_clear_page();  // a voided bill is no notice: nobody prepares it on
  TriggerEvent("ue_query");
}
