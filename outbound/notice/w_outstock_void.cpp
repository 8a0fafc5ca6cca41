// outbound/notice/w_outstock_void.cpp: voiding a notice (ue_blankout), the delete guard
// (ue_delete_before) and the next step to preparation (ue_next).
//
// The void re-reads the bill and, in one transaction, deletes its fee receipts and receivables
// and sets it to "0"; it refuses a bill whose stored status has moved on from "1", since another
// window may hold its stock locks. The delete guard writes the container deletions into the
// frame's transaction, which commits them together with the bill's deletion or rolls all back.
#include <string>

#include "host/functions/globals.hpp"
#include "host/menu/m_main.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

// The statement outcome a void accepts: success, or for a delete no row to delete.
bool Succeeded(long sqlcode, bool none_is_success) {
  return sqlcode == 0 || (none_is_success && sqlcode == 100);
}

}  // namespace

void w_outstock::ue_blankout() {
  w_bill::ue_blankout();
  if (dw_head->RowCount() < 1) return;
  if (rt::ui::MessageBox("提示", "单据是否需要作废?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return;
  }
  const rt::Value billid = dw_head->GetItem(1, "billid");
  // A head never saved has no id: the messages then name an empty one.
  const std::string ls_billid = billid.IsNull() ? "" : billid.ToText();

  dw_head->SetTransObject(sqlca);
  dw_detail->SetTransObject(sqlca);
  dw_head->Retrieve({billid});
  dw_detail->Retrieve({billid});
  if (dw_head->RowCount() < 1) {
    f_box("单据" + ls_billid + "已经不存在,无法作废!");
    return;
  }
  if (rt::ui::Trim(dw_head->GetItemString(1, "status")) != outbound::status::kNotice) {
    f_box("单据" + ls_billid + "已不是出库通知状态,无法作废!");
    return;
  }

  const rt::Value id = rt::Value::FromString(ls_billid);
  bool ok = Succeeded(sqlca.Execute("DELETE FROM f_fee_recieve WHERE recievable_id IN "
                                    "(SELECT detail_id FROM f_fee_recievable WHERE relate_billid = ?)",
                                    {id}),
                      true);
  ok = ok && Succeeded(sqlca.Execute("DELETE FROM f_fee_recievable WHERE relate_billid = ?", {id}),
                       true);
  // Guarded by the status as well: a bill moved on since the re-read is found by no row.
  bool moved_on = false;
  if (ok) {
    long rc = sqlca.Execute("UPDATE b_outstock SET status = '0' WHERE billid = ? AND status = '1'",
                            {id});
    moved_on = rc == 100;
    ok = rc == 0;
  }
  if (moved_on) {
    sqlca.Rollback();
    f_box("单据" + ls_billid + "已不是出库通知状态,无法作废!");
    return;
  }
  if (ok && sqlca.Commit() == 0) {
    f_box("单据" + ls_billid + "作废成功!");
    // A voided bill is no notice any more: it leaves the detail page, so nobody edits it on.
    dw_head->Reset();
    dw_detail->Reset();
    dw_container->Reset();
    st_1->SetVisible(false);
    TriggerEvent("ue_query");
    return;
  }
  // Read before ROLLBACK, which clears it (a failed COMMIT has already rolled back).
  const std::string error = sqlca.SQLErrText;
  sqlca.Rollback();
  f_box("单据" + ls_billid + "作废失败! error:" + error);
}

EventResult w_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  // Lines current: the frame deletes one line and saves; the container numbers stay.
  if (ii_currentdw != 1 && ii_currentdw != 3) return 1;
  for (long n = dw_container->RowCount(); n > 0; --n) dw_container->DeleteRow(1);
  // No COMMIT here: the frame's deletion of the bill commits these with it, or rolls back all.
  if (dw_container->Update() == 1) return 1;
  sqlca.Rollback();
  f_box("集装箱删除失败!");
  return 0;
}

void w_outstock::ue_next() {
  w_bill::ue_next();
  rt::ui::MenuItem* outbound_menu = m_main().Item("m_出库管理");
  rt::ui::MenuItem* prepare = outbound_menu ? outbound_menu->Item("m_出库准备") : nullptr;
  if (prepare == nullptr || !prepare->enabled()) return;
  prepare->TriggerEvent("clicked");
  rt::ui::Close(*this);
}
