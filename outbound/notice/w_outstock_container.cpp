// outbound/notice/w_outstock_container.cpp: the container list's commands: editchanged, add,
// delete, and the container save cb_save, whose checks and write the notice's save also runs.
//
// The save checks every row (number and type filled, no number twice), gives rows without a bill
// id the head's and writes the list, deletions included even when no row is left. The button
// ends its own transaction; within the notice's save the rows go into the save's transaction,
// so head, lines and container numbers are stored together or not at all. A COMMIT that fails
// is a failed save: the rows are kept pending for a retry.
#include <string>

#include "host/frame/commit_views.hpp"
#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/weight_memo_command.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

using rt::ui::EventResult;

EventResult w_outstock::dw_container_editchanged(long row, rt::ui::Dwo dwo,
                                                 const std::string& data) {
  dw_container->editchanged(row, dwo, data);
  ole_1->Tool("btsave")->SetEnabled(true);
  return {};
}

EventResult w_outstock::cb_add_clicked() {
  dw_container->SetTransObject(sqlca);
  dw_container->AcceptText();
  dw_head->AcceptText();
  long ll_row = dw_container->InsertRow(0);
  dw_container->SetRow(ll_row);
  ole_1->Tool("btsave")->SetEnabled(true);
  return {};
}

EventResult w_outstock::cb_del_clicked() {
  dw_container->AcceptText();
  if (dw_container->RowCount() < 1) return 0;
  long ll_row = dw_container->GetRow();
  dw_container->DeleteRow(ll_row);
  ole_1->Tool("btsave")->SetEnabled(true);
  return {};
}

EventResult w_outstock::cb_save_clicked() {
  // Its refusals show once its own transaction has ended.
  host::ScopedWrite write;
  return wf_container_save(true);
}

long w_outstock::wf_container_save(bool commit) {
  dw_container->AcceptText();
  dw_head->AcceptText();
  dw_container->SetTransObject(sqlca);
  const long ll_rowcount = dw_container->RowCount();
  // Rows removed from the list still have to leave the database, also when none is left.
  if (ll_rowcount < 1 && dw_container->DeletedCount() < 1) return 0;
  if (dw_head->RowCount() < 1) return -1;
  if (dw_head->GetItem(1, "billid").IsNull()) {
    f_box("请先保存出库通知单");
    return -1;
  }
  const rt::Value status = dw_head->GetItem(1, "status");
  if (!status.IsNull() && rt::ui::Trim(status.ToText()) != outbound::status::kNotice) {
    // The text is the system's own, "入库" and all.
    f_box("单据不是入库通知状态,不能保存！");
    return -1;
  }

  for (long ll_row = 1; ll_row <= ll_rowcount; ++ll_row) {
    if (f_checknull(dw_container, "containerid", ll_row) != 1) return -1;
    if (f_checknull(dw_container, "ctype", ll_row) != 1) return -1;
    if (dw_container->GetItem(ll_row, "billid").IsNull()) {
      dw_container->SetItem(ll_row, "billid", dw_head->GetItem(1, "billid"));
    }
    const rt::Value number = dw_container->GetItem(ll_row, "containerid");
    for (long ll_row_2 = ll_row + 1; ll_row_2 <= ll_rowcount; ++ll_row_2) {
      const rt::Value later = dw_container->GetItem(ll_row_2, "containerid");
      if (number.IsNull() || later.IsNull()) continue;
      if (rt::ui::Trim(number.ToText()) == rt::ui::Trim(later.ToText())) {
        f_box("第" + std::to_string(ll_row) + "行和第" + std::to_string(ll_row_2) + "行箱号重复");
        return -1;
      }
    }
  }

  // The rows take their stored state only once the COMMIT went through, so a failed one leaves
  // them pending for the retry. Within the notice's save the frame's COMMIT is that COMMIT.
  bool stored = false;
  if (commit) {
    stored = host::CommitViews({dw_container}, {.accept_text = true}).committed;
  } else {
    stored = host::StoreView(*dw_container, true) == 1;
    if (!stored) sqlca.Rollback();
  }
  if (stored) {
    ole_1->Tool("btsave")->SetEnabled(false);
    return 0;
  }
  f_box("保存失败");
  ole_1->Tool("btsave")->SetEnabled(true);
  return -1;
}


EventResult w_outstock::cb_weight_memo_clicked() {
  outbound::OpenWeightMemo(*this, outbound::MemoGuard::SavedLines);
  return {};
}
