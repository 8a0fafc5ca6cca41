// outbound/prepare/w_prepare_outstock.hpp: w_prepare_outstock ("m403", "出库准备"), the window
// where a notice gets a storage space on every line, is split where stock is short, has its
// stock locked and becomes a prepared bill ("2").
//
// Extends w_bill with the read-only container list and its three never-enabled buttons, the
// weight-memo button and the hidden order views. Its scripts are split by concern over
// w_prepare_outstock_*.cpp; every override runs w_bill's script first. Whatever changes the
// stored bill (save, confirm, void) first reads the stored status under the write lock and
// refuses a bill that is gone or no longer a notice.
#pragma once

#include <string>

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/value/decimal.hpp"

class w_prepare_outstock : public w_bill {
 public:
  w_prepare_outstock();

  // ---- controls added to the frame's (borrowed: the control tree owns them) ----
  uo_dw_father* dw_container = nullptr;              // tabpage_2: container numbers, read-only
  rt::ui::CommandButton* cb_add = nullptr;           // tabpage_2: "新增", never enabled
  rt::ui::CommandButton* cb_del = nullptr;           // tabpage_2: "删除", never enabled
  rt::ui::CommandButton* cb_save = nullptr;          // tabpage_2: "保存", never enabled
  rt::ui::DataWindow* dw_outorder_head = nullptr;    // tabpage_2, hidden: an order's head
  rt::ui::DataWindow* dw_outorder_detail = nullptr;  // window, hidden: an order's lines
  rt::ui::CommandButton* cb_weight_memo = nullptr;   // window: "码单信息"

  // ---- window events ----
  rt::ui::EventResult open() override;
  void ue_add() override;  // replaces the frame's add: nothing happens
  rt::ui::EventResult ue_delete_before() override;
  void ue_next() override;
  long ue_save_before() override;
  void ue_confirm() override;
  void ue_blankout() override;

  // ---- control events ----
  rt::ui::EventResult dw_list1_retrieveend(rt::RetrieveCount rowcount) override;
  rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) override;
  rt::ui::EventResult dw_head_itemchanged(long row, rt::ui::Dwo dwo,
                                          const std::string& data) override;
  rt::ui::EventResult dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                            const std::string& data) override;
  rt::ui::EventResult dw_detail_doubleclicked(int xpos, int ypos, long row,
                                              rt::ui::Dwo dwo) override;
  rt::ui::EventResult dw_detail_key(int key, int keyflags) override;
  rt::ui::EventResult dw_detail_rbuttondown(int xpos, int ypos, long row,
                                            rt::ui::Dwo dwo) override;
  virtual rt::ui::EventResult cb_weight_memo_clicked();

  // ---- window functions ----
  // Reads the stored status of the head's bill under the write lock (taken here unless a
  // transaction holds it already), which the caller's COMMIT or ROLLBACK releases. 1 when the
  // bill is still a notice. Otherwise ROLLBACK, then the clerk is told why (gone, no longer a
  // notice, or the lock or read failed, with the database's text), and 0. `action` names the
  // command in the messages ("保存", "确认").
  int wf_lock_notice(const std::string& action);

  // Copies line `row` to just below itself and gives the copy `amount`, the weight `weight`
  // (by_ratio: the line's weight in the ratio of `amount` to the line's amount instead) and the
  // volume in that ratio, weight and volume rounded half-up to four places; then the source keeps
  // what the copy does not take, so the two add up exactly to the line before (an empty weight
  // or volume stays empty on both). false, nothing written, when the line's amount is not above
  // 0 or the copy failed.
  bool wf_split_line(long row, const rt::Decimal& amount, const rt::Value& weight, bool by_ratio);

 private:
  // The command the save check runs for, named in its refusals: "保存", or "确认" while the
  // confirm runs it.
  std::string is_command = "保存";

  void CreateControls();
  void WireEvents();
  void wf_clear_page();  // the detail page shows no bill
};
