// outbound/confirm/w_commit_outstock_void.cpp: ue_blankout, voiding the picked bill shown.
//
// After its question, the shared void re-reads the bill under the write lock, refuses one whose
// stored status is no longer "3" (confirmed or voided in another window meanwhile), deletes the
// fee receipts and receivables, sets "0" and releases every stored line's planned lock, all in
// one transaction; lines, containers and memos stay. Every message comes after the transaction
// has ended. Only a void that committed retrieves the list again.
#include "outbound/common/bill_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"

void w_commit_outstock::ue_blankout() {
  w_bill::ue_blankout();
  // A release hands on the stored values, an empty one moving 0, just as the line was locked.
  if (outbound::RunVoidCommand(
          *this, {{outbound::status::kPicked}, true, outbound::NullQuantity::PassNull}, "已拣货")) {
    TriggerEvent("ue_query");
  }
}
