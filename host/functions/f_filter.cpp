// host/functions/f_filter.cpp: f_filter(control, text), narrowing a data-view control.
//
// Leaves the control holding exactly the rows of its view that meet `text` and answers their
// number. A control that holds no row at all (none shown, filtered out or deleted), is bound to
// a transaction and whose view takes no argument is retrieved first: a caller that only filters
// (the space chooser) then still finds the rows of its view, and a control that holds rows or
// pending deletions is never retrieved behind its owner's back. A null or empty text narrows
// nothing (every row is shown). A text that does not parse leaves no row shown and answers -1,
// so a malformed condition never widens to every row. A null control or one without a view
// answers 0. No COMMIT or ROLLBACK.
#include "host/functions/globals.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/data_window.hpp"

namespace {

bool NeedsRetrieve(rt::ui::DataWindow& dw) {
  return dw.view().transaction() != nullptr && dw.view().def().arguments.empty() &&
         dw.RowCount() + dw.FilteredCount() + dw.DeletedCount() == 0;
}

}  // namespace

long f_filter(rt::ui::DataWindow* dw, const rt::Value& text) {
  if (dw == nullptr || !dw->HasView()) return 0;
  if (NeedsRetrieve(*dw)) dw->Retrieve();
  if (text.IsNull() || text.ToText().empty()) {
    dw->SetFilter("");
    dw->Filter();
    return dw->RowCount();
  }
  if (dw->SetFilter(text.ToText()) != 1) {
    // The previous filter may be anything; show nothing rather than a wider set of rows.
    dw->SetFilter("1 = 0");
    dw->Filter();
    return -1;
  }
  dw->Filter();
  return dw->RowCount();
}

long f_filter(rt::ui::DataWindow* dw, const std::string& text) {
  return f_filter(dw, rt::Value::FromString(text));
}
