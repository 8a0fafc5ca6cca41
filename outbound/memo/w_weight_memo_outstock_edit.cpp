// outbound/memo/w_weight_memo_outstock_edit.cpp: a new memo ("增加"), head edits and the
// fill-down of material and batch in the memo lines.
//
// Nothing here touches the database: the new head and the changed lines wait for the save. At
// most one unsaved new memo exists; unsaved edits of the memo in focus are dropped only after the
// clerk agreed; a stored memo's number cannot be changed, since its lines carry it.
#include "outbound/memo/w_weight_memo_outstock.hpp"

#include "platform/dataview/data_view.hpp"
#include "platform/ui/toolbar.hpp"

using rt::ui::EventResult;

EventResult w_weight_memo_outstock::cb_add_clicked() {
  if (!ib_bill_found) return {};
  if (dw_head->RowCount() >= 1) {
    rt::RowStatus status = dw_head->GetItemStatus(1, "");
    if (status == rt::RowStatus::New || status == rt::RowStatus::NewModified) return {};
  }
  if (!ConfirmDiscardEdits()) return {};

  long row = dw_list->InsertRow(0);
  discard_confirmed_ = true;  // the list's move must not ask a second time
  dw_list->ScrollToRow(row);
  dw_list->SetRow(row);
  discard_confirmed_ = false;

  dw_head->Reset();
  long head_row = dw_head->InsertRow(0);
  dw_head->ScrollToRow(head_row);
  dw_head->SetFocus();
  dw_head->SetRow(head_row);
  dw_head->SetColumn(1);
  ProtectMemoNumber();
  ole_1->SetToolEnabled("btsave", true);
  return {};
}

EventResult w_weight_memo_outstock::dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                                        const std::string& data) {
  if (dwo.name == "memo_id") {
    rt::RowStatus status = dw_head->GetItemStatus(row, "");
    // A stored memo keeps its number (read-only in the form); 2 drops the text.
    if (status == rt::RowStatus::NotModified || status == rt::RowStatus::DataModified) return 2;
  }
  ole_1->SetToolEnabled("btsave", true);
  return 0;
}

EventResult w_weight_memo_outstock::dw_data_itemchanged(long row, rt::ui::Dwo dwo,
                                                        const std::string& data) {
  w_dw_father_1dw::dw_data_itemchanged(row, dwo, data);
  dw_data->AcceptText();
  long rows = dw_data->RowCount();
  if (dwo.name == "materiel_code" || dwo.name == "batch_no") {
    rt::Value value = dw_data->GetItem(row, dwo.name);
    for (long r = row; r <= rows; ++r) dw_data->SetItem(r, dwo.name, value);
  }
  return 0;
}
