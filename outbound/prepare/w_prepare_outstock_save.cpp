// outbound/prepare/w_prepare_outstock_save.cpp: the save check ue_save_before and the status
// guard wf_lock_notice that every change to the stored bill passes.
//
// The check walks the lines in row order and refuses the first one without a valid space or a
// required column, with a planned amount of 0 or below, or with a negative quantity; only then
// does it take the write lock and read the stored status, so a refused line never holds other
// programs up. The lock stays
// until the save's COMMIT or ROLLBACK: between the read and the store nobody can prepare, void
// or pick the bill, so it is never locked twice nor brought back from another status.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_quantities.hpp"
#include "outbound/common/stored_status.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/space/line_space.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

long w_prepare_outstock::ue_save_before() {
  w_bill::ue_save_before();  // its answer is not consulted: this check alone decides
  if (dw_head->RowCount() < 1) return 0;

  for (long row = 1; row <= dw_detail->RowCount(); ++row) {
    if (f_checknull(dw_detail, "space_id", row) != 1) return 0;
    // The space comes before the other columns of its line.
    if (outbound::CheckLineSpace(*dw_detail, row) != 1) return 0;
    for (const char* column : {"materiel_code", "amount_plan", "unit_id", "batch_no"}) {
      if (f_checknull(dw_detail, column, row) != 1) return 0;
    }
    if (outbound::CheckLineQuantities(*dw_detail, row, "amount_plan",
                                      "请填写物料的计划数量，再保存") != 1) {
      return 0;
    }
  }

  if (wf_lock_notice(is_command) != 1) return 0;

  // Only lines that lack the id are touched, so a confirm that fails later leaves the others
  // unmodified, as they were.
  const std::string ls_billid = dw_head->GetItemString(1, "billid");
  for (long row = 1; row <= dw_detail->RowCount(); ++row) {
    if (dw_detail->GetItemString(row, "outstock_id") == ls_billid) continue;
    dw_detail->SetItem(row, "outstock_id", rt::Value::FromString(ls_billid));
  }
  return 1;
}

int w_prepare_outstock::wf_lock_notice(const std::string& action) {
  // Inside a confirm the locks of the lines have taken the write lock already: kept as it is.
  return outbound::LockStoredStatus(dw_head->GetItem(1, "billid"), outbound::status::kNotice,
                                    "出库通知", action);
}
