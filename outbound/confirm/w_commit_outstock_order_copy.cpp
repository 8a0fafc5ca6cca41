// outbound/confirm/w_commit_outstock_order_copy.cpp: dw_head itemchanged, which copies the
// outbound order named in order_id into the bill shown.
//
// The head shows order_id read-only, so no clerk starts this; it runs only when the event is
// raised. Four head fields and one new line per order line, values unchanged. Nothing is
// stored: the former lines wait as pending deletions for the next save, which stores them
// together with the new lines, so a save never keeps both sets. An order without a head row
// changes nothing.
#include "outbound/common/order_copy.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/ui/toolbar.hpp"

using rt::ui::EventResult;

EventResult w_commit_outstock::dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                                   const std::string& data) {
  w_bill::dw_head_itemchanged(row, dwo, data);
  // The frame switches its save tool on for an edit; here only the confirm command saves.
  if (rt::ui::ToolItem* tool = ole_1->Tool("btsave")) tool->SetEnabled(false);
  if (dwo.name != "order_id") return {};
  if (!outbound::CopyOrder(*this, rt::Value::FromString(data),
                           {dw_outorder_head, dw_outorder_detail, nullptr},
                           outbound::kStepOrderCopyMap)) {
    return {};
  }
  // A new line belongs to the bill shown: without its id a save would store lines of no bill.
  const rt::Value billid = dw_head->GetItem(1, "billid");
  for (long line = 1; line <= dw_detail->RowCount(); ++line) {
    dw_detail->SetItem(line, "outstock_id", billid);
  }
  return {};
}
