// outbound/space/w_space_select_outstock_choose.cpp: choosing a stock row: the click that shows
// its space on the plan, and the select button that answers it.
//
// The answer comes whole from the last clicked row, its space included, even when the plan was
// clicked since; sle_id only tells whether a space was chosen at all.
#include "outbound/space/w_space_select_outstock.hpp"

#include "host/functions/globals.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/format.hpp"

using rt::ui::EventResult;

namespace {

rt::Decimal Dec(const rt::Value& v) { return v.IsNull() ? rt::Decimal() : v.AsDecimal(); }

}  // namespace

EventResult w_space_select_outstock::dw_select_space_clicked(int xpos, int ypos, long row,
                                                             rt::ui::Dwo dwo) {
  dw_select_space->clicked(xpos, ypos, row, dwo);
  dw_select_space->AcceptText();
  il_row = row;  // before the test: a click outside the rows forgets the row
  if (row < 1) return {};
  rt::Value ls_warehouse = dw_select_space->GetItem(row, "c_section_warehouse");
  // A null on either side is no difference: the plan stays.
  if (!ls_warehouse.IsNull() && !is_warehouse_id.empty() &&
      rt::TrimRight(ls_warehouse.ToText()) != rt::TrimRight(is_warehouse_id)) {
    dw_select_warehouse->SetItem(1, "id", ls_warehouse);
    dw_select_warehouse->TriggerEvent(
        "itemchanged", {1L, dw_select_warehouse->Object("id"), ls_warehouse.ToText()});
  }
  std::string ls_space_id = dw_select_space->GetItemString(row, "c_space_id");
  wf_showstatus(ls_space_id);
  Timer(0);
  wf_setpoint(ls_space_id);
  return {};
}

EventResult w_space_select_outstock::cb_1_clicked() {
  if (sle_id->text().empty() || il_row == 0) {
    f_box("请选择仓位上的物料");
    return {};
  }
  str_out_materiel_info lstr_info;
  lstr_info.space_id = dw_select_space->GetItemString(il_row, "c_space_id");
  lstr_info.spec = dw_select_space->GetItemString(il_row, "b_stock_sum_spec");
  lstr_info.batchno = dw_select_space->GetItemString(il_row, "b_stock_sum_batchno");
  lstr_info.unit_id = dw_select_space->GetItemString(il_row, "b_stock_sum_unit_id");
  lstr_info.amount = Dec(dw_select_space->GetItem(il_row, "b_stock_sum_stock_num"));
  lstr_info.weight = Dec(dw_select_space->GetItem(il_row, "b_stock_sum_stock_weight"));
  lstr_info.free_amount = Dec(dw_select_space->GetItem(il_row, "free_num"));
  lstr_info.free_weight = Dec(dw_select_space->GetItem(il_row, "free_weight"));
  rt::ui::CloseWithReturn(*this, lstr_info);
  return {};
}
