// outbound/picking/w_picking_outstock.cpp: w_picking_outstock's construction, its open and
// resize events and the colour rule of its bill lists.
//
// The frame builds its own controls first (C++ builds bases first); this constructor gives them
// the picking views and places them, then adds the window's two buttons and hidden order lines
// and the detail page's six controls, in the order the window has always created them.
#include "outbound/picking/w_picking_outstock.hpp"

#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_page.hpp"

using rt::ui::EventResult;

w_picking_outstock::w_picking_outstock() : w_bill("w_picking_outstock") {
  SetTitle("拣货");
  is_print_window = "w_print_outstock";  // the frame's print tool prints the bill shown
  SetTag("m404");
  Resize(4142, 2388);
  CreateControls();
  WireEvents();
}

void w_picking_outstock::CreateControls() {
  namespace page = outbound::page;
  st_1->SetText(
      "开发注意：dw_data 主表FreeForm, dw_data_grid放从表Grid，dw_list放主表单据字段Tabular");
  tab_1->SetGeometry(0, 252, 4078, 2040);
  tabpage_1->Resize(4041, 1912);
  tabpage_2->Resize(4041, 1912);
  dw_list1->SetDataObject("d_picking_outstock_list");
  dw_list1->SetGeometry(5, 12, 3387, 1940);
  dw_list2->SetDataObject("d_picking_outstock_list");
  dw_list2->SetGeometry(0, 32, 539, 1892);
  dw_head->SetDataObject("d_picking_outstock_head");
  dw_head->SetGeometry(567, 32, 3474, 1080);
  dw_head->SetHScrollBar(false);
  dw_detail->SetDataObject("d_picking_outstock_detail");
  dw_detail->BindKey('S', rt::ui::key::kControl);  // the split (dw_detail_key)
  dw_detail->SetGeometry(567, 1128, 3470, 792);

  // Added to the window, after the frame's controls. The buttons' x are design positions: the
  // resize event sets them from the window's width.
  dw_outorder_detail = &page::AddHiddenView(*this, "dw_outorder_detail", "d_outorder_detail", {}, 0);
  cb_weight_memo = &page::AddMemoButton(*this, {3616, 232, 457, 92}, 50);
  cb_loadman = &Add<rt::ui::CommandButton>("cb_loadman");
  cb_loadman->SetText("装卸人员");
  cb_loadman->SetGeometry(3118, 232, 457, 92);
  cb_loadman->SetTabOrder(60);
  cb_loadman->SetFont(page::ButtonFont());

  // Added to the detail page, after its inherited controls.
  dw_outorder_head = &page::AddHiddenView(*tabpage_2, "dw_outorder_head", "d_outorder_head", {}, 0);
  dw_prepare_outstock_detail = &page::AddHiddenView(*tabpage_2, "dw_prepare_outstock_detail",
                                                    "d_prepare_outstock_detail", {}, 0);
  // The container list lies over the empty lower right of the head, the buttons stacked beside
  // it, "新增" on top; picking shows the numbers and changes none of them.
  dw_container =
      &page::AddContainerList(*tabpage_2, "d_picking_outstock_container", {2807, 620, 937, 468}, 11);
  page::ContainerButtons buttons =
      page::AddContainerButtons(*tabpage_2, 3753, {684, 824, 964}, {21, 21, 31}, 183, 92);
  cb_add = buttons.cb_add;
  cb_del = buttons.cb_del;
  cb_save = buttons.cb_save;

  page::BringToFront({dw_outorder_detail, cb_weight_memo, cb_loadman, dw_outorder_head,
                      dw_prepare_outstock_detail, dw_container, cb_del, cb_save, cb_add});
  // They have no action in picking.
  for (rt::ui::CommandButton* button : {cb_add, cb_del, cb_save}) button->SetEnabled(false);
}

void w_picking_outstock::WireEvents() {
  cb_weight_memo->on.clicked = [this] { return cb_weight_memo_clicked(); };
  cb_loadman->on.clicked = [this] { return cb_loadman_clicked(); };
}

EventResult w_picking_outstock::open() {
  w_bill::open();
  SetY(0);
  ib_edit_detail = false;
  dw_list1->Retrieve();
  // The runtime raises resize when a window is first shown; ours raises none of its own, so the
  // buttons are placed here once as they would be then.
  TriggerEvent("resize", {0, width(), height()});
  return {};
}

EventResult w_picking_outstock::resize(int sizetype, int newwidth, int newheight) {
  w_bill::resize(sizetype, newwidth, newheight);
  // From the width property, not the argument: the weight-memo button's right edge 40 units in
  // from the window's, the loading-staff button 480 left of the weight-memo button's left edge.
  cb_weight_memo->SetX(width() - 40 - cb_weight_memo->width());
  cb_loadman->SetX(width() - 40 - cb_weight_memo->width() - 480);
  return {};
}

EventResult w_picking_outstock::dw_list1_retrieveend(rt::RetrieveCount rowcount) {
  w_bill::dw_list1_retrieveend(rowcount);
  outbound::ColourBillLists(*this);
  return 0;
}
