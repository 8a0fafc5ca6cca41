// outbound/common/line_filters.cpp: the filter texts of the line drop-downs.
//
// Every call hands a child a complete text, never an addition to the last one: the latest text
// handed to a child is the one in force, whichever script of the window set it.
#include "outbound/common/line_filters.hpp"

#include <initializer_list>
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/filter_text.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/value/format.hpp"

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

namespace {

// '%value%' with its quotes doubled; null for a null value.
rt::Value Pattern(const rt::Value& value) {
  if (value.IsNull()) return value;
  return f::Literal(rt::Value::FromString("%" + value.ToText() + "%"));
}

// The pieces joined as they stand; null when any is null.
rt::Value Join(std::initializer_list<rt::Value> pieces) {
  std::string text;
  for (const rt::Value& piece : pieces) {
    if (piece.IsNull()) return rt::Value::Null(rt::Type::String);
    text += piece.ToText();
  }
  return rt::Value::FromString(text);
}

rt::Value Piece(const char* text) { return rt::Value::FromString(text); }

}  // namespace

rt::Value PickingLoadMaterial(const rt::Value& list_client) {
  return Join({Piece(" customer =  "), f::Literal(list_client), Piece(" ")});
}

ChildFilters PickingLoadStock(const rt::Value& head_client, const rt::Value& material,
                              const rt::Value& spec) {
  const rt::Value client = Join({f::StockClause(), Piece(" and c_materiel.customer  like "),
                                 Pattern(head_client)});
  return {Join({client, Piece("  and c_materiel.materiel_code like "), Pattern(material),
                Piece(" ")}),
          Join({client, Piece(" and c_materiel.materiel_code like "), Pattern(material),
                Piece(" and spec like "), Pattern(spec)})};
}

rt::Value OnSpace(const rt::Value& text, const rt::Value& space) {
  if (text.IsNull() || space.IsNull()) return text;
  const std::string id = rt::TrimBoth(space.ToText());
  if (id.empty()) return text;
  // The child lists a row's spaces as ",A-01,A-02,": the whole id between commas is found.
  const rt::Value between_commas = f::Literal(rt::Value::FromString("," + id + ","));
  return f::And({text, rt::Value::FromString("pos(spaces, " + between_commas.ToText() + ") > 0")});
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
