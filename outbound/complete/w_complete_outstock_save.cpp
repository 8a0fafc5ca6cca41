// outbound/complete/w_complete_outstock_save.cpp: the save guard (ue_save_before), the save
// (ue_save), the add that adds nothing (ue_add), the delete guard that always refuses
// (ue_delete_before) and the numbering function nothing calls (wf_get_outstock_id).
//
// Every save of a bill here needs its outbound time; the frame's own guard plays no part in the
// answer. This window never creates or deletes a bill.
#include "host/functions/globals.hpp"
#include "outbound/common/bill_id.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/value/clock.hpp"

using rt::ui::EventResult;

long w_complete_outstock::ue_save_before() {
  w_bill::ue_save_before();
  return f_checknull(dw_head, "out_time", 1) == 0 ? 0 : 1;
}

void w_complete_outstock::ue_save() {
  w_bill::ue_save();
  // Head rows come only from retrieval here; an empty head has no row status to read.
  if (dw_head->RowCount() < 1) return;
  if (dw_head->GetItemStatus(1, "") == rt::RowStatus::NewModified && ib_save_success) {
    dw_list2->Retrieve();
  }
}

// Replaces the frame's add: no row is inserted and nothing is cleared.
void w_complete_outstock::ue_add() {
  dw_head->SetTransObject(sqlca);
  dw_detail->SetTransObject(sqlca);
}

EventResult w_complete_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  return 0;
}

std::string w_complete_outstock::wf_get_outstock_id() {
  std::optional<std::string> id = outbound::NextOutstockId(sqlca, rt::Clock::Today());
  return id ? *id : "";
}
