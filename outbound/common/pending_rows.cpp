// outbound/common/pending_rows.cpp: snapshot and restore of a view's three buffers.
//
// The update changes no row count (it reads back identities and resets statuses), so putting
// the rows back leaves every control's current row where it was.
#include "outbound/common/pending_rows.hpp"

namespace outbound {

PendingRows::PendingRows(rt::DataView& view)
    : view_(view),
      primary_(view.row_set().primary),
      filtered_(view.row_set().filtered),
      deleted_(view.row_set().deleted) {}

void PendingRows::Restore() {
  rt::RowSet& rows = view_.row_set();
  rows.primary = primary_;
  rows.filtered = filtered_;
  rows.deleted = deleted_;
}

}  // namespace outbound
