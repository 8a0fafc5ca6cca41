// outbound/query/w_query_outstock_save.cpp: the save check (ue_save_before) and the numbering
// function nothing calls (wf_get_outstock_id).
//
// The frame's save stores head and lines; this check refuses a bill without a head or with a
// line that has no space, and gives every line its bill's id. A line that holds the id already
// is not written again: the stored result is the same, and a memo save of a long bill then
// stores only the lines the clerk changed (with the key-and-values where setting, a line
// rewritten for nothing would also fail the save whenever someone else changed it).
#include "host/functions/globals.hpp"
#include "outbound/common/bill_id.hpp"
#include "outbound/query/w_query_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/value/clock.hpp"

long w_query_outstock::ue_save_before() {
  w_bill::ue_save_before();  // only this window's answer counts
  if (dw_head->RowCount() < 1) return 0;
  for (long row = 1; row <= dw_detail->RowCount(); ++row) {
    if (f_checknull(dw_detail, "space_id", row) != 1) return 0;
  }
  const std::string billid = dw_head->GetItemString(1, "billid");
  for (long row = 1; row <= dw_detail->RowCount(); ++row) {
    if (rt::ui::Trim(dw_detail->GetItemString(row, "outstock_id")) == rt::ui::Trim(billid)) continue;
    dw_detail->SetItem(row, "outstock_id", rt::Value::FromString(billid));
  }
  return 1;
}

std::string w_query_outstock::wf_get_outstock_id() {
  std::optional<std::string> id = outbound::NextOutstockId(sqlca, rt::Clock::Today());
  return id ? *id : "";
}
