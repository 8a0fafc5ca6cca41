// outbound/prepare/w_prepare_outstock_confirm.cpp: the confirm ue_confirm, which locks the planned
// stock of every line and marks the bill prepared ("2"), all or nothing.
//
// One transaction from the save check's status read to the save's COMMIT: the check takes the
// write lock, the page's lines must be the stored ones (else refused: another window changed
// them since), every line's lock goes into the same transaction, then the frame's save stores
// head and lines (running the check once more) and commits. Any failure rolls all of it back and
// leaves the page as it was, the head showing "1" again; messages found meanwhile are shown only
// after the transaction has ended. Only a committed confirm clears the page and refreshes the list.
#include <string>

#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/common/stored_lines.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "platform/db/transaction.hpp"

void w_prepare_outstock::ue_confirm() {
  w_bill::ue_confirm();
  if (dw_head->RowCount() < 1) return;
  host::ScopedWrite write;
  // The save check's refusals of a bill moved on say what was refused: the confirm.
  is_command = "确认";
  struct Restore {
    std::string& command;
    ~Restore() { command = "保存"; }
  } restore{is_command};
  // The stock is locked for the lines exactly as they are stored: pending edits first.
  if (dw_head->AcceptText() != 1 || dw_detail->AcceptText() != 1) return;
  if (ue_save_before() != 1) return;  // the check may have taken the write lock: `write` ends it
  // The locks follow the page: its lines must still be the stored ones. A page read before
  // another window changed the notice's lines would lock what the bill no longer holds.
  bool read_failed = false;
  if (!outbound::LinesAsStored(*dw_detail, dw_head->GetItem(1, "billid"), &read_failed)) {
    const std::string billid = dw_head->GetItemString(1, "billid");
    const std::string text = read_failed ? "单据" + billid + "确认失败! error:" + sqlca.SQLErrText
                                         : "单据" + billid + "的明细已在别处修改,请重新读取后再确认!";
    write.Rollback();
    f_box(text);
    return;
  }

  // Only an answer of 1 is a lock; an empty weight-or-volume locks 0 of it.
  outbound::StockWalk walk = outbound::LockLines(*dw_detail, outbound::NullQuantity::PassNull);
  if (!walk.ok()) {
    const std::string text = "第" + std::to_string(walk.failed_row) + "行(库位" +
                             dw_detail->GetItemString(walk.failed_row, "space_id") + ",物料" +
                             dw_detail->GetItemString(walk.failed_row, "materiel_code") +
                             ")锁定库存失败! error:" + walk.error;
    write.Rollback();
    f_box(text);
    return;
  }

  const rt::Value status_before = dw_head->GetItem(1, "status");
  const rt::RowStatus column_before = dw_head->GetItemStatus(1, "status");
  dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kPrepared));
  ue_save();  // the frame's: checks again, stores head and lines, COMMIT or ROLLBACK
  if (!ib_save_success) {
    // Nothing of the confirm was stored: the head shows the notice the bill still is.
    dw_head->SetItem(1, "status", status_before);
    dw_head->SetItemStatus(1, "status", rt::BufferKind::Primary, column_before);
    return;
  }
  wf_clear_page();
  dw_list1->Retrieve();
}
