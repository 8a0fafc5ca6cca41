// outbound/picking/w_picking_outstock_line.cpp: editing a picking line: a typed space settled
// through the space chooser, the actual amount's weight or volume, a typed spec narrowing the
// batches, a double-clicked space chosen from the stock on spaces, and the Control+S split.
//
// Neither way of choosing a space tests that it exists: the save check does. Values the
// scripts write raise no itemchanged, so a split or a chosen space computes nothing more.
#include <any>
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/line_filters.hpp"
#include "outbound/common/line_split.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/common/records.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/space/line_space.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

EventResult w_picking_outstock::dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                                      const std::string& data) {
  w_bill::dw_detail_itemchanged(row, dwo, data);
  dw_detail->AcceptText();

  if (dwo.name == "space_id") {
    // No choice: the typed text stays.
    if (!outbound::ChooseTypedSpace(*this, *dw_detail, row, data)) return {};
    wf_filter_line_stock(row);
    return 2;
  }
  if (dwo.name == "amount_fact") {
    if (!outbound::FollowAmount(*dw_detail, row, outbound::Quantities::Actual)) {
      f_box("读取物料计费单位失败,未计算实际重量或体积! error:" + sqlca.SQLErrText);
    }
    return {};
  }
  if (dwo.name == "spec") {
    namespace n = outbound::line_filters;
    n::FilterChild(*dw_detail, "batch_no",
                   n::OnSpace(n::SpecChanged(dw_detail->GetItem(row, "materiel_code"),
                                             rt::Value::FromString(data)),
                              dw_detail->GetItem(row, "space_id")));
  }
  return {};
}

EventResult w_picking_outstock::dw_detail_doubleclicked(int xpos, int ypos, long row,
                                                        rt::ui::Dwo dwo) {
  w_bill::dw_detail_doubleclicked(xpos, ypos, row, dwo);
  if (row < 1 || row > dw_detail->RowCount()) return {};
  if (dwo.name != "space_id") return {};

  rt::ui::OpenWithParm("w_space_select_outstock",
                       std::any(outbound::LineMaterielCustomer(*dw_head, *dw_detail, row)), this);

  // Only the space is taken: spec, batch and quantities stay as the line has them.
  const str_out_materiel_info* chosen =
      rt::ui::RecordAs<str_out_materiel_info>(rt::ui::message().record_parm);
  if (chosen == nullptr || chosen->space_id.empty()) return {};
  dw_detail->SetItem(row, "space_id", rt::Value::FromString(chosen->space_id));
  wf_filter_line_stock(row);
  wf_enable_save();
  return {};
}

EventResult w_picking_outstock::dw_detail_key(int key, int keyflags) {
  w_bill::dw_detail_key(key, keyflags);
  // Control+S splits here; the window's save has no keyboard shortcut.
  if (keyflags != rt::ui::key::kControl || key != 'S') return {};
  const long ll_row = dw_detail->GetRow();
  if (ll_row < 1 || ll_row > dw_detail->RowCount()) return {};
  const rt::Value ldc_amount = dw_detail->GetItem(ll_row, "amount_plan");
  // Without a planned amount there is nothing to share out (and nothing to divide by).
  if (ldc_amount.IsNull()) return {};
  const rt::Value ldc_weight = dw_detail->GetItem(ll_row, "weight_plan");

  str_split lstr_data;
  lstr_data.dec_amount = ldc_amount.AsDecimal();
  // An empty weight goes as no bound: the dialog takes any weight above 0.
  lstr_data.dec_weight = ldc_weight.IsNull() ? std::nullopt : std::optional(ldc_weight.AsDecimal());
  rt::ui::OpenWithParm("w_split", std::any(lstr_data), this);
  const str_split* answer = rt::ui::RecordAs<str_split>(rt::ui::message().record_parm);
  if (answer == nullptr) return {};
  if (outbound::SplitLine(*dw_detail, ll_row, rt::Value::FromDecimal(answer->dec_amount),
                          rt::Value::FromDecimal(answer->dec_weight.value_or(rt::Decimal())),
                          outbound::SplitColumns::PlannedAndActual)) {
    wf_enable_save();
  }
  return {};
}
