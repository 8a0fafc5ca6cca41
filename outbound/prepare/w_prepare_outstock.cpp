// outbound/prepare/w_prepare_outstock.cpp: w_prepare_outstock's construction, its open event, the
// colour rule of its lists, the refused add and delete, the memo button and the next step.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the preparation views and adds the container list with its three dead buttons, the memo button
// and the hidden order views. Nothing here writes to the database.
#include "outbound/prepare/w_prepare_outstock.hpp"

#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_page.hpp"
#include "outbound/common/weight_memo_command.hpp"
#include "platform/db/transaction.hpp"

using rt::ui::EventResult;

w_prepare_outstock::w_prepare_outstock() : w_bill("w_prepare_outstock") {
  SetTitle("出库准备");
  is_print_window = "w_print_outstock";  // the frame's print tool prints the bill shown
  SetTag("m403");
  Resize(4183, 2520);
  CreateControls();
  WireEvents();
}

void w_prepare_outstock::CreateControls() {
  st_1->SetText(
      "开发注意：dw_data 主表FreeForm, dw_data_grid放从表Grid，dw_list放主表单据字段Tabular");
  dw_list1->SetDataObject("d_prepare_outstock_list");
  dw_list2->SetDataObject("d_prepare_outstock_list");
  dw_head->SetDataObject("d_prepare_outstock_head");
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_prepare_outstock_detail");
  dw_detail->BindKey('S', rt::ui::key::kControl);  // the split (dw_detail_key)

  namespace page = outbound::page;
  // The container list lies over the empty lower right of the head, the buttons stacked beside it.
  dw_container = &page::AddContainerList(*tabpage_2, "d_prepare_outstock_container",
                                         {2811, 604, 882, 484}, 11);
  page::ContainerButtons buttons =
      page::AddContainerButtons(*tabpage_2, 3707, {760, 876, 992}, {50, 60, 70}, 183, 92);
  cb_add = buttons.cb_add;
  cb_del = buttons.cb_del;
  cb_save = buttons.cb_save;
  dw_outorder_head = &page::AddHiddenView(*tabpage_2, "dw_outorder_head", "d_outorder_head",
                                          {594, 24, 2459, 1364}, 40);
  dw_outorder_detail = &page::AddHiddenView(*this, "dw_outorder_detail", "d_outorder_detail",
                                            {622, 1716, 1166, 512}, 50);
  cb_weight_memo = &page::AddMemoButton(*this, {3616, 232, 457, 92}, 60);
  page::BringToFront({dw_container, cb_add, cb_del, cb_save, dw_outorder_head,
                      dw_outorder_detail, cb_weight_memo});
  // For the window's whole life: nothing here stores container numbers.
  for (rt::ui::CommandButton* dead : {cb_add, cb_del, cb_save}) dead->SetEnabled(false);
}

void w_prepare_outstock::WireEvents() {
  cb_weight_memo->on.clicked = [this] { return cb_weight_memo_clicked(); };
}

EventResult w_prepare_outstock::open() {
  w_bill::open();
  Move(0, 0);
  dw_container->SetTransObject(sqlca);
  dw_list1->Retrieve();
  ib_edit_detail = false;
  for (const char* tool : {"btadd", "btdelete"}) {
    if (rt::ui::ToolItem* item = ole_1->Tool(tool)) item->SetEnabled(false);
  }
  return {};
}

EventResult w_prepare_outstock::dw_list1_retrieveend(rt::RetrieveCount rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  outbound::ColourBillLists(*this);
  return 0;
}

void w_prepare_outstock::ue_add() {
  // Replaces the frame's add: this window never creates a bill or a line.
}

EventResult w_prepare_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  return 0;  // nothing of a bill is ever deleted here
}

EventResult w_prepare_outstock::cb_weight_memo_clicked() {
  // Opens over unsaved changes: they stay pending here, neither saved nor dropped.
  outbound::OpenWeightMemo(*this, outbound::MemoGuard::None);
  return {};
}

void w_prepare_outstock::ue_next() {
  w_bill::ue_next();
  // Closing drops what the clerk typed: ask first, as the close tool does.
  outbound::GoToNextStep(*this, "m_出库拣货", outbound::UnsavedEdits::Ask);
}
