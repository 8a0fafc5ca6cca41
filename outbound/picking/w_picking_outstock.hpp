// outbound/picking/w_picking_outstock.hpp: w_picking_outstock ("m404", "拣货"), the picking
// window, where a prepared bill gets its actual spaces and quantities and is marked picked.
//
// Extends w_bill with the read-only container list and its three disabled buttons, the hidden
// order views, the hidden snapshot of the lines as last stored (dw_prepare_outstock_detail) and
// the buttons "码单信息" and "装卸人员". Its scripts are split by concern over
// w_picking_outstock_*.cpp; every override runs w_bill's script first. Every save moves the
// stock locks from the snapshot to the lines as they stand, inside the save's transaction.
#pragma once

#include <string>

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"

class w_picking_outstock : public w_bill {
 public:
  w_picking_outstock();

  // ---- controls added to the frame's (borrowed: the control tree owns them) ----
  rt::ui::DataWindow* dw_outorder_detail = nullptr;  // window, hidden: read or filled by nothing
  rt::ui::CommandButton* cb_weight_memo = nullptr;   // window: "码单信息"
  rt::ui::CommandButton* cb_loadman = nullptr;       // window: "装卸人员"
  rt::ui::DataWindow* dw_outorder_head = nullptr;    // tabpage_2, hidden: read or filled by nothing
  // tabpage_2, hidden: the bill's lines as last stored, read again after every save; the lock
  // move releases what it holds.
  rt::ui::DataWindow* dw_prepare_outstock_detail = nullptr;
  uo_dw_father* dw_container = nullptr;              // tabpage_2: container numbers, read-only
  rt::ui::CommandButton* cb_del = nullptr;           // tabpage_2: "删除", always disabled
  rt::ui::CommandButton* cb_save = nullptr;          // tabpage_2: "保存", always disabled
  rt::ui::CommandButton* cb_add = nullptr;           // tabpage_2: "新增", always disabled

  // ---- window events ----
  rt::ui::EventResult open() override;
  rt::ui::EventResult resize(int sizetype, int newwidth, int newheight) override;
  long ue_save_before() override;
  void ue_save() override;
  void ue_add() override;
  rt::ui::EventResult ue_delete_before() override;
  void ue_next() override;
  void ue_confirm() override;
  void ue_blankout() override;

  // ---- control events ----
  rt::ui::EventResult dw_list1_retrieveend(rt::RetrieveCount rowcount) override;
  rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) override;
  rt::ui::EventResult dw_head_editchanged(long row, rt::ui::Dwo dwo,
                                          const std::string& data) override;
  rt::ui::EventResult dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                            const std::string& data) override;
  rt::ui::EventResult dw_detail_rowfocuschanged(long currentrow) override;
  rt::ui::EventResult dw_detail_doubleclicked(int xpos, int ypos, long row,
                                              rt::ui::Dwo dwo) override;
  rt::ui::EventResult dw_detail_key(int key, int keyflags) override;
  virtual rt::ui::EventResult cb_weight_memo_clicked();
  virtual rt::ui::EventResult cb_loadman_clicked();

  // ---- window functions ----
  // The next bill id of today by the host's date (f_getdate), as the notice numbers them; reads
  // only and takes no lock. "" when the read failed. Nothing in the window calls it.
  std::string wf_get_outstock_id();
  // The loading-staff parameter: "H", the weight and the volume total each filled with blanks
  // to 10 characters (a longer text is kept whole), then the bill id as the head holds it.
  static std::string wf_loadman_parm(const std::string& weight, const std::string& volume,
                                     const std::string& billid);

 private:
  void CreateControls();
  void WireEvents();
  // Reads the stored lines into the snapshot again (the bill id of head row 1; none: emptied).
  void wf_reload_snapshot();
  // Narrows the size-grade and batch drop-downs to line `row`: its material exactly, the batches
  // by its size grade, both to what its space holds.
  void wf_filter_line_stock(long row);
};
