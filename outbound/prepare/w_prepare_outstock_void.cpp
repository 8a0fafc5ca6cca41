// outbound/prepare/w_prepare_outstock_void.cpp: voiding a notice from the preparation window.
//
// After the clerk agrees, the shared void takes the write lock, reads the bill again (unsaved
// edits are dropped), refuses a bill that is gone or no longer a notice, deletes its fee receipts
// and receivables and sets it to "0", all in one transaction. A notice holds no stock locks, so
// nothing is released; the clerk is told only once the transaction has ended.
#include "outbound/common/bill_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"

void w_prepare_outstock::ue_blankout() {
  w_bill::ue_blankout();
  if (!outbound::RunVoidCommand(*this, {{outbound::status::kNotice}}, "出库通知")) return;
  wf_clear_page();  // a voided bill is no notice: nobody prepares it on
  TriggerEvent("ue_query");
}
