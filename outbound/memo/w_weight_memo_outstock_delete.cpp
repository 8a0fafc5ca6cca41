// outbound/memo/w_weight_memo_outstock_delete.cpp: releasing the current memo line, and deleting
// the memo in focus together with the release of every line attached to it.
//
// A memo line is never deleted: releasing writes the empty string into its outstock_id and
// memo_out, so it is free again. Deleting a stored memo also releases, in the database and in the
// same transaction, the lines of that memo of this bill that the window does not show. Each
// command ends its transaction; a failed step or COMMIT is rolled back and told as a failure.
#include "outbound/memo/w_weight_memo_outstock.hpp"

#include "host/frame/commit_views.hpp"
#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/toolbar.hpp"

using rt::ui::EventResult;

void w_weight_memo_outstock::ue_delete() {
  if (TriggerEvent("ue_delete_before") == 0) return;
  long row = dw_data->GetRow();
  if (row < 1) {
    rt::ui::MessageBox("提示", "没有数据可供删除。");
    return;
  }
  dw_data->SetItem(row, "outstock_id", rt::Value::FromString(""));
  dw_data->SetItem(row, "memo_out", rt::Value::FromString(""));
  dw_data->AcceptText();
  // Reset only after the COMMIT, so one that fails leaves the release pending for the next save.
  if (host::CommitViews({dw_data}, {.accept_text = true}).committed) {
    rt::Value memo_id = dw_head->RowCount() >= 1 ? dw_head->GetItem(1, "memo_id")
                                                 : rt::Value::FromString("");
    dw_data->SetTransObject(sqlca);
    dw_data->Retrieve({memo_id, BillArg()});
    rt::ui::MessageBox("提示", "删除数据成功！");
  } else {
    rt::ui::MessageBox("提示", "删除数据失败！");
  }
  ole_1->SetToolEnabled("btsave", true);
}

EventResult w_weight_memo_outstock::cb_delete_clicked() {
  if (dw_head->RowCount() < 1) return {};
  long lines = dw_data->RowCount();
  for (long r = 1; r <= lines; ++r) {
    dw_data->SetItem(r, "memo_out", rt::Value::FromString(""));
    dw_data->SetItem(r, "outstock_id", rt::Value::FromString(""));
  }
  // Only a stored head names lines in the database; a new one's number may be anything typed.
  rt::RowStatus status = dw_head->GetItemStatus(1, "");
  bool stored = status == rt::RowStatus::NotModified || status == rt::RowStatus::DataModified;
  rt::Value memo_id = dw_head->view().GetItem(1, "memo_id", rt::BufferKind::Primary, true);
  dw_head->DeleteRow(1);

  host::CommitOptions options{.accept_text = true, .write_all = true};
  if (stored) {
    // The lines not on screen (attached by someone else since the memo was loaded).
    options.before_commit = [this, memo_id] {
      return sqlca.Execute("UPDATE b_weight_memo_detail SET outstock_id = '', memo_out = '' "
                           "WHERE outstock_id = ? AND memo_out = ?",
                           {BillArg(), memo_id}) != -1;
    };
  }
  if (host::CommitViews({dw_head, dw_data}, options).committed) {
    dw_data->Reset();
    rt::ui::MessageBox("提示", "删除数据操作成功.");
  } else {
    rt::ui::MessageBox("提示", "删除数据操作失败.");
  }
  TriggerEvent("ue_query");
  return {};
}
