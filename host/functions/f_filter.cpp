// host/functions/f_filter.cpp: f_filter(control, text), narrowing a data-view control.
//
// Leaves the control holding exactly the rows of its view that meet `text` and answers their
// number. A null, empty or unparsable text narrows nothing: the filter is cleared and the count
// of every row is answered. A null control or one without a view answers 0. No database work.
#include "host/functions/globals.hpp"
#include "platform/ui/data_window.hpp"

long f_filter(rt::ui::DataWindow* dw, const rt::Value& text) {
  if (dw == nullptr || !dw->HasView()) return 0;
  bool applied = !text.IsNull() && !text.ToText().empty() &&
                 dw->SetFilter(text.ToText()) == 1 && dw->Filter() == 1;
  if (!applied) {
    dw->SetFilter("");
    dw->Filter();
  }
  return dw->RowCount();
}

long f_filter(rt::ui::DataWindow* dw, const std::string& text) {
  return f_filter(dw, rt::Value::FromString(text));
}
