// outbound/picking/w_picking_outstock_void.cpp: the void ue_blankout of a prepared bill.
//
// After its question, the shared status-guarded void re-reads the bill, deletes its fee
// receipts and receivables, sets "0" and releases the lines' locks as stored, all in one
// transaction; a bill whose stored status is no longer "2" is refused, so no lock is released
// twice. The outcome is told after that transaction has ended.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/ui/frontend.hpp"

void w_picking_outstock::ue_blankout() {
  w_bill::ue_blankout();
  if (dw_head->RowCount() < 1) return;
  if (rt::ui::MessageBox("提示", "单据是否需要作废?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return;
  }
  outbound::VoidRule rule;
  rule.allowed = {outbound::status::kPrepared};
  rule.release_locks = true;
  // The release hands on the stored quantities as they were locked; an empty one moves 0.
  rule.nulls = outbound::NullQuantity::PassNull;
  const outbound::VoidResult result = outbound::VoidBill(*this, rule);
  f_box(outbound::VoidMessage(result, "已准备"));
  if (result.outcome != outbound::VoidOutcome::Voided) return;
  // A voided bill is no prepared bill any more: it leaves the detail page, so nobody picks on.
  dw_head->Reset();
  dw_detail->Reset();
  dw_prepare_outstock_detail->Reset();
  dw_container->Reset();
  TriggerEvent("ue_query");
}
