// outbound/picking/w_picking_outstock_void.cpp: the void ue_blankout of a prepared bill.
//
// After its question, the shared status-guarded void re-reads the bill, deletes its fee
// receipts and receivables, sets "0" and releases the lines' locks as stored, all in one
// transaction; a bill whose stored status is no longer "2" is refused, so no lock is released
// twice. The outcome is told after that transaction has ended.
#include "outbound/common/bill_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/picking/w_picking_outstock.hpp"

void w_picking_outstock::ue_blankout() {
  w_bill::ue_blankout();
  // The release hands on the stored quantities as they were locked; an empty one moves 0.
  if (!outbound::RunVoidCommand(
          *this, {{outbound::status::kPrepared}, true, outbound::NullQuantity::PassNull},
          "已准备")) {
    return;
  }
  // A voided bill is no prepared bill any more: it leaves the detail page, so nobody picks on.
  dw_head->Reset();
  dw_detail->Reset();
  dw_prepare_outstock_detail->Reset();
  dw_container->Reset();
  TriggerEvent("ue_query");
}
