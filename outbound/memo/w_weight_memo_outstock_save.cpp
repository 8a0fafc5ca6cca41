// outbound/memo/w_weight_memo_outstock_save.cpp: saving the memo in focus: the memo number is
// required, the head is stamped with the bill and its order, head and lines go in one transaction.
//
// The outcome is told with the system message box "提示". A failed update or a failed COMMIT is
// rolled back and reported as failure, and both views get back their unsaved rows, so the next
// save writes them again.
#include "outbound/memo/w_weight_memo_outstock.hpp"

#include "host/frame/commit_views.hpp"
#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/toolbar.hpp"

long w_weight_memo_outstock::ue_save_before() {
  w_dw_father_1dw::ue_save_before();
  dw_head->AcceptText();
  if (f_checknull(dw_head, "memo_id", 1) != 1) return 0;
  dw_head->SetItem(1, "outstock_id", rt::Value::FromString(is_outstock_id));
  dw_head->SetItem(1, "order_id", rt::Value::FromString(is_orderid));
  return 1;
}

void w_weight_memo_outstock::ue_save() {
  host::ScopedWrite write;
  if (ue_save_before() == 0) return;
  // Both views are always written (the lines also after a refused head): one ROLLBACK undoes
  // either. Statuses are reset only after the COMMIT, so a failed one leaves the memo to save.
  if (host::CommitViews({dw_head, dw_data}, {.accept_text = true, .write_all = true}).committed) {
    ole_1->SetToolEnabled("btsave", false);
    rt::ui::MessageBox("提示", "保存数据成功!");
    ib_save_success = true;
    ib_canexit = true;
    TriggerEvent("ue_query");
    return;
  }
  rt::ui::MessageBox("提示", "保存数据失败!");
  ole_1->SetToolEnabled("btsave", true);
}
