// outbound/complete/w_complete_outstock_order_copy.cpp: dw_head itemchanged, the order copy the
// completion head shares with the query head (outbound/common/order_copy.hpp).
//
// order_id takes no typing here, so no clerk starts it; it is kept for a script that raises the
// event. A bill holding locks or booked-out stock is refused there, since this window's save
// moves no lock.
#include "outbound/common/order_copy.hpp"
#include "outbound/complete/w_complete_outstock.hpp"

using rt::ui::EventResult;

EventResult w_complete_outstock::dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                                     const std::string& data) {
  w_bill::dw_head_itemchanged(row, dwo, data);
  wf_tools_off();
  if (dwo.name != "order_id") return {};
  return outbound::CopyOrderIntoShownBill(*this, data, {dw_outorder_head, dw_outorder_detail});
}
