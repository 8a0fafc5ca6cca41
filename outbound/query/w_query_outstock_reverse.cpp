// outbound/query/w_query_outstock_reverse.cpp: reversing a completed bill (ue_confirm, "返审"):
// rights, the shown bill, the save check, then under the write lock the stored status and the
// lines as stored; per line its space flagged locked, its actual quantity booked back and its
// planned quantity locked again; status "4" stored by the frame's save, which commits it all.
//
// One transaction: a failing line or a failed store or COMMIT rolls everything back, so "4" is
// never stored while the stock is still booked out, and the head shows "9" again. A bill no
// longer "9" when the lock is taken (reversed elsewhere, or by a second press) moves no stock.
// Every message is shown once the transaction has ended, in the order the steps found them.
// The lock of a line is tried also after its booking failed; the space flag is set once per
// line, so two lines on one space set it twice, and a space already flagged is no failure.
#include <string>

#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "host/stock/stock.hpp"
#include "outbound/common/bill_list.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/query/w_query_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace {

const char* const kNotCompleted = "该单据没有完成，不能进行返审！";
const char* const kFailed = "出库单返审核失败！";

// The reversal's failure text, then " error:" and the reason, as every command tells one. A
// store that failed has told its own reason already: the text then stands alone.
std::string Failed(const std::string& why) {
  return why.empty() ? std::string(kFailed) : std::string(kFailed) + " error:" + why;
}

}  // namespace

void w_query_outstock::ue_confirm() {
  w_bill::ue_confirm();
  // Rights come before the bill: nobody else learns anything about it.
  if (!wf_entitled()) {
    f_box("没有该权限，请联系相关人员！");
    return;
  }
  if (dw_head->RowCount() < 1) return;
  if (rt::ui::Trim(dw_head->GetItemString(1, "status")) != outbound::status::kCompleted) {
    f_box(kNotCompleted);
    return;
  }
  // The save check first, outside the write lock (its feedback is a box): a bill it refuses is
  // not reversed, and no stock moves.
  if (ue_save_before() != 1) {
    ib_save_success = false;
    outbound::RefreshListKeepingBill(*this);
    return;
  }
  wf_reverse(dw_head->GetItemString(1, "billid"));
}

// The login id, exactly as given, equals the setting; an empty one never does.
bool w_query_outstock::wf_entitled() const {
  return !gs_user_id.empty() && !gs_reverse_user_id.empty() && gs_user_id == gs_reverse_user_id;
}

void w_query_outstock::wf_reverse(const std::string& billid) {
  host::ScopedWrite write;  // boxes of the save below wait for the transaction's end
  if (write.Guard(rt::Value::FromString(billid), {outbound::status::kCompleted}) !=
      host::WriteOutcome::Held) {
    // A failure (the write lock not had within the timeout, a failed read) is the reversal's own
    // text with the database's reason; a bill gone is told as everywhere.
    const host::WriteOutcome outcome = write.outcome();
    f_box(outcome == host::WriteOutcome::MovedOn ? kNotCompleted
                                                 : write.Message({"返审", "", std::string(kFailed) + " error:"}));
    return;
  }
  // The lines as stored, read under the lock; dw_detail keeps the clerk's unsaved memos.
  dw_outstock_detail->SetTransObject(sqlca);
  std::string why;  // the first failing step's reason, told after the reversal's text
  bool ok = dw_outstock_detail->Retrieve(billid) >= 0;
  if (!ok) why = sqlca.SQLErrText;
  if (ok) {
    const outbound::StockWalk check = outbound::CheckActualQuantities(*dw_outstock_detail);
    ok = check.ok();
    if (!ok) why = "第" + std::to_string(check.failed_row) + "行" + check.error;
  }
  bool booking_failed = false;
  for (long row = 1; ok && row <= dw_outstock_detail->RowCount(); ++row) {
    const rt::ui::DataWindow& lines = *dw_outstock_detail;
    const rt::Value space = lines.GetItem(row, "space_id");
    int li_sqlcode = 0;
    // A space without its c_space row is found by no row: that fails the line too.
    // Each failing step's reason is kept before the next step resets sqlca's.
    auto failed = [&] {
      ++li_sqlcode;
      if (why.empty()) why = sqlca.SQLErrText;
    };
    if (sqlca.Execute("UPDATE c_space SET if_lock = '1' WHERE id = ?", {space}) != 0) failed();
    outbound::LineQuantity actual, planned;
    if (!outbound::ReadLineQuantity(lines, row, outbound::Quantities::Actual, actual) ||
        !outbound::ReadLineQuantity(lines, row, outbound::Quantities::Planned, planned)) {
      if (why.empty()) why = sqlca.SQLErrText;
      ok = false;
      break;
    }
    const rt::Value material = lines.GetItem(row, "materiel_code");
    const rt::Value unit = lines.GetItem(row, "unit_id");
    const rt::Value batch = lines.GetItem(row, "batch_no");
    const rt::Value unit_status = lines.GetItem(row, "unit_status");
    if (f_stock_update(space, material, unit, actual.amount, actual.weight, batch, unit_status,
                       lines.GetItem(row, "spec")) != 1) {
      failed();
      booking_failed = true;
    }
    if (f_stock_lock(space, material, unit, planned.amount, planned.weight, batch, unit_status) != 1) {
      failed();
    }
    ok = li_sqlcode == 0;
  }
  if (ok) {
    const rt::RowStatus before = dw_head->GetItemStatus(1, "status");
    dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kConfirmed));
    ue_save();  // commits the stock work and the flags with the head
    if (ib_save_success) {
      f_box("出库单返审核成功！");
      // Only the list is read again; the head and lines keep what the window shows.
      outbound::RefreshListKeepingBill(*this);
      return;
    }
    // The head shows "9" again, as stored, and no unsaved status of ours is left in it.
    dw_head->SetItem(1, "status", rt::Value::FromString(outbound::status::kCompleted));
    if (before == rt::RowStatus::NotModified) {
      dw_head->SetItemStatus(1, "status", rt::BufferKind::Primary, rt::RowStatus::NotModified);
    }
  }
  // Nothing of the reversal stays: the bill is completed, as stored.
  write.Rollback();
  if (booking_failed) f_box("库存更新失败！");
  f_box(Failed(why));
}
