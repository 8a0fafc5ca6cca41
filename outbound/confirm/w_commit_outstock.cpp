// outbound/confirm/w_commit_outstock.cpp: w_commit_outstock's construction, its open event and
// the small commands: add (binds only), the delete guard (refuses all), the next step to
// completion, the list colour rule and the weight-memo button.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the confirmation views and adds the window's and the detail page's own controls, each brought
// to the front of its parent. The container list and its buttons take no input here.
#include "outbound/confirm/w_commit_outstock.hpp"

#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_page.hpp"
#include "outbound/common/weight_memo_command.hpp"
#include "platform/db/transaction.hpp"

using rt::ui::EventResult;

w_commit_outstock::w_commit_outstock() : w_bill("w_commit_outstock") {
  SetTitle("出库确认(代客户)");
  is_print_window = "w_print_outstock";  // the frame's print tool prints the bill shown
  SetTag("m405");
  Resize(4187, 2408);
  CreateControls();
  WireEvents();
}

void w_commit_outstock::CreateControls() {
  tab_1->SetGeometry(tab_1->x(), 252, 4078, 2064);
  tabpage_1->Resize(4041, 1936);
  tabpage_2->Resize(4041, 1936);
  dw_list1->SetDataObject("d_commit_outstock_list");
  dw_list2->SetDataObject("d_commit_outstock_list");
  dw_list2->SetGeometry(dw_list2->x(), 36, 539, 1908);
  dw_head->SetDataObject("d_commit_outstock_head");
  dw_head->SetGeometry(567, 36, 3474, 1084);
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_commit_outstock_detail");
  dw_detail->SetGeometry(562, 1148, 3470, 796);

  namespace pg = outbound::page;
  // The detail page's own controls, after the frame's, in the page's order.
  dw_outorder_head = &pg::AddHiddenView(*tabpage_2, "dw_outorder_head", "d_outorder_head",
                                        {1403, 928, 686, 400}, 40);
  dw_outstock_detail = &pg::AddHiddenView(*tabpage_2, "dw_outstock_detail",
                                          "d_commit_outstock_detail", {146, 92, 1641, 692}, 30);
  // Over the empty lower right of the head form, the buttons stacked beside it.
  dw_container = &pg::AddContainerList(*tabpage_2, "d_commit_outstock_container",
                                       {2811, 620, 891, 484}, 11);
  pg::ContainerButtons trio =
      pg::AddContainerButtons(*tabpage_2, 3712, {692, 828, 960}, {21, 31, 50}, 183, 92);
  cb_add = trio.cb_add;
  cb_del = trio.cb_del;
  cb_save = trio.cb_save;
  // The window's own controls, after the frame's.
  dw_outorder_detail = &pg::AddHiddenView(*this, "dw_outorder_detail", "d_outorder_detail",
                                          {2336, 1264, 686, 400}, 50);
  cb_weight_memo = &pg::AddMemoButton(*this, {3616, 232, 457, 92}, 60);

  pg::BringToFront({dw_outorder_head, dw_outstock_detail, dw_container, cb_add, cb_del, cb_save,
                    dw_outorder_detail, cb_weight_memo});
  // Container numbers are the notice's to change: here the buttons have no action.
  for (rt::ui::CommandButton* button : {cb_add, cb_del, cb_save}) button->SetEnabled(false);
}

void w_commit_outstock::WireEvents() {
  RegisterEvent("ue_change_lock", [this] { return ue_change_lock() ? 1 : 0; });
  cb_weight_memo->on.clicked = [this] { return cb_weight_memo_clicked(); };
  // Runs before the click moves the row: only a click on the current row needs the load here.
  dw_list2->on.clicked = [this](int, int, long row, rt::ui::Dwo) -> EventResult {
    wf_load_clicked_row(row);
    return 0;
  };
}

EventResult w_commit_outstock::open() {
  w_bill::open();
  SetY(0);
  dw_list1->Retrieve();
  ib_edit_detail = false;
  for (const char* tool : {"btadd", "btdelete", "btsave"}) {
    if (rt::ui::ToolItem* item = ole_1->Tool(tool)) item->SetEnabled(false);
  }
  return {};
}

void w_commit_outstock::ue_add() {
  // Replaces the frame's add: a confirmation never starts a bill or a line.
  dw_head->SetTransObject(sqlca);
  dw_detail->SetTransObject(sqlca);
}

EventResult w_commit_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  return 0;
}

void w_commit_outstock::ue_next() {
  w_bill::ue_next();
  // Moving on closes this window: unsaved edits are asked about first, as the close tool does.
  outbound::GoToNextStep(*this, "m_出库完成", outbound::UnsavedEdits::Ask);
}

EventResult w_commit_outstock::dw_list1_retrieveend(rt::RetrieveCount rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  outbound::ColourBillLists(*this);
  return 0;
}

EventResult w_commit_outstock::cb_weight_memo_clicked() {
  outbound::OpenWeightMemo(*this, outbound::MemoGuard::None);
  return {};
}
