// host/functions/f_filter_dwc.cpp: f_filter_dwc(child, text), narrowing a drop-down child view.
//
// Sets `text` (the expression language) as the child's filter and applies it; the child then
// offers only its rows meeting it, until the next call. A null, empty or unparsable text
// narrows nothing: the filter is cleared and every row is offered again, rather than leaving the
// narrowing of another line or bill in place. Answers 1 when `text` was applied, 0 when every
// row is offered instead, -1 for a null child. Never touches the database.
#include "host/functions/globals.hpp"
#include "platform/dataview/data_view.hpp"

int f_filter_dwc(rt::DataView* child, const rt::Value& text) {
  if (child == nullptr) return -1;
  if (!text.IsNull() && !text.ToText().empty() && child->SetFilter(text.ToText()) == 1 &&
      child->Filter() == 1) {
    return 1;
  }
  child->SetFilter("");
  child->Filter();
  return 0;
}

int f_filter_dwc(rt::DataView* child, const std::string& text) {
  return f_filter_dwc(child, rt::Value::FromString(text));
}
