// outbound/prepare/w_prepare_outstock.cpp: w_prepare_outstock's construction, its open event, the
// colour rule of its lists, the refused add and delete, the memo button and the next step.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the preparation views and adds the container list with its three dead buttons, the memo button
// and the hidden order views. Nothing here writes to the database.
#include "outbound/prepare/w_prepare_outstock.hpp"

#include <initializer_list>

#include "host/functions/globals.hpp"
#include "host/menu/m_main.hpp"
#include "outbound/common/weight_memo_command.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

// A default (the view's own colour of the cell) and, after the tab, the expression per row:
// light red once the order's validity has run out, light yellow otherwise.
const char* const w_prepare_outstock::kListColorText =
    "billid.background.color='134217752\t"
    "if ( (relativedate( order_time ,  valid_period ) < today()) , "
    "rgb(255,128,128),rgb(255,255,128))'";

w_prepare_outstock::w_prepare_outstock() : w_bill("w_prepare_outstock") {
  SetTitle("出库准备");
  SetTag("m403");
  Resize(4183, 2520);
  CreateControls();
  WireEvents();
}

void w_prepare_outstock::CreateControls() {
  dw_list1->SetDataObject("d_prepare_outstock_list");
  dw_list2->SetDataObject("d_prepare_outstock_list");
  dw_head->SetDataObject("d_prepare_outstock_head");
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_prepare_outstock_detail");

  const rt::Font button_font{"宋体", -10, 400, 134};

  // The container list lies over the empty lower right of the head, the buttons stacked beside it.
  dw_container = &tabpage_2->Add<uo_dw_father>("dw_container");
  dw_container->SetDataObject("d_prepare_outstock_container");
  dw_container->SetGeometry(2811, 604, 882, 484);
  dw_container->SetVScrollBar(true);
  const struct {
    rt::ui::CommandButton** member;
    const char *name, *text;
    int y;
  } buttons[] = {
      {&cb_add, "cb_add", "新增", 760},
      {&cb_del, "cb_del", "删除", 876},
      {&cb_save, "cb_save", "保存", 992},
  };
  for (const auto& b : buttons) {
    *b.member = &tabpage_2->Add<rt::ui::CommandButton>(b.name);
    (*b.member)->SetText(b.text);
    (*b.member)->SetGeometry(3707, b.y, 183, 92);
    (*b.member)->SetFont(button_font);
    (*b.member)->SetEnabled(false);  // for the window's whole life: nothing here stores containers
  }
  dw_outorder_head = &tabpage_2->Add<rt::ui::DataWindow>("dw_outorder_head");
  dw_outorder_head->SetDataObject("d_outorder_head");
  dw_outorder_head->SetGeometry(594, 24, 2459, 1364);
  dw_outorder_head->SetVisible(false);

  dw_outorder_detail = &Add<rt::ui::DataWindow>("dw_outorder_detail");
  dw_outorder_detail->SetDataObject("d_outorder_detail");
  dw_outorder_detail->SetGeometry(622, 1716, 1166, 512);
  dw_outorder_detail->SetVisible(false);
  cb_weight_memo = &Add<rt::ui::CommandButton>("cb_weight_memo");
  cb_weight_memo->SetText("码单信息");
  cb_weight_memo->SetGeometry(3616, 232, 457, 92);
  cb_weight_memo->SetFont(button_font);

  for (rt::ui::Control* added : std::initializer_list<rt::ui::Control*>{
           dw_container, cb_add, cb_del, cb_save, dw_outorder_head, dw_outorder_detail,
           cb_weight_memo}) {
    added->BringToFront();
  }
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

EventResult w_prepare_outstock::dw_list1_retrieveend(long rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  dw_list1->Modify(kListColorText);
  dw_list2->Modify(kListColorText);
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
  rt::ui::MenuItem* outbound_menu = m_main().Item("m_出库管理");
  rt::ui::MenuItem* picking = outbound_menu ? outbound_menu->Item("m_出库拣货") : nullptr;
  if (picking == nullptr || !picking->enabled()) return;
  // Closing drops what the clerk typed: ask first, as the close tool does.
  if (f_get_dw_status(dw_list2) != 0) return;
  picking->TriggerEvent("clicked");
  rt::ui::Close(*this);
}
