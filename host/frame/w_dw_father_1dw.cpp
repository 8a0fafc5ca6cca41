// host/frame/w_dw_father_1dw.cpp: the single-view frame's controls and commands.
#include "host/frame/w_dw_father_1dw.hpp"

#include "host/frame/commit_views.hpp"
#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

// Runs a window over one data view: query, append, delete, save and close act on dw_data, reached
// through the toolbar or by event name. Delete and save open a host::ScopedWrite, ask their
// overridable check and hand dw_data to host::CommitViews, reporting its error when nothing was
// committed. open binds dw_data to sqlca, so it has to run before a command reaches the database.
// Query, append and delete return at once while dw_data has no view.
w_dw_father_1dw::w_dw_father_1dw(std::string class_name) : rt::ui::Window(std::move(class_name)) {
  SetGeometry(0, 0, 3945, 2564);
  ole_1 = &Add<rt::ui::Toolbar>("ole_1");
  ole_1->SetGeometry(0, 0, 3945, 220);
  ole_1->AddTool("toolbar", "btadd", "增加", "ue_add");
  ole_1->AddTool("toolbar", "btdelete", "删除", "ue_delete");
  ole_1->AddTool("toolbar", "btsave", "保存", "ue_save");
  ole_1->AddTool("toolbar", "btquery", "查询", "ue_query");
  ole_1->AddTool("toolbar", "btclose", "关闭", "ue_close");
  dw_data = &Add<rt::ui::DataWindow>("dw_data");
  dw_data->SetGeometry(0, 232, 3904, 2048);
  st_vrow = &Add<rt::ui::StaticText>("st_vrow");
  st_vrow->SetGeometry(5, 2296, 3803, 84);

  // The tools above name these events. The lambdas call virtual methods when the event fires, so a
  // derived window's override runs although this base constructor registers them.
  RegisterEvent("ue_query", [this] { ue_query(); });
  RegisterEvent("ue_add", [this] { ue_add(); });
  RegisterEvent("ue_delete", [this] { ue_delete(); });
  RegisterEvent("ue_delete_before", [this] { return ue_delete_before(); });
  RegisterEvent("ue_save", [this] { ue_save(); });
  RegisterEvent("ue_save_before", [this] { return ue_save_before(); });
  RegisterEvent("ue_close", [this] { ue_close(); });
  dw_data->on.itemchanged = [this](long r, rt::ui::Dwo d, const std::string& s) {
    return dw_data_itemchanged(r, d, s);
  };
  dw_data->on.rowfocuschanged = [this](long r) { return dw_data_rowfocuschanged(r); };
}

EventResult w_dw_father_1dw::open() {
  if (dw_data->HasView()) dw_data->SetTransObject(sqlca);
  return {};
}

EventResult w_dw_father_1dw::dw_data_rowfocuschanged(long currentrow) {
  ShowRow();
  return 0;
}

// Without a view the count is taken as 0. Row 3 of 12 reads "第 3 行 / 共 12 行".
void w_dw_father_1dw::ShowRow() {
  long count = dw_data->HasView() ? dw_data->RowCount() : 0;
  st_vrow->SetText("第 " + std::to_string(dw_data->GetRow()) + " 行 / 共 " +
                   std::to_string(count) + " 行");
}

void w_dw_father_1dw::ue_query() {
  // Retrieve() below passes no argument, so a view whose definition lists some is left untouched.
  if (!dw_data->HasView() || !dw_data->view().def().arguments.empty()) return;
  dw_data->Retrieve();
  ShowRow();
}

void w_dw_father_1dw::ue_add() {
  if (!dw_data->HasView()) return;
  long row = dw_data->InsertRow(0);
  // Below 1 nothing was appended: cursor, focus and ib_canexit stay as they were.
  if (row < 1) return;
  dw_data->ScrollToRow(row);
  dw_data->SetRow(row);
  dw_data->SetFocus();
  ib_canexit = false;
  ShowRow();
}

void w_dw_father_1dw::ue_delete() {
  if (!dw_data->HasView()) return;
  long row = dw_data->GetRow();
  if (row < 1 || row > dw_data->RowCount()) return;
  // Button 2 (No) is the default and only answer 1 goes on. Asking before the ScopedWrite exists
  // keeps its transaction from waiting on the clerk.
  if (rt::ui::MessageBox("提示", "确定要删除吗?", rt::ui::Icon::Question, rt::ui::Buttons::YesNo,
                         2) != 1) {
    return;
  }
  host::ScopedWrite write;  // a guard's refusal is rolled back before it shows
  EventResult guard = ue_delete_before();
  // Only an explicit 0 stops here, while the view still holds the row.
  if (guard.has_value() && *guard == 0) return;
  dw_data->DeleteRow(row);
  host::CommitResult stored = host::CommitViews({dw_data});
  if (!stored.committed) {
    ib_canexit = false;
    f_box("删除失败! error:" + stored.error);
  }
  ShowRow();
}

void w_dw_father_1dw::ue_save() {
  // What the checks tell while the save's transaction is open shows after it has ended.
  host::ScopedWrite write;
  ib_save_success = false;
  // Order matters: AcceptText puts the text still being typed into the row, so ue_save_before
  // checks final values; it is not asked when that text is rejected.
  if (!dw_data->HasView() || dw_data->AcceptText() != 1 || ue_save_before() != 1) {
    write.Rollback();
    ib_canexit = !HasUnsavedData();
    return;
  }
  host::CommitResult stored = host::CommitViews({dw_data});
  if (!stored.committed) {
    ib_canexit = false;
    f_box("保存失败! error:" + stored.error);
    return;
  }
  ib_save_success = true;
  ib_canexit = true;
}

bool w_dw_father_1dw::HasUnsavedData() const {
  if (!dw_data->HasView()) return false;
  // Text typed but not yet accepted is in neither count, hence the separate test.
  return dw_data->ModifiedCount() + dw_data->DeletedCount() > 0 || dw_data->HasPendingEdit();
}

void w_dw_father_1dw::ue_close() {
  if (HasUnsavedData() &&
      rt::ui::MessageBox("提示", "数据已修改，是否放弃修改?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return;
  }
  rt::ui::Close(*this);
}
