// outbound/prepare/w_prepare_outstock_order_copy.cpp: the head's item-changed event, with the
// copy of a client's order into the bill when its order number changes.
//
// No clerk reaches the copy here: order_id takes no typing in this window. Should the event come
// all the same, the order's client, truck type, pick-up person and company and its lines replace
// the bill's; the former lines wait as deletions for the same save that stores the new ones. An
// order without a head row changes nothing. The container numbers are left alone: this window
// never stores them.
#include "outbound/common/order_copy.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"

using rt::ui::EventResult;

EventResult w_prepare_outstock::dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                                    const std::string& data) {
  w_bill::dw_head_itemchanged(row, dwo, data);
  if (dwo.name != "order_id") return {};
  outbound::CopyOrder(*this, rt::Value::FromString(data),
                      {dw_outorder_head, dw_outorder_detail, nullptr},
                      outbound::kStepOrderCopyMap);
  return {};
}
