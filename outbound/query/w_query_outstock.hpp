// outbound/query/w_query_outstock.hpp: w_query_outstock ("m407", "出库查询"), the query window over
// every bill, where memos are saved and the one entitled user reverses a completed bill.
//
// Extends w_bill with the read-only container list and its three disabled buttons, the
// weight-memo button, the hidden order views and a hidden copy of the bill's lines as stored.
// Its scripts are split by concern over w_query_outstock_*.cpp; every override runs w_bill's
// script first. The list colour, the navigation, the memo button and the order copy are the ones
// the completion window uses too (outbound/common/). The frame's save, print, void and next
// stand as they are.
#pragma once

#include <string>

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"

class w_query_outstock : public w_bill {
 public:
  w_query_outstock();

  // ---- controls added to the frame's (borrowed: the control tree owns them) ----
  rt::ui::DataWindow* dw_outorder_detail = nullptr;  // window, hidden: the order's lines
  rt::ui::CommandButton* cb_weight_memo = nullptr;   // window: "码单信息"
  rt::ui::DataWindow* dw_outorder_head = nullptr;    // tabpage_2, hidden: the order's head
  uo_dw_father* dw_container = nullptr;              // tabpage_2: container numbers, read-only
  rt::ui::CommandButton* cb_add = nullptr;           // tabpage_2: "新增", disabled
  rt::ui::CommandButton* cb_del = nullptr;           // tabpage_2: "删除", disabled
  rt::ui::CommandButton* cb_save = nullptr;          // tabpage_2: "保存", disabled
  // Window, hidden: the bill's lines as stored, read again under the write lock by the
  // reversal, so stock moves by what is stored and not by what was loaded earlier.
  rt::ui::DataWindow* dw_outstock_detail = nullptr;

  // ---- window events ----
  rt::ui::EventResult open() override;
  long ue_save_before() override;
  void ue_add() override;  // replaces the frame's with nothing
  rt::ui::EventResult ue_delete_before() override;
  void ue_confirm() override;  // the reversal ("返审")

  // ---- control events ----
  rt::ui::EventResult dw_list1_retrieveend(rt::RetrieveCount rowcount) override;
  rt::ui::EventResult dw_list1_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo) override;
  rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) override;
  rt::ui::EventResult dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                          const std::string& data) override;
  virtual rt::ui::EventResult cb_weight_memo_clicked();

  // ---- window functions ----
  // The next bill id of today (outbound/common/bill_id.hpp); "" when the read failed. Nothing
  // in the window calls it: this window never creates a bill.
  std::string wf_get_outstock_id();

 private:
  void CreateControls();
  // The reversal's steps (w_query_outstock_reverse.cpp).
  bool wf_entitled() const;
  void wf_reverse(const std::string& billid);
};
