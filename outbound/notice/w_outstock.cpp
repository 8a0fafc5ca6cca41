// outbound/notice/w_outstock.cpp: w_outstock's construction, its open event and the colour rule
// of its bill lists.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the notice views and adds the container list, its buttons, the memo button and the hidden
// order views, each brought to the front of its parent. Only the order copy binds and retrieves
// the order views.
#include "outbound/notice/w_outstock.hpp"

#include <initializer_list>

#include "platform/db/transaction.hpp"

using rt::ui::EventResult;

// A default (the view's own colour of the cell) and, after the tab, the expression per row:
// light red once the order's validity has run out, light yellow otherwise. Blanks kept exactly.
const char* const w_outstock::kListColorText =
    "billid.background.color='134217752\t"
    "if ( (relativedate( order_time ,  valid_period ) < today()) , "
    "rgb(255,128,128),rgb(255,255,128))'";

w_outstock::w_outstock() : w_bill("w_outstock") {
  SetTitle("出库通知单");
  SetTag("m402");
  Resize(4183, 2520);
  CreateControls();
  WireEvents();
}

void w_outstock::CreateControls() {
  dw_list1->SetDataObject("d_outstock_list");
  dw_list2->SetDataObject("d_outstock_list");
  dw_list2->Move(dw_list2->x(), 24);
  dw_list2->Resize(539, dw_list2->height());
  dw_head->SetDataObject("d_outstock_head");
  dw_head->SetGeometry(567, 24, 3474, 1084);
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_outstock_detail");
  dw_detail->SetGeometry(562, 1124, 3470, 824);

  const rt::Font button_font{"宋体", -10, 400, 134};

  // Added to the window, after the frame's controls.
  dw_outorder_detail = &Add<rt::ui::DataWindow>("dw_outorder_detail");
  dw_outorder_detail->SetDataObject("d_outorder_detail");
  dw_outorder_detail->SetGeometry(622, 1716, 1166, 512);
  dw_outorder_detail->SetTabOrder(50);
  dw_outorder_detail->SetVisible(false);
  cb_weight_memo = &Add<rt::ui::CommandButton>("cb_weight_memo");
  cb_weight_memo->SetText("码单信息");
  cb_weight_memo->SetGeometry(3616, 232, 457, 92);
  cb_weight_memo->SetTabOrder(60);
  cb_weight_memo->SetFont(button_font);

  // Added to the detail page, after its inherited controls.
  dw_outorder_head = &tabpage_2->Add<rt::ui::DataWindow>("dw_outorder_head");
  dw_outorder_head->SetDataObject("d_outorder_head");
  dw_outorder_head->SetGeometry(594, 24, 2459, 1364);
  dw_outorder_head->SetTabOrder(40);
  dw_outorder_head->SetVisible(false);
  // The container list lies over the empty lower right of the head, the buttons stacked beside it.
  dw_container = &tabpage_2->Add<uo_dw_father>("dw_container");
  dw_container->SetDataObject("d_outstock_container");
  dw_container->SetGeometry(2811, 604, 882, 484);
  dw_container->SetTabOrder(11);
  dw_container->SetVScrollBar(true);
  const struct {
    rt::ui::CommandButton** member;
    const char *name, *text;
    int y, tab;
  } buttons[] = {
      {&cb_add, "cb_add", "新增", 760, 50},
      {&cb_del, "cb_del", "删除", 876, 60},
      {&cb_save, "cb_save", "保存", 992, 70},
  };
  for (const auto& b : buttons) {
    *b.member = &tabpage_2->Add<rt::ui::CommandButton>(b.name);
    (*b.member)->SetText(b.text);
    (*b.member)->SetGeometry(3707, b.y, 183, 92);
    (*b.member)->SetTabOrder(b.tab);
    (*b.member)->SetFont(button_font);
  }
  dw_outorder_container = &tabpage_2->Add<rt::ui::DataWindow>("dw_outorder_container");
  dw_outorder_container->SetDataObject("d_outorder_container");
  dw_outorder_container->Move(585, 48);
  dw_outorder_container->SetTabOrder(11);
  dw_outorder_container->SetVisible(false);

  for (rt::ui::Control* added :
       std::initializer_list<rt::ui::Control*>{dw_outorder_detail, cb_weight_memo,
                                               dw_outorder_head, dw_container, cb_add, cb_del,
                                               cb_save, dw_outorder_container}) {
    added->SetEnabled(true);
    added->BringToFront();
  }
}

void w_outstock::WireEvents() {
  dw_container->on.editchanged = [this](long row, rt::ui::Dwo dwo, const std::string& data) {
    return dw_container_editchanged(row, dwo, data);
  };
  cb_add->on.clicked = [this] { return cb_add_clicked(); };
  cb_del->on.clicked = [this] { return cb_del_clicked(); };
  cb_save->on.clicked = [this] { return cb_save_clicked(); };
  cb_weight_memo->on.clicked = [this] { return cb_weight_memo_clicked(); };
}

EventResult w_outstock::open() {
  w_bill::open();
  SetY(0);
  dw_container->SetTransObject(sqlca);
  dw_list1->Retrieve();
  return {};
}

EventResult w_outstock::dw_list1_retrieveend(long rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  // dw_list2 shows the same rows; it is given the text too, as its own control.
  dw_list1->Modify(kListColorText);
  dw_list2->Modify(kListColorText);
  return 0;
}
