// outbound/notice/w_outstock_quantity.cpp: dw_detail itemchanged: the planned weight or volume
// follows the planned amount, and a new material or spec narrows the line's drop-downs.
//
// The fee unit decides the column (outbound/common/fee_unit.hpp): "001" writes weight_plan,
// anything else volume_plan, each as the host's conversion factor times the amount (a null
// factor or amount gives null). Never refuses the value and shows nothing.
#include "host/functions/globals.hpp"
#include "outbound/common/fee_unit.hpp"
#include "outbound/notice/outstock_filters.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/value/ops.hpp"

using rt::ui::EventResult;

EventResult w_outstock::dw_detail_itemchanged(long row, rt::ui::Dwo dwo, const std::string& data) {
  w_bill::dw_detail_itemchanged(row, dwo, data);
  // Places the value being changed, so every read below sees it.
  dw_detail->AcceptText();

  namespace n = outbound::notice;
  if (dwo.name == "amount_plan") {
    const rt::Value material = dw_detail->GetItem(row, "materiel_code");
    const rt::Value unit = dw_detail->GetItem(row, "unit_id");
    const rt::Value amount = dw_detail->GetItem(row, "amount_plan");
    const rt::Value fee_unit = outbound::FeeUnitOf(material);
    const rt::Value factor =
        f_unit_conversion(material, unit, rt::Value::FromString(outbound::ConversionFeeUnit(fee_unit)));
    rt::Value quantity = rt::Multiply(factor, amount);
    if (quantity.IsNull()) quantity = rt::Value::Null(rt::Type::Decimal);
    dw_detail->SetItem(row, outbound::IsChargedByWeight(fee_unit) ? "weight_plan" : "volume_plan",
                       quantity);
  } else if (dwo.name == "materiel_code") {
    const rt::Value text = n::MaterialChanged(rt::Value::FromString(data));
    wf_filter_child("spec", text);
    wf_filter_child("batch_no", text);
  } else if (dwo.name == "spec") {
    wf_filter_child("batch_no",
                    n::SpecChanged(dw_detail->GetItem(row, "materiel_code"), rt::Value::FromString(data)));
  }
  return {};
}
