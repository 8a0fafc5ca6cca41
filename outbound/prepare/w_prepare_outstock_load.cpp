// outbound/prepare/w_prepare_outstock_load.cpp: dw_list2 rowfocuschanged, which loads the bill
// of the list row that became current into the head, the lines and the container numbers.
//
// Loads only when the host's status check answers 0 (no unsaved change, or the clerk drops it),
// then narrows the material list of the lines to the list row's client. A focus on no row (the
// list emptied) leaves the detail page showing no bill.
#include "host/functions/globals.hpp"
#include "outbound/common/filter_text.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/common/bill_list.hpp"

using rt::ui::EventResult;

EventResult w_prepare_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  if (!dw_list2->HasRow(currentrow)) {
    // The list holds no bill there any more: neither may the page (unless the clerk keeps edits).
    if (f_get_dw_status(dw_list2) == 0) wf_clear_page();
    return {};
  }
  if (!outbound::LoadListedBill(*this, currentrow, dw_container, true)) return {};
  // The client goes in as a literal, its quotes doubled; the blanks around it are the text's own.
  rt::Value customer = outbound::filter::Literal(dw_list2->GetItem(currentrow, "customer"));
  f_filter_dwc(dw_detail->GetChild("materiel_code"),
               customer.IsNull() ? customer
                                 : rt::Value::FromString(" customer =  " + customer.ToText() + " "));
  return {};
}

void w_prepare_outstock::wf_clear_page() {
  dw_head->Reset();
  dw_detail->Reset();
  dw_container->Reset();
  st_1->SetVisible(false);
}
