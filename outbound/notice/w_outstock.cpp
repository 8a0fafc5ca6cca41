// outbound/notice/w_outstock.cpp: w_outstock's construction, its open event and the colouring
// of its bill lists.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the notice views and adds the container list, its buttons, the memo button and the hidden
// order views (outbound/common/bill_page), each brought to the front of its parent. Only the
// order copy binds and retrieves the order views.
#include "outbound/notice/w_outstock.hpp"

#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_page.hpp"
#include "platform/db/transaction.hpp"

using rt::ui::EventResult;

w_outstock::w_outstock() : w_bill("w_outstock") {
  SetTitle("出库通知单");
  SetTag("m402");
  Resize(4183, 2520);
  CreateControls();
  WireEvents();
}

void w_outstock::CreateControls() {
  namespace page = outbound::page;
  // The frame has placed the lists, the head and the lines already.
  dw_list1->SetDataObject("d_outstock_list");
  dw_list2->SetDataObject("d_outstock_list");
  dw_head->SetDataObject("d_outstock_head");
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_outstock_detail");

  // Added to the window, after the frame's controls.
  dw_outorder_detail =
      &page::AddHiddenView(*this, "dw_outorder_detail", "d_outorder_detail", {622, 1716, 1166, 512}, 50);
  cb_weight_memo = &page::AddMemoButton(*this, {3616, 232, 457, 92}, 60);

  // Added to the detail page, after its inherited controls.
  dw_outorder_head =
      &page::AddHiddenView(*tabpage_2, "dw_outorder_head", "d_outorder_head", {594, 24, 2459, 1364}, 40);
  // The container list lies over the empty lower right of the head, the buttons stacked beside it.
  dw_container = &page::AddContainerList(*tabpage_2, "d_outstock_container", {2811, 604, 882, 484}, 11);
  page::ContainerButtons buttons =
      page::AddContainerButtons(*tabpage_2, 3707, {760, 876, 992}, {50, 60, 70}, 183, 92);
  cb_add = buttons.cb_add;
  cb_del = buttons.cb_del;
  cb_save = buttons.cb_save;
  dw_outorder_container =
      &page::AddHiddenView(*tabpage_2, "dw_outorder_container", "d_outorder_container", {585, 48}, 11);

  page::BringToFront({dw_outorder_detail, cb_weight_memo, dw_outorder_head, dw_container, cb_add,
                      cb_del, cb_save, dw_outorder_container});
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

EventResult w_outstock::dw_list1_retrieveend(rt::RetrieveCount rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  outbound::ColourBillLists(*this);
  return 0;
}
