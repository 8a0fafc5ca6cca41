// outbound/notice/w_outstock_filters.cpp: the filter texts of the line drop-downs and the line
// view's row-focus event, which narrows the lists of spec and batch to the line that became current.
//
// Every call hands a child a complete text, never an addition to the last one: the latest text
// handed to a child is the one in force, whichever script of the window set it.
#include "host/functions/globals.hpp"
#include "outbound/common/filter_text.hpp"
#include "outbound/notice/outstock_filters.hpp"
#include "outbound/notice/w_outstock.hpp"

using rt::ui::EventResult;

namespace outbound::notice {

namespace f = outbound::filter;

ChildFilters LineFocusNewWithoutMaterial(const rt::Value& client) {
  rt::Value text = f::And({f::StockClause(), f::Contains("c_materiel.customer", client)});
  return {text, text};
}

ChildFilters LineFocusNewWithMaterial(const rt::Value& client, const rt::Value& material) {
  rt::Value text = f::And({f::StockClause(), f::Contains("c_materiel.customer", client),
                           f::Contains("b_stock_sum.materiel_code", material)});
  return {text, text};
}

ChildFilters LineFocusStored(const rt::Value& client, const rt::Value& material,
                             const rt::Value& spec) {
  rt::Value text = f::And({f::StockClause(), f::Contains("c_materiel.customer", client),
                           f::Contains("c_materiel.materiel_code", material)});
  return {text, f::And({text, f::Contains("spec", spec)})};
}

rt::Value OrderCopyMaterial(const rt::Value& client) { return f::Equals("customer", client); }

rt::Value OrderCopyStock(const rt::Value& client) {
  return f::And({f::StockClause(), f::Equals("c_materiel.customer", client)});
}

rt::Value LoadMaterial(const rt::Value& list_client) { return f::Equals("customer", list_client); }

ChildFilters LoadStock(const rt::Value& head_client, const rt::Value& material,
                       const rt::Value& spec) {
  // The same texts as a stored line's row focus: client and material contained, then the line's spec.
  return LineFocusStored(head_client, material, spec);
}

rt::Value MaterialChanged(const rt::Value& material) {
  return f::And({f::StockClause(), f::Equals("c_materiel.materiel_code", material)});
}

rt::Value SpecChanged(const rt::Value& material, const rt::Value& spec) {
  return f::And({f::StockClause(), f::Equals("c_materiel.materiel_code", material),
                 f::Contains("spec", spec)});
}

rt::Value AddOpenMaterial() { return f::HasAnyValue("customer"); }

rt::Value AddOpenStock() {
  return f::And({f::StockClause(), f::HasAnyValue("c_materiel.materiel_code")});
}

rt::Value AddClientMaterial(const rt::Value& client) { return f::Contains("customer", client); }

rt::Value AddClientStock(const rt::Value& client) {
  return f::And({f::StockClause(), f::Contains("c_materiel.customer", client)});
}

}  // namespace outbound::notice

void w_outstock::wf_filter_child(const std::string& column, const rt::Value& text) {
  rt::DataView* ldwc_1 = dw_detail->GetChild(column);
  f_filter_dwc(ldwc_1, text);
}

EventResult w_outstock::dw_detail_rowfocuschanged(long currentrow) {
  w_bill::dw_detail_rowfocuschanged(currentrow);
  dw_detail->AcceptText();
  if (currentrow <= 0) return {};

  namespace n = outbound::notice;
  const rt::Value client = dw_head->GetItem(1, "customer");
  const rt::Value material = dw_detail->GetItem(currentrow, "materiel_code");
  rt::RowStatus status = dw_detail->GetItemStatus(currentrow, "");
  n::ChildFilters texts;
  if (status == rt::RowStatus::New || status == rt::RowStatus::NewModified) {
    // Only a null material takes A; an empty text is a material and takes B.
    texts = material.IsNull() ? n::LineFocusNewWithoutMaterial(client)
                              : n::LineFocusNewWithMaterial(client, material);
  } else {
    texts = n::LineFocusStored(client, material, dw_detail->GetItem(currentrow, "spec"));
  }
  wf_filter_child("spec", texts.spec);
  wf_filter_child("batch_no", texts.batch);
  return {};
}
