// outbound/confirm/w_commit_outstock_load.cpp: loading the bill chosen in dw_list2 together
// with its stored-lines snapshot, the save that reads that snapshot again, and the planned
// weight that follows a typed planned amount.
//
// Snapshot invariant: right after a load and right after every save, successful or not,
// dw_outstock_detail holds the bill's lines exactly as the database holds them; edits in
// dw_detail never reach it. The next save releases the locks of those lines, so the snapshot
// must never show edited values.
#include "host/functions/globals.hpp"
#include "outbound/common/bill_list.hpp"
#include "outbound/common/fee_unit.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/toolbar.hpp"

using rt::ui::EventResult;

EventResult w_commit_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  if (keep_shown_bill_) return {};
  // An emptied list (row 0) has no bill to load; the shared load refuses it.
  if (!outbound::LoadListedBill(*this, currentrow, dw_container, true)) return {};
  dw_outstock_detail->SetTransObject(sqlca);
  dw_outstock_detail->Retrieve({dw_list2->GetItem(currentrow, "billid")});
  return {};
}

EventResult w_commit_outstock::dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo) {
  EventResult result = w_bill::dw_list1_clicked(xpos, ypos, row, dwo);
  wf_load_clicked_row(row);
  return result;
}

void w_commit_outstock::wf_load_clicked_row(long row) {
  if (!dw_list2->HasRow(row) || row != dw_list2->GetRow()) return;
  const std::string listed = dw_list2->GetItemString(row, "billid");
  if (dw_head->RowCount() >= 1 && dw_head->GetItemString(1, "billid") == listed) return;
  dw_list2_rowfocuschanged(row);
}

void w_commit_outstock::ue_save() {
  // The frame's save shows what its checks refused only once its transaction has ended.
  w_bill::ue_save();
  wf_read_snapshot();
}

void w_commit_outstock::wf_read_snapshot() {
  // The frame saves only with a head row, but it may be asked by another road without one.
  if (dw_head->RowCount() < 1) return;
  dw_outstock_detail->SetTransObject(sqlca);
  dw_outstock_detail->Retrieve({rt::Value::FromString(dw_head->GetItemString(1, "billid"))});
}

EventResult w_commit_outstock::dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                                     const std::string& data) {
  w_bill::dw_detail_itemchanged(row, dwo, data);
  // The frame switches its save tool on for an edit; here only the confirm command saves.
  if (rt::ui::ToolItem* tool = ole_1->Tool("btsave")) tool->SetEnabled(false);
  dw_detail->AcceptText();
  if (dwo.name != "amount_plan") return {};
  // The weight follows for every material, whatever its fee unit: the volume stays as typed.
  rt::Value factor = f_unit_conversion(dw_detail->GetItem(row, "materiel_code"),
                                       dw_detail->GetItem(row, "unit_id"),
                                       rt::Value::FromString(outbound::kFeeUnitWeight));
  rt::Value amount = dw_detail->GetItem(row, "amount_plan");
  rt::Value weight = rt::Value::Null(rt::Type::Decimal);
  if (!factor.IsNull() && !amount.IsNull()) {
    weight = rt::Value::FromDecimal(factor.AsDecimal() * amount.AsDecimal());
  }
  dw_detail->SetItem(row, "weight_plan", weight);
  return {};
}
