// outbound/notice/w_outstock_void.cpp: voiding a notice (ue_blankout), the delete guard
// (ue_delete_before) and the next step to preparation (ue_next).
//
// The void (outbound/common/void_bill) takes the write lock, re-reads the bill and, in one
// transaction, deletes its fee receipts and receivables and sets it to "0"; it refuses a bill
// whose stored status has moved on from "1", since another window may hold its stock locks. The
// delete guard refuses such a bill too, under the write lock, then writes the container
// deletions into the frame's transaction, which commits them together with the bill's deletion
// or rolls all back.
#include <string>

#include "host/frame/commit_views.hpp"
#include "host/functions/globals.hpp"
#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/stored_status.hpp"
#include "outbound/common/void_bill.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"

using rt::ui::EventResult;

void w_outstock::ue_blankout() {
  w_bill::ue_blankout();
  // A notice holds no stock locks: nothing to release. A head never saved has no id: the
  // messages then name an empty one.
  if (!outbound::RunVoidCommand(*this, {{outbound::status::kNotice}}, "出库通知")) return;
  // A voided bill is no notice any more: it leaves the detail page, so nobody edits it on.
  dw_head->Reset();
  dw_detail->Reset();
  dw_container->Reset();
  st_1->SetVisible(false);
  TriggerEvent("ue_query");
}

EventResult w_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  // Lines current: the frame deletes one line and saves; the container numbers stay.
  if (ii_currentdw != 1 && ii_currentdw != 3) return 1;
  // A stored bill goes only while it is still a notice: a prepared one's lines hold stock locks.
  // The write lock stays for the frame's deletion, which commits or rolls back.
  if (dw_head->RowCount() >= 1) {
    const rt::RowStatus head = dw_head->GetItemStatus(1, "");
    if (head != rt::RowStatus::New && head != rt::RowStatus::NewModified &&
        outbound::LockStoredStatus(dw_head->GetItem(1, "billid"), outbound::status::kNotice,
                                   "出库通知", "删除") != 1) {
      return 0;
    }
  }
  for (long n = dw_container->RowCount(); n > 0; --n) dw_container->DeleteRow(1);
  // No COMMIT here: the frame's deletion of the bill commits these with it, or rolls back all.
  if (host::StoreView(*dw_container) == 1) return 1;
  sqlca.Rollback();
  f_box("集装箱删除失败!");
  return 0;
}

void w_outstock::ue_next() {
  w_bill::ue_next();
  outbound::GoToNextStep(*this, "m_出库准备");
}
