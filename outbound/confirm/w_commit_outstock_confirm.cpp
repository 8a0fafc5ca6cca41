// outbound/confirm/w_commit_outstock_confirm.cpp: ue_confirm, which confirms the bill shown
// (status "4") through the window's save.
//
// The save does every check and moves the locks; a refused or failed save puts "3" back and
// saves once more, as a save like any other (its own status check and lock move, the snapshot
// read again after it), so a repeat never moves a lock twice. The head then shows the status the
// database holds, also when another window moved the bill on meanwhile.
#include "host/frame/held_messages.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/db/transaction.hpp"

void w_commit_outstock::ue_confirm() {
  w_bill::ue_confirm();
  if (dw_head->RowCount() <= 0) return;
  // The second save refuses with what the first one said: the clerk reads it once.
  host::HeldMessages held(host::HeldMessages::Repeats::ShownOnce);
  dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kConfirmed));
  TriggerEvent("ue_save");
  if (ib_save_success) {
    dw_container->Reset();
    // The confirmed bill stays in the head and lines, though the list no longer holds it.
    keep_shown_bill_ = true;
    dw_list1->Retrieve();
    keep_shown_bill_ = false;
    return;
  }
  dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kPicked));
  TriggerEvent("ue_save");
  if (!ib_save_success) wf_show_stored_status();
}

void w_commit_outstock::wf_show_stored_status() {
  if (dw_head->RowCount() < 1) return;
  rt::Value stored = rt::Value::Null(rt::Type::String);
  if (sqlca.SelectInto("SELECT status FROM b_outstock WHERE billid = ?",
                       {rt::Value::FromString(dw_head->GetItemString(1, "billid"))},
                       {&stored}) != 0 ||
      stored.IsNull()) {
    return;
  }
  if (!stored.SameAs(dw_head->GetItem(1, "status"))) dw_head->SetItem(1, "status", stored);
  // Shown as stored, not as an edit of the clerk's: moving to another bill asks nothing for it.
  dw_head->SetItemStatus(1, "status", rt::BufferKind::Primary, rt::RowStatus::NotModified);
}
