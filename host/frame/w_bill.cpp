// host/frame/w_bill.cpp: the bill-window frame's controls, wiring and shared commands.
//
// The commands keep one rule: whatever a save or a deletion began on sqlca is ended here, with
// COMMIT only when every step succeeded and ROLLBACK with a report otherwise, so that stock work
// done by a window's ue_save_before never stays pending after a refused or failed save.
#include "host/frame/w_bill.hpp"

#include <algorithm>
#include <tuple>

#include "host/frame/commit_views.hpp"
#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

w_bill::w_bill(std::string class_name) : rt::ui::Window(std::move(class_name)) {
  SetGeometry(0, 0, 4183, 2520);

  ole_1 = &Add<rt::ui::Toolbar>("ole_1");
  ole_1->SetGeometry(0, 0, 4183, 220);
  const struct {
    const char *name, *caption, *event;
  } tools[] = {
      {"btadd", "增加", "ue_add"},       {"btdelete", "删除", "ue_delete"},
      {"btsave", "保存", "ue_save"},     {"btquery", "查询", "ue_query"},
      {"btnext", "下一步", "ue_next"},   {"btconfirm", "确认", "ue_confirm"},
      {"btblankout", "作废", "ue_blankout"}, {"btprint", "打印", "ue_print"},
      {"btclose", "关闭", "ue_close"},
  };
  for (const auto& tool : tools) ole_1->AddTool("toolbar", tool.name, tool.caption, tool.event);

  // Shown only while it holds a status of the frame's; windows may put their own text in it.
  st_1 = &Add<rt::ui::StaticText>("st_1");
  st_1->SetGeometry(1900, 168, 1600, 64);
  st_1->SetVisible(false);

  tab_1 = &Add<rt::ui::Tab>("tab_1");
  tab_1->SetGeometry(5, 252, 4082, 2064);
  tabpage_1 = &tab_1->AddPage("tabpage_1", "列表");
  tabpage_1->Resize(4046, 1936);
  tabpage_2 = &tab_1->AddPage("tabpage_2", "明细");
  tabpage_2->Resize(4046, 1936);

  dw_list1 = &tabpage_1->Add<rt::ui::DataWindow>("dw_list1");
  dw_list1->SetGeometry(9, 16, 4023, 1904);
  dw_list2 = &tabpage_2->Add<rt::ui::DataWindow>("dw_list2");
  dw_list2->SetGeometry(0, 24, 539, 1904);
  dw_head = &tabpage_2->Add<rt::ui::DataWindow>("dw_head");
  dw_head->SetGeometry(567, 24, 3474, 1084);
  dw_detail = &tabpage_2->Add<rt::ui::DataWindow>("dw_detail");
  dw_detail->SetGeometry(562, 1124, 3470, 824);
  // Each row of the lists is a bill: Tab goes on to the next control, never into the next bill.
  dw_list1->SetTabLeaves(true);
  dw_list2->SetTabLeaves(true);

  WireEvents();
}

void w_bill::WireEvents() {
  RegisterEvent("ue_add", [this] { ue_add(); });
  RegisterEvent("ue_save", [this] { ue_save(); });
  RegisterEvent("ue_save_before", [this] { return ue_save_before(); });
  RegisterEvent("ue_delete", [this] { ue_delete(); });
  RegisterEvent("ue_delete_before", [this] { return ue_delete_before(); });
  RegisterEvent("ue_query", [this] { ue_query(); });
  RegisterEvent("ue_print", [this] { ue_print(); });
  RegisterEvent("ue_next", [this] { ue_next(); });
  RegisterEvent("ue_blankout", [this] { ue_blankout(); });
  RegisterEvent("ue_confirm", [this] { ue_confirm(); });
  RegisterEvent("ue_close", [this] { ue_close(); });

  dw_list1->on.retrieveend = [this](rt::RetrieveCount n) { return dw_list1_retrieveend(n); };
  dw_list1->on.getfocus = [this] { return dw_list1_getfocus(); };
  dw_list1->on.clicked = [this](int x, int y, long r, rt::ui::Dwo d) {
    return dw_list1_clicked(x, y, r, d);
  };
  dw_list2->on.rowfocuschanged = [this](long r) {
    EventResult result = dw_list2_rowfocuschanged(r);
    wf_clear_result(false);
    return result;
  };
  dw_list2->on.getfocus = [this] { return dw_list2_getfocus(); };
  dw_head->on.itemchanged = [this](long r, rt::ui::Dwo d, const std::string& s) {
    wf_clear_result(true);
    return dw_head_itemchanged(r, d, s);
  };
  dw_head->on.editchanged = [this](long r, rt::ui::Dwo d, const std::string& s) {
    wf_clear_result(true);
    return dw_head_editchanged(r, d, s);
  };
  dw_head->on.getfocus = [this] { return dw_head_getfocus(); };
  dw_detail->on.itemchanged = [this](long r, rt::ui::Dwo d, const std::string& s) {
    wf_clear_result(true);
    return dw_detail_itemchanged(r, d, s);
  };
  dw_detail->on.editchanged = [this](long, rt::ui::Dwo, const std::string&) -> EventResult {
    wf_clear_result(true);
    return 0;
  };
  dw_detail->on.rowfocuschanged = [this](long r) { return dw_detail_rowfocuschanged(r); };
  dw_detail->on.clicked = [this](int x, int y, long r, rt::ui::Dwo d) {
    return dw_detail_clicked(x, y, r, d);
  };
  dw_detail->on.doubleclicked = [this](int x, int y, long r, rt::ui::Dwo d) {
    return dw_detail_doubleclicked(x, y, r, d);
  };
  dw_detail->on.rbuttondown = [this](int x, int y, long r, rt::ui::Dwo d) {
    return dw_detail_rbuttondown(x, y, r, d);
  };
  dw_detail->on.key = [this](int k, int f) { return dw_detail_key(k, f); };
  dw_detail->on.getfocus = [this] { return dw_detail_getfocus(); };
}

