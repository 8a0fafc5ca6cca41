// outbound/complete/w_complete_outstock.hpp: w_complete_outstock ("m406", "出库完成"), the
// completion window, where a picked or confirmed bill is booked out of stock and completed.
//
// Extends w_bill with the read-only container list and its three disabled buttons, the
// weight-memo button, the hidden order views and a hidden copy of the bill's lines as stored.
// Its scripts are split by concern over w_complete_outstock_*.cpp; every override runs w_bill's
// script first. The list colour, the navigation, the memo button and the order copy are the
// ones the query window uses too (outbound/common/).
#pragma once

#include <string>

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"

class w_complete_outstock : public w_bill {
 public:
  w_complete_outstock();

  // ---- controls added to the frame's (borrowed: the control tree owns them) ----
  rt::ui::DataWindow* dw_outorder_detail = nullptr;  // window, hidden: the order's lines
  rt::ui::CommandButton* cb_weight_memo = nullptr;   // window: "码单信息"
  rt::ui::DataWindow* dw_outorder_head = nullptr;    // tabpage_2, hidden: the order's head
  uo_dw_father* dw_container = nullptr;              // tabpage_2: container numbers, read-only
  rt::ui::CommandButton* cb_add = nullptr;           // tabpage_2: "新增", disabled
  rt::ui::CommandButton* cb_save = nullptr;          // tabpage_2: "保存", disabled
  rt::ui::CommandButton* cb_del = nullptr;           // tabpage_2: "删除", disabled
  // Window, hidden: the bill's lines as stored, read again under the write lock by the
  // completion, so stock moves by what is stored and not by what was loaded earlier.
  rt::ui::DataWindow* dw_outstock_detail = nullptr;

  // ---- window events ----
  rt::ui::EventResult open() override;
  long ue_save_before() override;
  void ue_save() override;
  void ue_add() override;  // replaces the frame's: binds head and lines, inserts nothing
  rt::ui::EventResult ue_delete_before() override;
  void ue_confirm() override;   // completes the bill in the head
  void ue_blankout() override;  // voids it

  // ---- control events ----
  rt::ui::EventResult dw_list1_retrieveend(rt::RetrieveCount rowcount) override;
  rt::ui::EventResult dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo) override;
  rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) override;
  rt::ui::EventResult dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                          const std::string& data) override;
  rt::ui::EventResult dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                            const std::string& data) override;
  virtual rt::ui::EventResult cb_weight_memo_clicked();

  // ---- window functions ----
  // The next bill id of today (outbound/common/bill_id.hpp); "" when the read failed. Nothing
  // in the window calls it: this window never creates a bill.
  std::string wf_get_outstock_id();

 private:
  void CreateControls();
  // The add, delete, save and next tools stay off from the opening on, also after an edit
  // (the frame's item-changed switches the save tool on).
  void wf_tools_off();
  // The completion's steps (w_complete_outstock_confirm.cpp).
  int wf_fee_received(const std::string& billid);  // 1 paid, 0 not, -1 the read failed
  void wf_complete(const std::string& billid);
};
