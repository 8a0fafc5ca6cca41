// outbound/common/line_filters.cpp: the filter texts of the line drop-downs.
//
// Every call hands a child a complete text, never an addition to the last one: the latest text
// handed to a child is the one in force, whichever script of the window set it.
#include "outbound/common/line_filters.hpp"

#include "host/functions/globals.hpp"
#include "outbound/common/filter_text.hpp"
#include "platform/ui/data_window.hpp"

namespace outbound::line_filters {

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

void FilterChild(rt::ui::DataWindow& lines, const std::string& column, const rt::Value& text) {
  rt::DataView* ldwc_1 = lines.GetChild(column);
  f_filter_dwc(ldwc_1, text);
}

}  // namespace outbound::line_filters
