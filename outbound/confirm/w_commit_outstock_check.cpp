// outbound/confirm/w_commit_outstock_check.cpp: ue_save_before, the plan-equals-actual check
// of every save, and ue_change_lock, the move of the bill's stock locks that ends it.
//
// Order of one save: the line checks (their messages shown at once, no transaction open yet);
// then, under the write lock, the stored status must still be "3" (another window may have
// confirmed or voided the bill); then the locks move. Refusals found under the write lock are
// held by the frame's save and shown after its ROLLBACK, so no box waits while the lock is
// held. Only the first failure of a save is reported.
#include <string>

#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "outbound/common/bill_status.hpp"
#include "outbound/common/line_quantities.hpp"
#include "outbound/common/line_stock.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace {

// Whether a planned and an actual quantity disagree: both filled and unequal as exact decimals
// (10 and 10.0000 agree). With `empty_differs` one filled side beside an empty one disagrees
// too; without it an empty side agrees with anything.
bool Differ(const rt::Value& plan, const rt::Value& fact, bool empty_differs) {
  if (plan.IsNull() || fact.IsNull()) return empty_differs && plan.IsNull() != fact.IsNull();
  return plan.AsDecimal() != fact.AsDecimal();
}

}  // namespace

long w_commit_outstock::ue_save_before() {
  w_bill::ue_save_before();  // its answer is not this check's
  if (dw_head->RowCount() < 1) return 0;
  for (long ll_row = 1; ll_row <= dw_detail->RowCount(); ++ll_row) {
    if (wf_check_line(ll_row) != 1) return 0;
  }
  if (!wf_stored_status_is_picked()) return 0;
  // The snapshot the move releases from is read here, under the lock: a read at load time that
  // failed, or lines another window stored since, must not make the move release the wrong
  // quantities.
  host::ScopedWrite write;
  if (!write.Read(*dw_outstock_detail, {dw_head->GetItem(1, "billid")})) {
    f_box("保存失败! error:" + write.error());
    return 0;
  }
  return ue_change_lock() ? 1 : 0;
}

long w_commit_outstock::wf_check_line(long row) {
  if (f_checknull(dw_detail, "materiel_code", row) != 1) return 0;
  if (f_checknull(dw_detail, "amount_plan", row) != 1) return 0;

  bool read_failed = false;
  const bool by_weight = outbound::ChargedByWeight(dw_detail->GetItem(row, "materiel_code"),
                                                   &read_failed);
  if (read_failed) {
    f_box("读取物料计费单位失败! error:" + sqlca.SQLErrText);
    return 0;
  }
  // The amount is always filled on the plan side (null check above), so an empty actual amount
  // is a difference. Of weight and volume, the one the stock is kept in must be filled on both
  // sides or on neither; the other may be empty on one side, since only one follows the amount.
  const struct {
    const char *plan, *fact, *message;
    bool empty_differs;
  } tests[] = {
      {"amount_plan", "amount_fact", "物料的计划数量必须同实际数量保持一致！", true},
      {"weight_plan", "weight_fact", "物料的计划重量必须同实际重量保持一致！", by_weight},
      {"volume_plan", "volume_fact", "物料的计划体积必须同实际体积保持一致！", !by_weight},
  };
  // Equal but negative sides would still move the locks the wrong way: the pair's own text.
  if (const char* column = outbound::NegativeQuantityColumn(*dw_detail, row)) {
    for (const auto& t : tests) {
      if (std::string(column) == t.plan || std::string(column) == t.fact) {
        return outbound::RefuseCell(*dw_detail, row, column, t.message);
      }
    }
  }
  for (const auto& t : tests) {
    if (Differ(dw_detail->GetItem(row, t.plan), dw_detail->GetItem(row, t.fact),
               t.empty_differs)) {
      return outbound::RefuseCell(*dw_detail, row, t.plan, t.message);
    }
  }
  if (f_checknull(dw_detail, "batch_no", row) != 1) return 0;
  return 1;
}

bool w_commit_outstock::wf_stored_status_is_picked() {
  host::ScopedWrite write;
  if (write.Guard(dw_head->GetItem(1, "billid"), {outbound::status::kPicked}) == host::WriteOutcome::Held) {
    return true;
  }
  f_box(write.Message({"保存", "已不是已拣货状态,无法保存!", "保存失败! error:"}));
  return false;
}

bool w_commit_outstock::ue_change_lock() {
  // Nulls: a release hands on the snapshot's stored values, an empty one moving 0, just as it
  // was locked; a lock meets an empty weight-or-volume only where the check let both sides be
  // empty (it then moves 0), and never an empty planned amount (the null check refused it).
  outbound::StockWalk walk = outbound::MoveLocks(*dw_outstock_detail, *dw_detail,
                                                 outbound::NullQuantity::PassNull);
  if (walk.ok()) return true;
  const bool release = walk.failed_lines == dw_outstock_detail;
  f_box("第" + std::to_string(walk.failed_row) + "行" +
        (release ? "解锁库存失败! error:" : "锁定库存失败! error:") + walk.error);
  return false;
}
