// outbound/notice/w_outstock_print.cpp: ue_print, which opens the print preview of the bill
// shown in the head. It tests neither the bill id nor the status: a bill that matches nothing
// simply prints no row.
#include "outbound/notice/w_outstock.hpp"
#include "platform/ui/registry.hpp"

void w_outstock::ue_print() {
  w_bill::ue_print();
  if (dw_head->RowCount() < 1) return;
  rt::ui::OpenWithParm("w_print_outstock", dw_head->GetItemString(1, "billid"), this);
}
