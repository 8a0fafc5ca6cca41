// outbound/common/order_copy.cpp: CopyOrder.
#include "outbound/common/order_copy.hpp"

#include "host/frame/w_bill.hpp"
#include "platform/db/transaction.hpp"

namespace outbound {

bool CopyOrder(w_bill& window, const rt::Value& order_id, const OrderViews& order,
               const OrderCopyMap& map, rt::ui::DataWindow* containers) {
  rt::ui::DataWindow& head = *window.dw_head;
  rt::ui::DataWindow& lines = *window.dw_detail;
  order.head->SetTransObject(sqlca);
  order.head->Retrieve({order_id});
  order.detail->SetTransObject(sqlca);
  order.detail->Retrieve({order_id});
  if (order.head->RowCount() < 1) return false;

  for (const CopiedColumn& c : map.head) head.SetItem(1, c.bill, order.head->GetItem(1, c.order));

  // Stored lines wait in the delete buffer for the save; lines never stored are simply gone.
  for (long count = lines.RowCount(); count > 0; --count) lines.DeleteRow(1);
  // The view is empty now, so each new line goes at the end, as order line i.
  for (long i = 1; i <= order.detail->RowCount(); ++i) {
    long line = lines.InsertRow(0);
    for (const CopiedColumn& c : map.lines) lines.SetItem(line, c.bill, order.detail->GetItem(i, c.order));
  }

  if (containers != nullptr && order.container != nullptr) {
    // The order's container numbers replace the bill's: stored ones become pending deletions.
    order.container->SetTransObject(sqlca);
    order.container->Retrieve({order_id});
    for (long count = containers->RowCount(); count > 0; --count) containers->DeleteRow(1);
    for (long i = 1; i <= order.container->RowCount(); ++i) {
      long added = containers->InsertRow(0);
      containers->SetItem(added, "containerid", order.container->GetItem(i, "containerid"));
      containers->SetItem(added, "ctype", order.container->GetItem(i, "ctype"));
    }
  }
  return true;
}

}  // namespace outbound
