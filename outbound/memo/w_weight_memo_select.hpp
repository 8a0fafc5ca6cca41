// outbound/memo/w_weight_memo_select.hpp: w_weight_memo_select "选择码单", the modal picker that
// attaches free memo lines of the bill's materials and batches to the memo in focus.
//
// Opened by the memo window's add command with a str_out_memo_info and that memo window as its
// opener; it counts into and refreshes that window, never another one. The ticked lines and the
// count in the memo head are stored in one transaction: all of it or, on any failure, nothing.
#pragma once

#include "outbound/common/records.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/window.hpp"

class w_weight_memo_outstock;

class w_weight_memo_select : public rt::ui::Window {
 public:
  w_weight_memo_select();

  rt::ui::DataWindow* dw_select = nullptr;  // d_weight_memo_select; the clerk ticks c_check
  rt::ui::CommandButton* cb_ok = nullptr;     // "确定"
  rt::ui::CommandButton* cb_cacel = nullptr;  // "取消"

  str_out_memo_info istr_om;

  rt::ui::EventResult open() override;
  rt::ui::EventResult cb_ok_clicked();
  rt::ui::EventResult cb_cacel_clicked();

  // The memo window that opened the picker (borrowed; it waits while the modal picker runs).
  w_weight_memo_outstock* memo_window() const { return iw_memo_; }

 private:
  // Writes the bill and memo into each ticked line; an unticked row keeps nothing pending.
  // Answers the rows set.
  long MarkTickedLines();

  w_weight_memo_outstock* iw_memo_ = nullptr;
};
