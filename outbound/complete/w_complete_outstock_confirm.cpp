// outbound/complete/w_complete_outstock_confirm.cpp: completing the bill in the head (ue_confirm):
// the fee precondition, the outbound-time guard, then under the write lock the stored status,
// the lines as stored, every line's planned lock released and its actual quantity booked out,
// and status "9" stored by the frame's save, which commits it all.
//
// All or nothing: a failure rolls the stock work back and stores "4", as a failed completion
// leaves a bill (a "3" bill too), then tells the clerk why. A bill no longer "3" or "4" when the
// lock is taken (completed or voided elsewhere, or a second press) moves no stock and stores
// nothing. Every message is shown once the transaction has ended.
#include <string>

#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/db_error.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace {

// "第2行 物料M001 仓位W1A-01": the line a failure names.
std::string LineText(const rt::ui::DataWindow& lines, long row) {
  return "第" + std::to_string(row) + "行 物料" + rt::ui::Trim(lines.GetItemString(row, "materiel_code")) +
         " 仓位" + rt::ui::Trim(lines.GetItemString(row, "space_id"));
}

}  // namespace

void w_complete_outstock::ue_confirm() {
  w_bill::ue_confirm();
  if (dw_head->RowCount() < 1) return;
  // The outbound time as typed, before anything reads it: a text that names no time has been
  // told by the control, in the cell's own words.
  if (dw_head->AcceptText() != 1) return;
  const std::string billid = dw_head->GetItemString(1, "billid");
  if (rt::ui::Trim(dw_head->GetItemString(1, "if_pay_now")) == "1") {
    const int paid = wf_fee_received(billid);
    if (paid == -1) {
      f_box(outbound::DatabaseErrorText());
      return;
    }
    if (paid == 0) {
      // The text names the confirmation step, as the clerks know it.
      f_box("请先完成出库收费再进行出库确认！");
      return;
    }
  }
  // Asked before the write lock is taken: its box must not hold up other programs.
  if (ue_save_before() == 0) return;
  wf_complete(billid);
}

// A receipt under a receivable of the bill whose fee bill exists: 1 paid, 0 not, -1 the count
// could not be read (sqlca.SQLErrText says why).
int w_complete_outstock::wf_fee_received(const std::string& billid) {
  rt::Value count = rt::Value::FromLong(0);
  if (sqlca.SelectInto("SELECT COUNT(*) FROM f_fee "
                       "JOIN f_fee_recievable ON f_fee.billid = f_fee_recievable.billid "
                       "JOIN f_fee_recieve ON f_fee_recievable.detail_id = f_fee_recieve.recievable_id "
                       "WHERE f_fee_recievable.relate_billid = ?",
                       {rt::Value::FromString(billid)}, {&count}) == -1) {
    return -1;
  }
  return !count.IsNull() && count.AsLong() > 0 ? 1 : 0;
}

void w_complete_outstock::wf_complete(const std::string& billid) {
  host::ScopedWrite write;  // boxes of the saves below wait for the transaction's end
  const host::WriteTexts texts{"完成出库", "已不是已拣货或已确认状态,不能完成出库!",
                               "单据" + billid + "出库完成失败! error:"};
  const std::vector<std::string> takes = {outbound::status::kPicked, outbound::status::kConfirmed};
  if (write.Guard(rt::Value::FromString(billid), takes) != host::WriteOutcome::Held) {
    f_box(write.Message(texts));
    return;
  }
  // The lines as stored, read under the lock; dw_detail keeps the clerk's unsaved memos.
  dw_outstock_detail->SetTransObject(sqlca);
  if (dw_outstock_detail->Retrieve(billid) < 0) {
    write.Fail();
    f_box(write.Message(texts));
    return;
  }
  outbound::StockWalk check = outbound::CheckActualQuantities(*dw_outstock_detail);
  if (!check.ok()) {
    write.Rollback();
    f_box("单据" + billid + "不能完成出库! " + LineText(*dw_outstock_detail, check.failed_row) +
          ": " + check.error);
    return;
  }

  outbound::StockWalk walk =
      outbound::BookOutLines(*dw_outstock_detail, outbound::NullQuantity::PassNull);
  if (walk.ok()) {
    dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kCompleted));
    ue_save();  // commits the stock work with the head and lines
    if (ib_save_success) {
      dw_container->Reset();
      // The head and lines keep showing the completed bill.
      outbound::RefreshListKeepingBill(*this);
      return;
    }
  }
  // Failed: nothing of the stock work stays; the bill is stored as confirmed, under the guard
  // like any write: another program may have completed or voided it since the ROLLBACK, and
  // the page's head, read before, would still match the stored row.
  const std::string why = walk.ok() ? "保存失败" : LineText(*dw_outstock_detail, walk.failed_row) +
                                                       ": " + walk.error;
  write.Rollback();
  if (write.Guard(rt::Value::FromString(billid), takes) == host::WriteOutcome::Held) {
    dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kConfirmed));
    ue_save();
  }
  f_box("单据" + billid + "出库完成失败! " + why);
}
