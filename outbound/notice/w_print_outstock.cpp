// outbound/notice/w_print_outstock.cpp: the preview's layout, orientation and retrieval.
//
// The head form sits in the header band, so it repeats on every page; the detail band prints the
// lines' actual quantities, one row per line. A bill id that matches nothing prints no row.
#include "outbound/notice/w_print_outstock.hpp"

#include "platform/db/transaction.hpp"
#include "platform/ui/message.hpp"

w_print_outstock::w_print_outstock() : w_dw_print_preview("w_print_outstock") {
  dw_print->SetDataObject("d_print_outstock");
  rb_2->SetChecked(true);   // "横向打印"
  rb_3->SetChecked(false);  // "纵向打印"
}

rt::ui::EventResult w_print_outstock::open() {
  w_dw_print_preview::open();
  const std::string billid = rt::ui::message().string_parm;
  dw_print->SetTransObject(sqlca);
  dw_print->Retrieve(billid);
  dw_print->Modify("datawindow.print.orientation=1");
  wf_layout();  // the orientation changed after the retrieve laid the pages out
  return {};
}
