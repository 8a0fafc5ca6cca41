// outbound/notice/w_outstock_load.cpp: dw_list2 rowfocuschanged, which loads the bill of the
// list row that became current into the head, the lines and the container numbers.
//
// Loads only when the host's status check answers 0 (no unsaved change, or the clerk drops it),
// then narrows the material list to the list row's client and the lists of spec and batch to the
// head's client and the first line. A row number outside the list loads nothing.
#include "host/functions/globals.hpp"
#include "outbound/notice/outstock_filters.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"

using rt::ui::EventResult;

EventResult w_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  if (f_get_dw_status(dw_list2) != 0) return {};
  if (currentrow < 1 || currentrow > dw_list2->RowCount()) return {};

  const rt::Value ls_billid = dw_list2->GetItem(currentrow, "billid");
  dw_head->Retrieve({ls_billid});
  dw_detail->Retrieve({ls_billid});
  dw_container->SetTransObject(sqlca);
  dw_container->Retrieve({ls_billid});

  namespace n = outbound::notice;
  wf_filter_child("materiel_code", n::LoadMaterial(dw_list2->GetItem(currentrow, "customer")));
  if (dw_detail->RowCount() <= 0) return {};
  n::ChildFilters texts = n::LoadStock(dw_head->GetItem(1, "customer"),
                                       dw_detail->GetItem(1, "materiel_code"),
                                       dw_detail->GetItem(1, "spec"));
  wf_filter_child("spec", texts.spec);
  wf_filter_child("batch_no", texts.batch);
  return {};
}
