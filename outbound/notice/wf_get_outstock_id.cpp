// outbound/notice/wf_get_outstock_id.cpp: wf_get_outstock_id, the next bill id of today.
//
// Takes the database's write lock first, so two programs numbering at once queue instead of
// drawing the same id; the lock lasts until the save's COMMIT (the frame's store of head, lines
// and container numbers) or the frame's ROLLBACK of a refused or failed save. The counter itself
// is outbound/common/bill_id.hpp's. Shows no message: "" tells the caller it failed.
#include "host/functions/globals.hpp"
#include "outbound/common/bill_id.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"

std::string w_outstock::wf_get_outstock_id() {
  if (sqlca.BeginImmediate() != 0) return "";
  std::optional<std::string> id = outbound::NextOutstockId(sqlca, f_getdate().date);
  return id ? *id : "";
}
