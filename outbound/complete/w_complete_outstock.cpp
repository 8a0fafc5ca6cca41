// outbound/complete/w_complete_outstock.cpp: w_complete_outstock's construction, its open event
// and the handlers of its lists and memo button.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the completion views and adds the window's and the detail page's own controls, each brought to
// the front of its parent. The container buttons stay disabled: this window only shows container
// numbers. Opening stamps the shown bill's outbound time; that stamp is an unsaved change like a
// typed one, so moving to another bill asks before dropping it.
#include "outbound/complete/w_complete_outstock.hpp"

#include "host/functions/globals.hpp"
#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_page.hpp"
#include "outbound/common/weight_memo_command.hpp"

using rt::ui::EventResult;

w_complete_outstock::w_complete_outstock() : w_bill("w_complete_outstock") {
  SetTitle("出库完成");
  is_print_window = "w_print_outstock";  // the frame's print tool prints the bill shown
  SetTag("m406");
  Resize(4128, 2404);
  CreateControls();
  cb_weight_memo->on.clicked = [this] { return cb_weight_memo_clicked(); };
  // The bill a completion or reversal worked on stays in the head while the list moves on;
  // a click on the list's current row then loads that row's bill.
  dw_list2->on.clicked = [this](int, int, long row, rt::ui::Dwo) -> EventResult {
    return outbound::LoadClickedBill(*this, row, dw_container, true);
  };
}

void w_complete_outstock::CreateControls() {
  namespace page = outbound::page;
  tab_1->SetGeometry(tab_1->x(), 252, 4078, 2056);
  tabpage_1->Resize(4041, 1928);
  tabpage_2->Resize(4041, 1928);
  dw_list1->SetDataObject("d_complete_outstock_list");
  dw_list2->SetDataObject("d_complete_outstock_list");
  dw_list2->SetGeometry(dw_list2->x(), 32, 539, 1900);
  dw_head->SetDataObject("d_complete_outstock_head");
  dw_head->SetGeometry(567, 32, 3474, 1108);
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_complete_outstock_detail");
  dw_detail->SetGeometry(567, 1152, 3470, 784);

  dw_outorder_detail =
      &page::AddHiddenView(*this, "dw_outorder_detail", "d_outorder_detail", {485, 740, 686, 400}, 50);
  cb_weight_memo = &page::AddMemoButton(*this, {3616, 232, 457, 92}, 60);
  dw_outstock_detail = &page::AddHiddenView(*this, "dw_outstock_detail",
                                            "d_complete_outstock_detail", {485, 1160, 686, 400}, 0);

  dw_outorder_head = &page::AddHiddenView(*tabpage_2, "dw_outorder_head", "d_outorder_head",
                                          {1403, 928, 686, 400}, 40);
  dw_container = &page::AddContainerList(*tabpage_2, "d_complete_outstock_container",
                                         {2802, 616, 933, 496}, 11);
  // "新增" on top, "删除" below it, "保存" lowest.
  page::ContainerButtons buttons =
      page::AddContainerButtons(*tabpage_2, 3744, {716, 844, 972}, {21, 60, 60}, 183, 92);
  cb_add = buttons.cb_add;
  cb_del = buttons.cb_del;
  cb_save = buttons.cb_save;

  page::BringToFront({dw_outorder_detail, cb_weight_memo, dw_outstock_detail, dw_outorder_head,
                      dw_container, cb_add, cb_save, cb_del});
  for (rt::ui::CommandButton* button : {cb_add, cb_save, cb_del}) button->SetEnabled(false);
}

EventResult w_complete_outstock::open() {
  w_bill::open();
  SetY(0);
  dw_list1->Retrieve();  // its retrieveend colours the lists; dw_list2's row focus loads the bill
  ib_edit_detail = false;
  wf_tools_off();
  // Only the bill shown now gets the default; bills loaded later keep their stored time.
  if (dw_head->RowCount() >= 1) {
    dw_head->SetItem(1, "out_time", rt::Value::FromDateTime(f_getdate()));
  }
  return {};
}

void w_complete_outstock::wf_tools_off() {
  for (const char* tool : {"btadd", "btdelete", "btsave", "btnext"}) {
    if (rt::ui::ToolItem* item = ole_1->Tool(tool)) item->SetEnabled(false);
  }
}

EventResult w_complete_outstock::dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                                       const std::string& data) {
  w_bill::dw_detail_itemchanged(row, dwo, data);
  wf_tools_off();
  return {};
}

EventResult w_complete_outstock::dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo) {
  EventResult result = w_bill::dw_list1_clicked(xpos, ypos, row, dwo);
  outbound::LoadClickedBill(*this, row, dw_container, true);
  return result;
}

EventResult w_complete_outstock::dw_list1_retrieveend(rt::RetrieveCount rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  outbound::ColourBillLists(*this);
  return 0;
}

EventResult w_complete_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  // The container list is emptied first, so it never shows another bill's numbers.
  outbound::LoadListedBill(*this, currentrow, dw_container, true);
  return {};
}

EventResult w_complete_outstock::cb_weight_memo_clicked() {
  outbound::OpenWeightMemo(*this, outbound::MemoGuard::None);
  return {};
}
