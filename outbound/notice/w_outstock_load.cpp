// outbound/notice/w_outstock_load.cpp: dw_list2 rowfocuschanged, which loads the bill of the
// list row that became current into the head, the lines and the container numbers.
//
// Loads only when the host's status check answers 0 (no unsaved change, or the clerk drops it),
// then narrows the material list to the list row's client and the lists of spec and batch to the
// head's client and the first line. A row number outside the list loads nothing.
#include "outbound/common/bill_list.hpp"
#include "outbound/common/line_filters.hpp"
#include "outbound/notice/w_outstock.hpp"

using rt::ui::EventResult;

EventResult w_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  if (!outbound::LoadListedBill(*this, currentrow, dw_container)) return {};

  namespace n = outbound::line_filters;
  wf_filter_child("materiel_code", n::LoadMaterial(dw_list2->GetItem(currentrow, "customer")));
  if (dw_detail->RowCount() <= 0) return {};
  n::ChildFilters texts = n::LoadStock(dw_head->GetItem(1, "customer"),
                                       dw_detail->GetItem(1, "materiel_code"),
                                       dw_detail->GetItem(1, "spec"));
  wf_filter_child("spec", texts.spec);
  wf_filter_child("batch_no", texts.batch);
  return {};
}
