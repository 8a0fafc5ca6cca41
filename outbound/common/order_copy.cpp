// outbound/common/order_copy.cpp: CopyOrder, the later steps' map and their head's order copy.
#include "outbound/common/order_copy.hpp"

#include "host/frame/w_bill.hpp"
#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace outbound {

const OrderCopyMap kStepOrderCopyMap = {
    {{"customer", "customer"}, {"truck_type", "truck_type"}, {"pick_man2", "pick_man"},
     {"pick_corp", "pick_corp"}},
    {{"materiel_code", "materiel_code"}, {"batch_no", "batch_no"}, {"unit_id", "unit_id"},
     {"amount_plan", "amount"}, {"weight_plan", "weight"}, {"volume_plan", "volume"}},
};

bool CopyOrder(w_bill& window, const rt::Value& order_id, const OrderViews& order,
               const OrderCopyMap& map, rt::ui::DataWindow* containers) {
  rt::ui::DataWindow& head = *window.dw_head;
  rt::ui::DataWindow& lines = *window.dw_detail;
  // Everything is read before anything of the bill changes: a read that fails (told to the
  // clerk by the view) stops the copy with the bill as it was, never half copied.
  const bool with_containers = containers != nullptr && order.container != nullptr;
  order.head->SetTransObject(sqlca);
  if (order.head->Retrieve({order_id}) < 0) return false;
  order.detail->SetTransObject(sqlca);
  if (order.detail->Retrieve({order_id}) < 0) return false;
  if (with_containers) {
    order.container->SetTransObject(sqlca);
    if (order.container->Retrieve({order_id}) < 0) return false;
  }
  if (order.head->RowCount() < 1) return false;

  for (const CopiedColumn& c : map.head) head.SetItem(1, c.bill, order.head->GetItem(1, c.order));

  // Stored lines wait in the delete buffer for the save; lines never stored are simply gone.
  for (long count = lines.RowCount(); count > 0; --count) lines.DeleteRow(1);
  // The view is empty now, so each new line goes at the end, as order line i.
  for (long i = 1; i <= order.detail->RowCount(); ++i) {
    long line = lines.InsertRow(0);
    for (const CopiedColumn& c : map.lines) lines.SetItem(line, c.bill, order.detail->GetItem(i, c.order));
  }

  if (with_containers) {
    // The order's container numbers replace the bill's: stored ones become pending deletions.
    for (long count = containers->RowCount(); count > 0; --count) containers->DeleteRow(1);
    for (long i = 1; i <= order.container->RowCount(); ++i) {
      long added = containers->InsertRow(0);
      containers->SetItem(added, "containerid", order.container->GetItem(i, "containerid"));
      containers->SetItem(added, "ctype", order.container->GetItem(i, "ctype"));
    }
  }
  return true;
}

namespace {

// The itemchanged answer that drops the chosen text and keeps the head's former value.
constexpr long kRejectValue = 2;

// The stored statuses whose bill holds no stock locks and has booked no stock out; a bill
// never stored holds nothing either.
const std::vector<std::string> kHoldsNoStock = {"", outbound::status::kNotice, outbound::status::kVoided};

}  // namespace

rt::ui::EventResult CopyOrderIntoShownBill(w_bill& window, const std::string& data,
                                           const OrderViews& order) {
  rt::ui::DataWindow& head = *window.dw_head;
  if (head.RowCount() < 1) return kRejectValue;
  const std::string billid = rt::ui::Trim(head.GetItemString(1, "billid"));
  {
    // The copy itself writes nothing (the save does); the guard only tells whether it may.
    host::ScopedWrite write;
    const host::WriteOutcome guard = write.Guard(rt::Value::FromString(billid), kHoldsNoStock);
    if (guard != host::WriteOutcome::Held && guard != host::WriteOutcome::Gone) {
      write.Rollback();
      f_box("单据" + billid + "已占用或已出库库存,不能更换出库订单!");
      return kRejectValue;
    }
  }
  if (!CopyOrder(window, rt::Value::FromString(data), order, kStepOrderCopyMap)) {
    return kRejectValue;
  }
  return {};
}

}  // namespace outbound
