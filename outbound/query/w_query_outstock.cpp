// outbound/query/w_query_outstock.cpp: w_query_outstock's construction, its open event and the
// handlers of its lists, head and memo button.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the query views and adds the window's and the detail page's own controls, each brought to the
// front of its parent. The container buttons stay disabled: this window only shows container
// numbers. Opening captions the confirm tool "返审", the reversal.
#include "outbound/query/w_query_outstock.hpp"

#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_page.hpp"
#include "outbound/common/order_copy.hpp"
#include "outbound/common/weight_memo_command.hpp"

using rt::ui::EventResult;

w_query_outstock::w_query_outstock() : w_bill("w_query_outstock") {
  SetTitle("出库查询");
  is_print_window = "w_print_outstock";  // the frame's print tool prints the bill shown
  SetTag("m407");
  SetGeometry(823, 360, 4187, 2408);
  CreateControls();
  cb_weight_memo->on.clicked = [this] { return cb_weight_memo_clicked(); };
  // The bill a completion or reversal worked on stays in the head while the list moves on;
  // a click on the list's current row then loads that row's bill.
  dw_list2->on.clicked = [this](int, int, long row, rt::ui::Dwo) -> EventResult {
    return outbound::LoadClickedBill(*this, row, dw_container);
  };
}

void w_query_outstock::CreateControls() {
  namespace page = outbound::page;
  tab_1->SetGeometry(tab_1->x(), 252, 4078, 2048);
  tabpage_1->Resize(4041, 1920);
  tabpage_2->Resize(4041, 1920);
  dw_list1->SetDataObject("d_query_outstock_list");
  dw_list2->SetDataObject("d_query_outstock_list");
  dw_list2->SetGeometry(dw_list2->x(), 16, 562, 1888);
  dw_head->SetDataObject("d_query_outstock_head");
  dw_head->SetGeometry(594, 12, 3438, 1092);
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_query_outstock_detail");
  dw_detail->SetGeometry(594, 1128, 3433, 772);

  dw_outorder_head = &page::AddHiddenView(*tabpage_2, "dw_outorder_head", "d_outorder_head",
                                          {1403, 928, 686, 400}, 40);
  dw_container = &page::AddContainerList(*tabpage_2, "d_query_outstock_container",
                                         {2843, 624, 910, 484}, 11);
  page::ContainerButtons buttons =
      page::AddContainerButtons(*tabpage_2, 3758, {720, 856, 988}, {21, 31, 50}, 183, 92);
  cb_add = buttons.cb_add;
  cb_del = buttons.cb_del;
  cb_save = buttons.cb_save;

  dw_outorder_detail =
      &page::AddHiddenView(*this, "dw_outorder_detail", "d_outorder_detail", {485, 740, 686, 400}, 0);
  cb_weight_memo = &page::AddMemoButton(*this, {3616, 232, 457, 92}, 60);
  dw_outstock_detail = &page::AddHiddenView(*this, "dw_outstock_detail", "d_query_outstock_detail",
                                            {485, 1160, 686, 400}, 0);

  page::BringToFront({dw_outorder_head, dw_container, cb_add, cb_del, cb_save, dw_outorder_detail,
                      cb_weight_memo, dw_outstock_detail});
  for (rt::ui::CommandButton* button : {cb_add, cb_del, cb_save}) button->SetEnabled(false);
}

EventResult w_query_outstock::open() {
  w_bill::open();
  SetY(0);
  dw_list1->Retrieve();  // its retrieveend colours the lists; dw_list2's row focus loads the bill
  ib_edit_detail = false;
  if (rt::ui::ToolItem* confirm = ole_1->Tool("btconfirm")) confirm->SetCaption("返审");
  // No add, delete, next step or void here: those tools would do nothing.
  for (const char* tool : {"btadd", "btdelete", "btnext", "btblankout"}) {
    if (rt::ui::ToolItem* item = ole_1->Tool(tool)) item->SetEnabled(false);
  }
  return {};
}

// Replaces the frame's add: this window never creates a bill.
void w_query_outstock::ue_add() {}

EventResult w_query_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  return 0;
}

EventResult w_query_outstock::dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo) {
  EventResult result = w_bill::dw_list1_clicked(xpos, ypos, row, dwo);
  outbound::LoadClickedBill(*this, row, dw_container);
  return result;
}

EventResult w_query_outstock::dw_list1_retrieveend(rt::RetrieveCount rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  outbound::ColourBillLists(*this);
  return 0;
}

EventResult w_query_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  outbound::LoadListedBill(*this, currentrow, dw_container);
  return {};
}

EventResult w_query_outstock::dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                                  const std::string& data) {
  w_bill::dw_head_itemchanged(row, dwo, data);
  if (dwo.name != "order_id") return {};
  return outbound::CopyOrderIntoShownBill(*this, data, {dw_outorder_head, dw_outorder_detail});
}

EventResult w_query_outstock::cb_weight_memo_clicked() {
  outbound::OpenWeightMemo(*this, outbound::MemoGuard::None);
  return {};
}
