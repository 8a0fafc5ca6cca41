// outbound/picking/w_picking_outstock_save.cpp: the save check ue_save_before and the save
// ue_save, which every picking save runs (the save tool's and the confirm's alike).
//
// The check refuses at the first failing column: the head's keeper and pick time, then per line
// material, space, size grade, batch, a space c_space holds once, an actual amount above 0 and no
// negative quantity, and a stock row of the line's space, material, unit, batch and size grade. When
// every line has passed it stamps the bill id into the lines and, under the write lock, checks
// that the stored bill is still prepared and moves the locks: the lines as last stored (the
// snapshot) are released and the lines as they stand are locked. A refusal or a failed stock
// call answers 0, and the frame's ue_save rolls back the whole move with it; its messages are
// held by the frame until after that ROLLBACK.
#include <string>

#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "host/stock/stock.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/db_error.hpp"
#include "outbound/common/line_quantities.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/space/line_space.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

long w_picking_outstock::ue_save_before() {
  w_bill::ue_save_before();
  if (dw_head->RowCount() < 1) return 0;
  if (f_checknull(dw_head, "sort_man", 1) != 1) return 0;
  if (f_checknull(dw_head, "sort_time", 1) != 1) return 0;

  for (long ll_row = 1; ll_row <= dw_detail->RowCount(); ++ll_row) {
    for (const char* column : {"materiel_code", "space_id", "spec", "batch_no"}) {
      if (f_checknull(dw_detail, column, ll_row) != 1) return 0;
    }
    if (outbound::CheckLineSpace(*dw_detail, ll_row) != 1) return 0;
    if (f_checknull(dw_detail, "amount_fact", ll_row) != 1) return 0;
    // 0 is refused too: a split leaves its new line at 0 for the picker to fill in.
    if (outbound::CheckLineQuantities(*dw_detail, ll_row, "amount_fact",
                                      "请填写物料的实际数量，再保存") != 1) {
      return 0;
    }
    // The booking at completion takes the line's size grade on its space: a size grade or batch that
    // has no stock row there is refused now, while the clerk can still change it.
    const int found = host::stock::StockRowOfGradeExists(
        dw_detail->GetItem(ll_row, "space_id"), dw_detail->GetItem(ll_row, "materiel_code"),
        dw_detail->GetItem(ll_row, "unit_id"), dw_detail->GetItem(ll_row, "batch_no"),
        dw_detail->GetItem(ll_row, "spec"));
    if (found == -1) {
      f_box(outbound::DatabaseErrorText());
      return 0;
    }
    if (found == 0) return outbound::RefuseCell(*dw_detail, ll_row, "spec", sqlca.SQLErrText);
  }

  const rt::Value billid = dw_head->GetItem(1, "billid");
  const std::string ls_id = billid.IsNull() ? "" : billid.ToText();
  for (long ll_row = 1; ll_row <= dw_detail->RowCount(); ++ll_row) {
    dw_detail->SetItem(ll_row, "outstock_id", rt::Value::FromString(ls_id));
  }

  // From here the save holds the write lock, so nothing moves the bill on before the COMMIT.
  host::ScopedWrite write;
  if (write.Guard(billid, {outbound::status::kPrepared}) != host::WriteOutcome::Held) {
    f_box(write.Message({"保存", "已不是已准备状态,无法保存!", "单据" + ls_id + "保存失败! error:"}));
    return 0;
  }
  // The snapshot the move releases from is read here, under the lock: a read at load time that
  // failed, or lines another window stored since, must not make the move release the wrong
  // quantities.
  if (!write.Read(*dw_prepare_outstock_detail, {billid})) {
    f_box(write.Message({"保存", "", "单据" + ls_id + "保存失败! error:"}));
    return 0;
  }

  // A release hands on the stored quantities, an empty one moving 0, as it was locked; a lock
  // refuses a line without planned amount and takes an empty weight or volume as 0, as the
  // preparation step locked it.
  outbound::StockWalk move =
      outbound::MoveLocks(*dw_prepare_outstock_detail, *dw_detail, outbound::NullQuantity::PassNull,
                          outbound::NullQuantity::RefuseAmount);
  if (!move.ok()) {
    const bool release = move.failed_lines == dw_prepare_outstock_detail;
    const std::string message = "第" + std::to_string(move.failed_row) + "行" +
                                (release ? "解锁" : "锁定") + "库存失败,单据" + ls_id +
                                "保存失败! error:" + move.error;
    if (!release) return outbound::RefuseCell(*dw_detail, move.failed_row, "space_id", message);
    f_box(message);
    return 0;
  }
  return 1;
}

void w_picking_outstock::ue_save() {
  w_bill::ue_save();
  // Saved or not, the next lock move must release what the database now holds.
  wf_reload_snapshot();
}

void w_picking_outstock::wf_reload_snapshot() {
  dw_prepare_outstock_detail->SetTransObject(sqlca);
  if (dw_head->RowCount() < 1) {
    dw_prepare_outstock_detail->Reset();
    return;
  }
  dw_prepare_outstock_detail->Retrieve({dw_head->GetItem(1, "billid")});
}
