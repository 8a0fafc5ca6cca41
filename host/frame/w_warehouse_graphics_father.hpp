// host/frame/w_warehouse_graphics_father.hpp: w_warehouse_graphics_father, the modal floor plan of
// a warehouse's storage spaces (the space chooser's ancestor).
//
// Keeps the plan as a model, a list of spaces with place, size and status read from c_space (and
// its section's warehouse) and b_stock_sum; the front end draws it and calls wf_click_space when
// the clerk clicks one. The marked space blinks while the timer runs (ib_blink flips on every
// tick); a derived window stops it with Timer(0). Reads only; sqlca's transaction is untouched.
// Its controls and the plan keep above y 1750; the window's lower part is a derived window's.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/window.hpp"
#include "platform/value/decimal.hpp"

class w_warehouse_graphics_father : public rt::ui::Window {
 public:
  explicit w_warehouse_graphics_father(std::string class_name = "w_warehouse_graphics_father");

  enum class SpaceStatus { Empty, Stocked, Locked };  // Locked: c_space.if_lock "1"
  struct SpacePlace {
    std::string id, name;
    rt::Decimal x, y, width, height;  // metres on the section's plan (xpos, ypos, length, width)
    SpaceStatus status = SpaceStatus::Empty;
    bool marked = false;
  };

  // ---- controls (borrowed: the window owns them) ----
  rt::ui::DataWindow* dw_select_warehouse = nullptr;  // one row; column id: the drawn warehouse
  rt::ui::SingleLineEdit* sle_id = nullptr;           // the space chosen on the plan
  rt::ui::StaticText* st_status = nullptr;            // stock and lock status of a space
  rt::ui::CommandButton* cb_1 = nullptr;              // "选择"; derived windows give its script
  rt::ui::CommandButton* cb_close = nullptr;          // "关闭"

  std::string is_warehouse_id;  // the warehouse drawn
  std::string is_materiel;      // for derived windows: the material asked about
  std::string is_customer;      // for derived windows: the client asked about
  bool ib_blink = false;        // the marked space is drawn highlighted while true

  // Binds dw_select_warehouse to sqlca and gives it its one row.
  rt::ui::EventResult open() override;
  rt::ui::EventResult timer() override;  // flips ib_blink

  // Reads the spaces of the warehouse's sections into the plan, names the warehouse in
  // is_warehouse_id and in dw_select_warehouse, and answers the number of spaces (-1 when the
  // read failed; the plan is then empty).
  virtual long wf_draw_warehouse(const std::string& warehouse_id);
  // Shows in st_status what the space holds (per material and batch: on hand and locked) and
  // whether it is locked. 1, or -1 for a space that does not exist (said in st_status).
  virtual int wf_showstatus(const std::string& space_id);
  // Puts the space's id in sle_id, marks it on the plan (and only it) and starts the blinking.
  // 1, or -1 when the space is not on the plan drawn (sle_id names it all the same; no mark).
  virtual int wf_setpoint(const std::string& space_id);
  // The clerk clicked a space on the plan: mark it and show its status.
  void wf_click_space(const std::string& space_id);

  const std::vector<SpacePlace>& wf_plan() const { return plan_; }

  // Choosing a warehouse in dw_select_warehouse's id draws it.
  virtual rt::ui::EventResult dw_select_warehouse_itemchanged(long row, rt::ui::Dwo dwo,
                                                              const std::string& data);

 private:
  std::vector<SpacePlace> plan_;
};
