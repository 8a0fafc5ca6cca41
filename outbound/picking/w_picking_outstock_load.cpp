// outbound/picking/w_picking_outstock_load.cpp: keeping the detail page in step: loading the
// bill of the list row that became current, narrowing the line drop-downs when another line
// becomes current, and stamping the pick time.
//
// Loading goes on only when the host's status check answers 0 and the row is a row of the list.
// It reads the head, the lines, the snapshot of the lines as stored and the containers afresh,
// narrows the materials to the list row's client and, when the bill has lines, size grade and batch to
// the head's client and the first line ("contains" comparisons, as picking has always had them);
// moving to a line then narrows size grade and batch to that line's material exactly. Size grade and batch
// offer only what the line's space holds, so a grade chosen there has a stock row to book.
#include <string>

#include "outbound/common/bill_list.hpp"
#include "outbound/common/line_filters.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/value/clock.hpp"
#include "platform/value/format.hpp"

using rt::ui::EventResult;

namespace n = outbound::line_filters;

EventResult w_picking_outstock::dw_list2_rowfocuschanged(long currentrow) {
  w_bill::dw_list2_rowfocuschanged(currentrow);
  if (!outbound::LoadListedBill(*this, currentrow, dw_container, true)) return {};
  wf_reload_snapshot();

  n::FilterChild(*dw_detail, "materiel_code",
                 n::PickingLoadMaterial(dw_list2->GetItem(currentrow, "customer")));
  if (dw_detail->RowCount() < 1) return {};
  n::ChildFilters texts = n::PickingLoadStock(dw_head->GetItem(1, "customer"),
                                              dw_detail->GetItem(1, "materiel_code"),
                                              dw_detail->GetItem(1, "spec"));
  const rt::Value space = dw_detail->GetItem(1, "space_id");
  n::FilterChild(*dw_detail, "spec", n::OnSpace(texts.spec, space));
  n::FilterChild(*dw_detail, "batch_no", n::OnSpace(texts.batch, space));
  return {};
}

EventResult w_picking_outstock::dw_detail_rowfocuschanged(long currentrow) {
  w_bill::dw_detail_rowfocuschanged(currentrow);
  dw_detail->AcceptText();
  wf_filter_line_stock(currentrow);
  return {};
}

void w_picking_outstock::wf_filter_line_stock(long row) {
  if (row < 1 || row > dw_detail->RowCount()) return;
  const rt::Value material = dw_detail->GetItem(row, "materiel_code");
  const rt::Value space = dw_detail->GetItem(row, "space_id");
  n::FilterChild(*dw_detail, "spec", n::OnSpace(n::MaterialChanged(material), space));
  n::FilterChild(*dw_detail, "batch_no",
                 n::OnSpace(n::SpecChanged(material, dw_detail->GetItem(row, "spec")), space));
}

EventResult w_picking_outstock::dw_head_editchanged(long row, rt::ui::Dwo dwo,
                                                    const std::string& data) {
  w_bill::dw_head_editchanged(row, dwo, data);
  if (dwo.name != "sort_time" || dw_head->RowCount() < 1) return {};
  if (!dw_head->GetItem(1, "sort_time").IsNull()) return {};
  // Only a text that fills the whole mask is taken: a date half typed ("2026-07-3" on the way
  // to "2026-07-31") would be stamped with the wrong day, and the last key of a whole entry
  // leaves nothing typed after the stamp to overwrite it.
  const int column = dw_head->view().def().ColumnIndex("sort_time");
  const std::string& mask = dw_head->view().def().columns[static_cast<std::size_t>(column)].mask;
  if (data.size() < mask.size() || !rt::ParseWithDateMask(data, mask, true).ok) return {};
  dw_head->AcceptText();
  const rt::Value entered = dw_head->GetItem(1, "sort_time");
  if (entered.IsNull()) return {};
  // The date entered, the time of day from the clock: whatever time was typed.
  const rt::DateTime now = rt::Clock::Now();
  rt::DateTime stamped = entered.AsDateTime();
  stamped.hour = now.hour;
  stamped.minute = now.minute;
  stamped.second = now.second;
  dw_head->SetItem(1, "sort_time", rt::Value::FromDateTime(stamped));
  return {};
}
