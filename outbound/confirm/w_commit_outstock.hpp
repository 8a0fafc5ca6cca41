// outbound/confirm/w_commit_outstock.hpp: w_commit_outstock ("m405", "出库确认(代客户)"), the
// confirmation window, where a picked bill (status "3") is brought into line with what was
// picked and confirmed on the client's behalf (status "4").
//
// Extends w_bill with the hidden order views, the snapshot of the lines as last stored
// (dw_outstock_detail, whose locks every save releases before it locks the edited lines), the
// read-only container list with its three disabled buttons and the weight-memo button. Its
// scripts are split by concern over w_commit_outstock_*.cpp; every override runs w_bill's script
// first. Database work goes through sqlca and the views only, with bound values.
#pragma once

#include <string>

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"

class w_commit_outstock : public w_bill {
 public:
  w_commit_outstock();

  // ---- controls added to the frame's (borrowed: the control tree owns them) ----
  rt::ui::DataWindow* dw_outorder_detail = nullptr;  // window, hidden: the order's lines
  rt::ui::CommandButton* cb_weight_memo = nullptr;   // window: "码单信息"
  rt::ui::DataWindow* dw_outorder_head = nullptr;    // tabpage_2, hidden: the order's head
  rt::ui::DataWindow* dw_outstock_detail = nullptr;  // tabpage_2, hidden: lines as last stored
  uo_dw_father* dw_container = nullptr;              // tabpage_2: container numbers, read-only
  rt::ui::CommandButton* cb_add = nullptr;           // tabpage_2: "新增", disabled
  rt::ui::CommandButton* cb_del = nullptr;           // tabpage_2: "删除", disabled
  rt::ui::CommandButton* cb_save = nullptr;          // tabpage_2: "保存", disabled

  // ---- window events ----
  rt::ui::EventResult open() override;
  void ue_confirm() override;
  void ue_save() override;
  long ue_save_before() override;
  // Moves the bill's stock locks from the snapshot to dw_detail; true when every call succeeded.
  virtual bool ue_change_lock();
  void ue_add() override;  // replaces the frame's: binds head and lines, adds nothing
  rt::ui::EventResult ue_delete_before() override;  // always 0: nothing is deleted here
  void ue_next() override;
  void ue_blankout() override;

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
  // The next bill id of today on the shared numbering. Nothing in this window calls it: it
  // reads only, so a caller that stores the id must hold the write lock from before the call.
  std::string wf_get_outstock_id();

 private:
  void CreateControls();
  void WireEvents();
  // One line of the plan-equals-actual check: 1 passes; 0 refused (its message shown).
  long wf_check_line(long row);
  // Under the write lock: the stored status is still "3"; otherwise refuses with a message.
  bool wf_stored_status_is_picked();
  // Reads the snapshot again from the database (the bill of head row 1; none without a head).
  void wf_read_snapshot();
  // A click on the list row that is current while the head shows another bill (the confirmed
  // one, kept after the list was read again) loads that row's bill.
  void wf_load_clicked_row(long row);
  // After a second, failed confirm save: the head shows the status the database holds.
  void wf_show_stored_status();

  // Set while ue_confirm reads the list again: the confirmed bill stays in the head, so the
  // list's new current row loads nothing.
  bool keep_shown_bill_ = false;
};
