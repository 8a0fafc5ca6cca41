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
#include "outbound/common/db_error.hpp"
#include "outbound/common/line_quantities.hpp"
#include "outbound/common/stored_status.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/space/f_checkspace.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

long w_prepare_outstock::ue_save_before() {
  w_bill::ue_save_before();  // its answer is not consulted: this check alone decides
  if (dw_head->RowCount() < 1) return 0;

  for (long row = 1; row <= dw_detail->RowCount(); ++row) {
    if (f_checknull(dw_detail, "space_id", row) != 1) return 0;
    // The space comes before the other columns of its line.
    if (!f_checkspace(dw_detail->GetItem(row, "space_id"))) {
      if (sqlca.SQLCode == -1) {
        f_box(outbound::DatabaseErrorText());
        return 0;
      }
      f_box("库位不正确!");
      dw_detail->SetFocus();
      dw_detail->SetColumn("space_id");
      dw_detail->SetRow(row);
      return 0;
    }
    for (const char* column : {"materiel_code", "amount_plan", "unit_id", "batch_no"}) {
      if (f_checknull(dw_detail, column, row) != 1) return 0;
    }
    // A planned amount of 0 locks and ships nothing, so it is refused like a negative one.
    rt::Value amount = dw_detail->GetItem(row, "amount_plan");
    if (!amount.IsNull() && amount.AsDecimal() <= rt::Decimal::FromInt(0)) {
      f_box("请填写物料的计划数量，再保存");
      dw_detail->SetFocus();
      dw_detail->SetColumn("amount_plan");
      dw_detail->SetRow(row);
      return 0;
    }
    // A negative weight or volume would lock as a release of another bill's lock.
    if (const char* column = outbound::NegativeQuantityColumn(*dw_detail, row)) {
      return outbound::RefuseCell(*dw_detail, row, column, "请填写物料的计划数量，再保存");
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