EventResult w_bill::open() {
  for (rt::ui::DataWindow* dw : {dw_list1, dw_list2, dw_head, dw_detail}) {
    if (dw->HasView()) dw->SetTransObject(sqlca);
  }
  if (dw_list1->HasView()) dw_list2->ShareData(*dw_list1);
  own_width_ = width();
  own_height_ = height();
  placed_.clear();
  for (auto [control, wide, tall] : {std::tuple<rt::ui::Control*, bool, bool>{tab_1, true, true},
                                     {tabpage_1, true, true}, {tabpage_2, true, true},
                                     {dw_list1, true, true}, {dw_list2, false, true},
                                     {dw_head, true, false}, {dw_detail, true, true}}) {
    placed_.push_back({control, control->width(), control->height(), wide, tall});
  }
  return {};
}

EventResult w_bill::resize(int, int, int) {
  if (placed_.empty()) return {};
  const int grow_x = std::max(0, width() - own_width_), grow_y = std::max(0, height() - own_height_);
  for (const Placed& p : placed_) {
    p.control->Resize(p.width + (p.wide ? grow_x : 0), p.height + (p.tall ? grow_y : 0));
  }
  return {};
}

void w_bill::ue_print() {
  if (is_print_window.empty() || dw_head->RowCount() < 1) return;
  rt::ui::OpenWithParm(is_print_window, dw_head->GetItemString(1, "billid"), this);
}

EventResult w_bill::dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo) {
  if (!dw_list1->HasRow(row) || !dw_list2->HasView()) return 0;
  if (row != dw_list2->GetRow()) dw_list2->SetRow(row);
  return dw_list2->GetRow() == row ? 0 : 1;
}

EventResult w_bill::dw_list1_getfocus() {
  ii_currentdw = 1;
  return 0;
}
EventResult w_bill::dw_list2_getfocus() {
  ii_currentdw = 1;
  return 0;
}
EventResult w_bill::dw_head_getfocus() {
  ii_currentdw = 3;
  return 0;
}
EventResult w_bill::dw_detail_getfocus() {
  ii_currentdw = 2;
  return 0;
}

// ---------------------------------------------------------------------------------------- add

void w_bill::ue_add() {
  ib_new_bill = false;
  if (ii_currentdw == 2 && dw_head->HasView() && dw_head->RowCount() >= 1) {
    wf_new_line();
  } else {
    wf_new_bill();
  }
  wf_enable_save();
}

void w_bill::wf_enable_save() {
  if (rt::ui::ToolItem* tool = ole_1->Tool("btsave")) tool->SetEnabled(true);
}

void w_bill::wf_new_bill() {
  if (!dw_head->HasView()) return;
  // Starting over the bill shown must not drop what the clerk typed without asking.
  if (f_get_dw_status(dw_list2) != 0) return;
  dw_head->Reset();
  if (dw_detail->HasView()) dw_detail->Reset();
  long row = dw_head->InsertRow(0);
  ib_new_bill = row >= 1;
  tab_1->SelectTab(2);
  dw_head->ScrollToRow(row);
  dw_head->SetFocus();
  ii_currentdw = 3;
  st_1->SetVisible(false);
}

