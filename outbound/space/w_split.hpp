// outbound/space/w_split.hpp: w_split "拆分", the modal dialog that asks how much of a bill line
// to split off.
//
// Opened with a str_split holding the line's planned amount and weight; answers a new str_split
// from one of its three buttons: by amount and weight, by amount ratio (weight 0), or cancel
// (bln_cancel, everything 0). It has no control menu, so no close box; closed any other way it
// answers nothing and its opener finds no record. No database work.
#pragma once

#include "outbound/common/records.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/window.hpp"
#include "platform/value/decimal.hpp"

class w_split : public rt::ui::Window {
 public:
  w_split();

  // ---- controls (borrowed: the window owns them), in the window's control order ----
  rt::ui::CommandButton* cb_1 = nullptr;      // "按数量、重量"
  rt::ui::EditMask* em_weight = nullptr;      // "###,###.0000"
  rt::ui::StaticText* st_2 = nullptr;         // "重量："
  rt::ui::CommandButton* cb_cancel = nullptr; // "取消"
  rt::ui::CommandButton* cb_split = nullptr;  // "按数量比率"
  rt::ui::EditMask* em_amount = nullptr;      // "###,###,###.0000", range "0~"
  rt::ui::StaticText* st_1 = nullptr;         // "数量："

  rt::Decimal idec_amount;        // the line's amount: exclusive upper bound of the amount
  std::optional<rt::Decimal> idec_weight;  // the line's weight: exclusive upper bound; empty: none
  rt::ui::Window* iwin = nullptr; // the dialog itself (borrowed), closed by each button

  rt::ui::EventResult open() override;
  virtual rt::ui::EventResult cb_1_clicked();
  virtual rt::ui::EventResult cb_split_clicked();
  virtual rt::ui::EventResult cb_cancel_clicked();

  // The number a field shows; 0 when it is empty or holds no number.
  static rt::Decimal wf_typed(const rt::ui::EditMask& field);

 private:
  // 0 < value < bound, else the message "<prefix><bound>之间！" and false. An empty bound refuses
  // nothing above 0 (a comparison with an empty value does not hold); 0 or less is then told
  // with "<what>需大于 0！".
  static bool wf_inside(const rt::Decimal& value, const std::optional<rt::Decimal>& bound,
                        const char* prefix, const char* what);
  void wf_answer(const str_split& answer);
};
