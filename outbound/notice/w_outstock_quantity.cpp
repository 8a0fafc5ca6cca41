// outbound/notice/w_outstock_quantity.cpp: dw_detail itemchanged: the planned weight or volume
// follows the planned amount, and a new material or spec narrows the line's drop-downs.
//
// The fee unit decides the column (outbound/common/line_stock.hpp): "001" writes weight_plan,
// anything else volume_plan, each as the host's conversion factor times the amount (a null
// factor or amount gives null). Never refuses the value and shows nothing.
#include "outbound/common/line_filters.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/notice/w_outstock.hpp"

using rt::ui::EventResult;

EventResult w_outstock::dw_detail_itemchanged(long row, rt::ui::Dwo dwo, const std::string& data) {
  w_bill::dw_detail_itemchanged(row, dwo, data);
  // Places the value being changed, so every read below sees it.
  dw_detail->AcceptText();

  namespace n = outbound::line_filters;
  if (dwo.name == "amount_plan") {
    outbound::FollowAmount(*dw_detail, row, outbound::Quantities::Planned);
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
