// platform/dataview/computed.cpp: computed fields read by name and formatted with their format.
//
// A field is compiled once and evaluated on every read. An aggregate (`sum(x for all)`) reads the
// same at every row, and at row 1 of an empty view too, where it sums no rows; its value is kept
// until the rows change (any insert, delete, edit, filter or sort), so reading a total on every
// row costs one pass, not one per row.
#include "platform/dataview/data_view_impl.hpp"
#include "platform/value/format.hpp"

namespace rt {

std::shared_ptr<const expr::BoundNode> DataView::Impl::Compute(const ComputeDef& c) const {
  auto it = computes.find(c.name);
  if (it != computes.end()) return it->second;
  expr::BindResult b = expr::Compile(c.expression, ViewColumns(def));
  // A field whose expression does not compile reads as null; the definition is at fault.
  computes[c.name] = b.bound;
  return b.bound;
}

Value DataView::GetComputed(const std::string& name, long row) const {
  for (const auto& c : impl_->def.computes) {
    if (c.name != name) continue;
    auto bound = impl_->Compute(c);
    if (!bound) return Value();
    return impl_->EvaluateBound(bound, row, true);
  }
  return Value();
}

std::string DataView::GetComputedText(const std::string& name, long row) const {
  for (const auto& c : impl_->def.computes)
    if (c.name == name) return FormatValue(GetComputed(name, row), c.format);
  return "";
}

}  // namespace rt
