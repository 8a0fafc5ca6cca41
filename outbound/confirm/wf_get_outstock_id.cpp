// outbound/confirm/wf_get_outstock_id.cpp: wf_get_outstock_id, the next bill id of today on the
// shared numbering (outbound/common/bill_id.hpp). Confirmation creates no bill and nothing calls
// it; it takes no lock, so it opens no transaction that nobody would end. "" when the read failed.
#include "host/functions/globals.hpp"
#include "outbound/common/bill_id.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/db/transaction.hpp"

std::string w_commit_outstock::wf_get_outstock_id() {
  std::optional<std::string> id = outbound::NextOutstockId(sqlca, f_getdate().date);
  return id ? *id : "";
}