void w_bill::wf_new_line() {
  if (!dw_detail->HasView()) return;
  long row = dw_detail->InsertRow(0);
  if (row < 1) return;
  tab_1->SelectTab(2);
  dw_detail->ScrollToRow(row);
  dw_detail->SetRow(row);
  dw_detail->SetFocus();
  ii_currentdw = 2;
}

// --------------------------------------------------------------------------------------- save

void w_bill::ue_save() {
  // Refusals and failures found while the save's transaction is open are shown after its
  // COMMIT or ROLLBACK, so no box holds the write lock while it waits for the clerk; whatever
  // the save began and did not commit is rolled back, however it ends.
  host::ScopedWrite write;
  ib_save_success = false;
  st_1->SetVisible(false);
  if (!dw_head->HasView() || !dw_detail->HasView()) {
    write.Rollback();
    return;
  }
  // A text the edit style refuses has been told to the clerk by the control already.
  if (dw_head->AcceptText() != 1 || dw_detail->AcceptText() != 1 || ue_save_before() != 1) {
    write.Rollback();
    return;
  }
  host::CommitResult stored = host::CommitViews({dw_head, dw_detail});
  if (!stored.committed) {
    f_box("保存失败! error:" + stored.error);
    return;
  }
  ib_save_success = true;
  st_1->SetText("保存成功");
  st_1->SetVisible(true);
  is_result_bill_ = dw_head->RowCount() >= 1 ? dw_head->GetItemString(1, "billid") : std::string();
}

void w_bill::wf_clear_result(bool edited) {
  if (!st_1->visible()) return;
  const std::string shown = dw_head->RowCount() >= 1 ? dw_head->GetItemString(1, "billid") : std::string();
  if (edited || shown != is_result_bill_) st_1->SetVisible(false);
}

// ------------------------------------------------------------------------------------- delete

void w_bill::ue_delete() {
  bool lines = ii_currentdw == 2;
  rt::ui::DataWindow* target = lines ? dw_detail : dw_head;
  if (!target->HasView()) return;
  long row = lines ? dw_detail->GetRow() : (dw_head->RowCount() >= 1 ? 1 : 0);
  if (row < 1 || row > target->RowCount()) return;
  // The question comes before the guard: a guard may store work of its own (the notice deletes
  // and commits the bill's container numbers), which a "no" must not leave behind.
  if (rt::ui::MessageBox("提示", "确定要删除吗?", rt::ui::Icon::Question, rt::ui::Buttons::YesNo,
                         2) != 1) {
    return;
  }
  host::ScopedWrite write;  // what the guard and the deletion tell waits for their transaction
  EventResult guard = ue_delete_before();
  if (guard.has_value() && *guard == 0) return;
  if (lines) {
    dw_detail->DeleteRow(row);
    ue_save();  // the bill is stored through the window's own save and its checks
    return;
  }
  if (wf_delete_bill() == 1) ue_query();
}

int w_bill::wf_delete_bill() {
  if (dw_detail->HasView()) {
    while (dw_detail->RowCount() > 0) dw_detail->DeleteRow(dw_detail->RowCount());
  }
  while (dw_head->RowCount() > 0) dw_head->DeleteRow(dw_head->RowCount());
  // Lines first: a head never goes while its lines stay.
  host::CommitResult stored = host::CommitViews({dw_detail, dw_head});
  if (!stored.committed) {
    f_box("删除失败! error:" + stored.error);
    return -1;
  }
  return 1;
}

// -------------------------------------------------------------------------------- query, close

void w_bill::ue_query() {
  if (dw_list1->HasView()) dw_list1->Retrieve();
}

void w_bill::wf_retrieve_list(const rt::Value& billid) {
  if (!dw_list1->HasView()) return;
  dw_list1->Retrieve();
  if (billid.IsNull() || !dw_list2->HasView()) return;
  // The list sorts bill ids as text, newest first: a saved bill need not come first.
  const std::string wanted = rt::ui::Trim(billid.ToText());
  for (long row = 1; dw_list2->HasRow(row); ++row) {
    if (rt::ui::Trim(dw_list2->GetItemString(row, "billid")) != wanted) continue;
    if (row != dw_list2->GetRow()) dw_list2->SetRow(row);
    dw_list1->SetRow(row);
    return;
  }
}

void w_bill::ue_close() {
  if (f_get_dw_status(dw_list2) != 0) return;
  rt::ui::Close(*this);
}
