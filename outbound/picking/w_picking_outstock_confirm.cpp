// outbound/picking/w_picking_outstock_confirm.cpp: the confirm command ue_confirm, which ends
// the picking of the bill in the head.
//
// The client's c_customer.if_check decides the status written into the head ("1": "3" picked,
// "0": "4" confirmed at once), then the window's own save stores the bill, its checks, status
// guard and lock move included; a refused save puts "2" back into the head. A flag that decides
// nothing (another value, no client row, a failed read) stops the command before anything is
// written or saved, and the clerk is told.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/db/transaction.hpp"

void w_picking_outstock::ue_confirm() {
  w_bill::ue_confirm();
  if (dw_head->RowCount() < 1) return;

  const rt::Value customer = dw_head->GetItem(1, "customer");
  const std::string ls_customer = customer.IsNull() ? "" : customer.ToText();
  rt::Value ls_customer_if_check = rt::Value::Null(rt::Type::String);
  long rc = sqlca.SelectInto("SELECT if_check FROM c_customer WHERE id = ?",
                             {rt::Value::FromString(ls_customer)}, {&ls_customer_if_check});
  if (rc == -1) {
    f_box("读取客户" + ls_customer + "的确认标志失败! error:" + sqlca.SQLErrText);
    return;
  }
  if (rc == 100) {
    f_box("客户" + ls_customer + "不存在,无法确认!");
    return;
  }
  const std::string flag = ls_customer_if_check.IsNull() ? "" : ls_customer_if_check.ToText();
  const char* next = flag == "1" ? outbound::status::kPicked
                     : flag == "0" ? outbound::status::kConfirmed
                                   : nullptr;
  if (next == nullptr) {
    f_box("客户" + ls_customer + "的确认标志不是1或0,无法确认!");
    return;
  }

  dw_head->SetItem(1, "status", rt::Value::FromString(next));
  TriggerEvent("ue_save");
  if (ib_save_success) {
    dw_container->Reset();
    dw_list1->Retrieve();
  } else {
    dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kPrepared));
  }
}
