// outbound/space/w_space_select_outstock.hpp: w_space_select_outstock, the stock-on-space
// chooser: a material's stock on the storage spaces beside the floor plan of a warehouse.
//
// Opened with a str_materiel_customer (the line's material, batch and spec, the bill's
// consignee); answers a str_out_materiel_info built from the last clicked stock row when the
// clerk presses "选择", and nothing when closed any other way or opened without a record. The
// list is read once, on opening; the consignee's own stock comes first. Reads only.
#pragma once

#include "host/frame/uo_dw_father.hpp"
#include "host/frame/w_warehouse_graphics_father.hpp"
#include "host/records/str_materiel_customer.hpp"
#include "outbound/common/records.hpp"
#include "platform/ui/controls.hpp"

class w_space_select_outstock : public w_warehouse_graphics_father {
 public:
  w_space_select_outstock();

  // ---- own controls, all below the plan (borrowed: the window owns them) ----
  uo_dw_father* dw_select_space = nullptr;  // d_space_select_outstock
  rt::ui::GroupBox* gb_3 = nullptr;         // "筛选信息", frames the list
  rt::ui::GroupBox* gb_4 = nullptr;         // "出库策略选择", frames the strategy options
  // The strategy options: one group, rb_1 checked; which one is checked changes nothing.
  rt::ui::RadioButton* rb_1 = nullptr;      // "先进先出"
  rt::ui::RadioButton* rb_2 = nullptr;      // "保质期优先"
  rt::ui::RadioButton* rb_3 = nullptr;      // "生产日期优先"
  rt::ui::RadioButton* rb_4 = nullptr;      // "其他策略。。" (last)
  rt::ui::RadioButton* rb_5 = nullptr;      // "先进后出" (fourth)

  long il_row = 0;  // the stock row last clicked; 0: none (also after a click outside the rows)

  // Retrieves the list for the record and draws the warehouse of its first row, or the smallest
  // warehouse id when there is no stock. Without a record it closes at once, answering nothing.
  rt::ui::EventResult open() override;
  // Switches the plan to the row's warehouse when another is drawn, then shows and marks the
  // row's space.
  virtual rt::ui::EventResult dw_select_space_clicked(int xpos, int ypos, long row, rt::ui::Dwo dwo);
  // Replaces the ancestor's: answers row il_row, or refuses while no row is chosen.
  virtual rt::ui::EventResult cb_1_clicked();

 private:
  void CreateControls();
};
