// outbound/common/bill_list.cpp: the list colour, the loading of the listed bill, the next step.
#include "outbound/common/bill_list.hpp"

#include "host/frame/w_bill.hpp"
#include "host/functions/globals.hpp"
#include "host/menu/m_main.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/registry.hpp"

namespace outbound {

// A default (the view's own colour of the cell) and, after the tab, the expression per row.
const char* const kListColorText =
    "billid.background.color='134217752\t"
    "if ( (relativedate( order_time ,  valid_period ) < today()) , "
    "rgb(255,128,128),rgb(255,255,128))'";

void ColourBillLists(w_bill& window) {
  window.dw_list1->Modify(kListColorText);
  window.dw_list2->Modify(kListColorText);
}

namespace {

// The window whose list RefreshListKeepingBill is retrieving (borrowed; nullptr otherwise).
const w_bill* keeping_bill = nullptr;

}  // namespace

bool LoadListedBill(w_bill& window, long currentrow, rt::ui::DataWindow* containers,
                    bool empty_containers_first) {
  if (keeping_bill == &window) return false;
  rt::ui::DataWindow& list = *window.dw_list2;
  if (f_get_dw_status(list) != 0) return false;
  if (!list.HasRow(currentrow)) return false;
  const rt::Value billid = list.GetItem(currentrow, "billid");
  window.dw_head->Retrieve({billid});
  window.dw_detail->Retrieve({billid});
  if (containers != nullptr) {
    if (empty_containers_first) containers->Reset();
    containers->SetTransObject(sqlca);
    containers->Retrieve({billid});
  }
  return true;
}

long RefreshListKeepingBill(w_bill& window) {
  // Put back however the retrieve ends: a throw must not leave a closed window's address here,
  // where a later window at the same address would never load a bill.
  struct Keep {
    const w_bill* before;
    ~Keep() { keeping_bill = before; }
  } keep{keeping_bill};
  keeping_bill = &window;
  return window.dw_list1->Retrieve();
}

long LoadClickedBill(w_bill& window, long row, rt::ui::DataWindow* containers,
                     bool empty_containers_first) {
  rt::ui::DataWindow& list = *window.dw_list2;
  if (!list.HasRow(row) || row != list.GetRow()) return 0;
  rt::ui::DataWindow& head = *window.dw_head;
  if (head.RowCount() >= 1 &&
      rt::ui::Trim(head.GetItemString(1, "billid")) == rt::ui::Trim(list.GetItemString(row, "billid"))) {
    return 0;
  }
  LoadListedBill(window, row, containers, empty_containers_first);
  return 0;
}

void GoToNextStep(w_bill& window, const std::string& menu_item, UnsavedEdits unsaved) {
  rt::ui::MenuItem* outbound_menu = m_main().Item("m_出库管理");
  rt::ui::MenuItem* next = outbound_menu ? outbound_menu->Item(menu_item) : nullptr;
  if (next == nullptr || !next->enabled()) return;
  // Asked only once the step is open to us: a closed step asks nothing.
  if (unsaved == UnsavedEdits::Ask && f_get_dw_status(window.dw_list2) != 0) return;
  next->TriggerEvent("clicked");
  rt::ui::Close(window);
}

}  // namespace outbound
