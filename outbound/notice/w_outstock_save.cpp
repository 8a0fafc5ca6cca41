// outbound/notice/w_outstock_save.cpp: the save check ue_save_before and the save ue_save.
//
// The check refuses at the first failing column (the host's null check tells the clerk), stamps
// operator and time, numbers a new bill, writes the bill id into every line and container row and
// writes the container rows into the save's transaction, which the frame's store of head and
// lines then commits (or rolls back) with them. A stored bill must still be a notice, read under
// the write lock. It runs no SQL of its own beyond that, the numbering and that write; a refusal
// is rolled back by the frame's ue_save.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_quantities.hpp"
#include "outbound/common/stored_status.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"

long w_outstock::ue_save_before() {
  w_bill::ue_save_before();
  if (dw_head->RowCount() < 1) return 0;
  ib_save_success = false;

  for (const char* column : {"order_id", "pick_type", "truck_no", "driver", "driver_phone",
                             "if_pay_now", "if_manu_fee"}) {
    if (f_checknull(dw_head, column, 1) != 1) return 0;
  }
  for (long row = 1; row <= dw_detail->RowCount(); ++row) {
    for (const char* column : {"materiel_code", "amount_plan", "unit_id", "unit_status", "spec"}) {
      if (f_checknull(dw_detail, column, row) != 1) return 0;
    }
    if (outbound::CheckLineQuantities(*dw_detail, row, "amount_plan",
                                      "请填写物料的计划数量，再保存") != 1) {
      return 0;
    }
  }

  dw_head->SetItem(1, "operator", rt::Value::FromString(gs_user_id));
  dw_head->SetItem(1, "operate_time", rt::Value::FromDateTime(f_getdate()));

  // A head never stored keeps the id drawn by an earlier, refused attempt, unless another
  // program has stored a bill under it since (nothing of this bill stood under it then). The
  // look is taken under the write lock: a program still storing that id is waited for, so our
  // container rows never land under its bill.
  rt::Value head_billid = dw_head->GetItem(1, "billid");
  rt::RowStatus head_status = dw_head->GetItemStatus(1, "");
  bool head_new = head_status == rt::RowStatus::New || head_status == rt::RowStatus::NewModified;
  bool kept_id_taken = false;
  if (!head_billid.IsNull() && head_new) {
    if (sqlca.BeginImmediate() != 0) {
      f_box("生成出库单号失败! error:" + sqlca.SQLErrText);
      return 0;
    }
    const int taken = wf_outstock_id_taken(head_billid.ToText());
    if (taken == -1) {
      f_box("生成出库单号失败! error:" + sqlca.SQLErrText);
      return 0;
    }
    kept_id_taken = taken == 1;
  } else if (!head_new) {
    // A stored bill is saved here only while it is still a notice: once prepared, its lines
    // hold stock locks that only the later windows move, so an edit from a page loaded before
    // would leave the locks behind. The write lock stays until the frame's COMMIT.
    if (outbound::LockStoredStatus(head_billid, outbound::status::kNotice, "出库通知", "保存") != 1) {
      return 0;
    }
  }
  std::string ls_billid;
  if (head_billid.IsNull() || kept_id_taken) {
    ls_billid = wf_get_outstock_id();
    if (ls_billid.empty()) {
      f_box("生成出库单号失败! error:" + sqlca.SQLErrText);
      return 0;
    }
    dw_head->SetItem(1, "billid", rt::Value::FromString(ls_billid));
  } else {
    ls_billid = head_billid.ToText();
  }

  const rt::Value billid = rt::Value::FromString(ls_billid);
  for (long row = 1; row <= dw_detail->RowCount(); ++row) dw_detail->SetItem(row, "outstock_id", billid);
  dw_container->SetTransObject(sqlca);
  for (long row = 1; row <= dw_container->RowCount(); ++row) dw_container->SetItem(row, "billid", billid);

  // Written into the save's transaction: the frame's COMMIT stores them with head and lines.
  if (wf_container_save(false) == -1) {
    f_box("保存箱号信息失败");
    return 0;
  }

  ib_if_newmodified = dw_head->GetItemStatus(1, "") == rt::RowStatus::NewModified;
  return 1;
}

void w_outstock::ue_save() {
  w_bill::ue_save();
  // The container rows were committed with head and lines; only now do they count as stored.
  // A failed save leaves the bill to save again, container numbers included.
  if (ib_save_success) {
    dw_container->ResetUpdate();
  } else {
    ole_1->Tool("btsave")->SetEnabled(true);
  }
  // Re-saving a stored bill changes neither the print tool nor the list.
  if (ib_if_newmodified && ib_save_success) {
    ole_1->Tool("btprint")->SetEnabled(true);
    dw_list1->SetTransObject(sqlca);
    // The list shows the bill just saved, wherever its id sorts.
    wf_retrieve_list(dw_head->GetItem(1, "billid"));
  }
}

int w_outstock::wf_outstock_id_taken(const std::string& billid) {
  rt::Value count = rt::Value::FromLong(0);
  if (sqlca.SelectInto("SELECT COUNT(*) FROM b_outstock WHERE billid = ?",
                       {rt::Value::FromString(billid)}, {&count}) == -1) {
    return -1;
  }
  return !count.IsNull() && count.AsLong() > 0 ? 1 : 0;
}
