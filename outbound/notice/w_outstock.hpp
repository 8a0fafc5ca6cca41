// outbound/notice/w_outstock.hpp: w_outstock ("m402", "出库通知单"), the outbound notice window,
// where an outbound order becomes a numbered, saved outbound bill.
//
// Extends w_bill with the container list and its three buttons, the weight-memo button and the
// hidden order views. Its scripts are split by concern over w_outstock_*.cpp; every override runs
// w_bill's script first. Database work goes through sqlca and the views only, with bound values.
#pragma once

#include <string>

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"

class w_outstock : public w_bill {
 public:
  w_outstock();

  // ---- controls added to the frame's (borrowed: the control tree owns them) ----
  rt::ui::DataWindow* dw_outorder_detail = nullptr;     // window, hidden: the order's lines
  rt::ui::CommandButton* cb_weight_memo = nullptr;      // window: "码单信息"
  rt::ui::DataWindow* dw_outorder_head = nullptr;       // tabpage_2, hidden: the order's head
  uo_dw_father* dw_container = nullptr;                 // tabpage_2: the bill's container numbers
  rt::ui::CommandButton* cb_add = nullptr;              // tabpage_2: "新增"
  rt::ui::CommandButton* cb_del = nullptr;              // tabpage_2: "删除"
  rt::ui::CommandButton* cb_save = nullptr;             // tabpage_2: "保存"
  rt::ui::DataWindow* dw_outorder_container = nullptr;  // tabpage_2, hidden: the order's containers

  // ---- instance variables ----
  // The last save check that passed found a head never stored; ue_save reads it.
  bool ib_if_newmodified = false;

  // ---- window events ----
  rt::ui::EventResult open() override;
  long ue_save_before() override;
  void ue_save() override;
  void ue_add() override;
  rt::ui::EventResult ue_delete_before() override;
  void ue_print() override;
  void ue_next() override;
  void ue_blankout() override;

  // ---- control events ----
  rt::ui::EventResult dw_list1_retrieveend(rt::RetrieveCount rowcount) override;
  rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) override;
  rt::ui::EventResult dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                          const std::string& data) override;
  rt::ui::EventResult dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                            const std::string& data) override;
  rt::ui::EventResult dw_detail_rowfocuschanged(long currentrow) override;
  virtual rt::ui::EventResult dw_container_editchanged(long row, rt::ui::Dwo dwo,
                                                       const std::string& data);
  virtual rt::ui::EventResult cb_add_clicked();
  virtual rt::ui::EventResult cb_del_clicked();
  virtual rt::ui::EventResult cb_save_clicked();
  virtual rt::ui::EventResult cb_weight_memo_clicked();

  // ---- window functions ----
  // The next bill id of today (f_getdate), drawn under the database's write lock, which the
  // save's COMMIT or ROLLBACK releases. "" when the lock or the read failed (SQLErrText says why).
  std::string wf_get_outstock_id();

 private:
  void CreateControls();
  void WireEvents();
  // Narrows one drop-down child of dw_detail with a complete filter text (null: every row).
  void wf_filter_child(const std::string& column, const rt::Value& text);
  // The container save: checks every row, fills in the bill id and writes the list. With
  // `commit` it ends its own transaction (the button); without, it leaves the rows in the open
  // transaction for the save's COMMIT (ROLLBACK on a failed write). 0 stored or nothing to
  // store, -1 refused or failed (the clerk has been told).
  long wf_container_save(bool commit);
  // 1 when `billid` is already the key of a stored head (a drawn id another program took
  // while this window's save of it was refused), 0 when it is free, -1 when the count could not
  // be read (sqlca.SQLErrText says why).
  int wf_outstock_id_taken(const std::string& billid);
};
