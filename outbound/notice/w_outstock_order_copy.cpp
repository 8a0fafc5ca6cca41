// outbound/notice/w_outstock_order_copy.cpp: dw_head itemchanged, which fills the bill from the
// client's outbound order chosen in order_id.
//
// Copies the order's head fields, replaces the bill's lines and container numbers by the order's
// and narrows the line drop-downs to the client. Nothing is stored here: the former lines and
// container rows of a stored bill become pending deletions that the next save writes together
// with the new rows, so closing without saving leaves the stored bill as it was. A declined
// question, or an order without a head row, rejects the chosen value and changes nothing.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/line_filters.hpp"
#include "outbound/common/order_copy.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/frontend.hpp"

using rt::ui::EventResult;

namespace {

// The itemchanged answer that drops the chosen text and keeps the head's former value.
constexpr long kRejectValue = 2;

}  // namespace

EventResult w_outstock::dw_head_itemchanged(long row, rt::ui::Dwo dwo, const std::string& data) {
  w_bill::dw_head_itemchanged(row, dwo, data);
  if (dwo.name != "order_id") return {};

  // The order's bills that are not void; a failed select counts as none.
  rt::Value customer_billid = rt::Value::FromString("");
  rt::Value bill_count = rt::Value::FromLong(0);
  (void)sqlca.SelectInto(
      "SELECT b_outorder.customer_billid, COUNT(*) FROM b_outstock "
      "JOIN b_outorder ON b_outstock.order_id = b_outorder.billid "
      "WHERE b_outstock.order_id = ? AND b_outstock.status <> '0' "
      "GROUP BY b_outorder.customer_billid",
      {rt::Value::FromString(data)}, {&customer_billid, &bill_count});
  if (!bill_count.IsNull() && bill_count.AsLong() > 0) {
    // A client order number without value is shown empty: the clerk is still asked.
    std::string text = "客户单号" + customer_billid.ToText() + "已经产生了" +
                       std::to_string(bill_count.AsLong()) + "个出库单，还要继续吗";
    if (rt::ui::MessageBox("提示", text, rt::ui::Icon::Question, rt::ui::Buttons::YesNo, 1) != 1) {
      return kRejectValue;
    }
  }

  // The notice copies the widest maps of all bill windows; the if_pay_later flag is its own.
  static const outbound::OrderCopyMap kMap = {
      {{"customer", "customer"},         {"truck_type", "truck_type"},
       {"pick_man2", "pick_man"},        {"pick_corp", "pick_corp"},
       {"truck_no", "truck_no"},         {"driver", "driver"},
       {"driver_phone", "driver_phone"}, {"if_pay_now", "if_pay_now"},
       {"pay_type", "pay_type"},         {"memo", "memo"},
       {"if_manu_fee", "if_manu_fee"},   {"manu_request", "manu_request"}},
      {{"materiel_code", "materiel_code"}, {"batch_no", "batch_no"},   {"spec", "spec"},
       {"unit_id", "unit_id"},             {"unit_status", "unit_id"}, {"amount_plan", "amount"},
       {"weight_plan", "weight"},          {"volume_plan", "volume"},  {"truck_no", "truck_no"},
       {"memo", "memo"}},
  };
  // No such order (or an emptied value): nothing to copy, and the head keeps its order.
  if (!outbound::CopyOrder(*this, rt::Value::FromString(data),
                           {dw_outorder_head, dw_outorder_detail, dw_outorder_container}, kMap,
                           dw_container)) {
    return kRejectValue;
  }
  dw_head->SetItem(1, "if_pay_later", rt::Value::FromString("1"));

  dw_head->AcceptText();

  namespace n = outbound::line_filters;
  const rt::Value client = dw_head->GetItem(1, "customer");
  wf_filter_child("materiel_code", n::OrderCopyMaterial(client));
  wf_filter_child("spec", n::OrderCopyStock(client));
  wf_filter_child("batch_no", n::OrderCopyStock(client));
  return {};
}
