// outbound/common/void_bill.cpp: VoidBill.
#include "outbound/common/void_bill.hpp"

#include "host/frame/w_bill.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace outbound {

namespace {

// Ends the void with ROLLBACK, keeping the reason read before it.
VoidResult& RollBack(VoidResult& result, VoidOutcome outcome, bool keep_error) {
  result.outcome = outcome;
  result.error = keep_error ? sqlca.SQLErrText : "";
  sqlca.Rollback();
  return result;
}

}  // namespace

VoidResult VoidBill(w_bill& window, const VoidRule& rule) {
  VoidResult result;
  rt::ui::DataWindow& head = *window.dw_head;
  rt::ui::DataWindow& lines = *window.dw_detail;
  if (head.RowCount() < 1) {
    result.outcome = VoidOutcome::Gone;
    return result;
  }
  const rt::Value billid = head.GetItem(1, "billid");
  result.billid = billid.IsNull() ? "" : billid.ToText();
  const rt::Value id = rt::Value::FromString(result.billid);

  // The lock first: the status read below then holds until our COMMIT or ROLLBACK.
  if (!sqlca.InTransaction() && sqlca.BeginImmediate() != 0) {
    return RollBack(result, VoidOutcome::Failed, true);
  }
  head.SetTransObject(sqlca);
  lines.SetTransObject(sqlca);
  head.Retrieve({billid});
  lines.Retrieve({billid});
  if (head.RowCount() < 1) return RollBack(result, VoidOutcome::Gone, false);
  const std::string stored = rt::ui::Trim(head.GetItemString(1, "status"));
  bool allowed = false;
  for (const std::string& status : rule.allowed) allowed = allowed || stored == status;
  if (!allowed) return RollBack(result, VoidOutcome::MovedOn, false);

  // A delete that finds nothing (100) is no failure.
  if (sqlca.Execute("DELETE FROM f_fee_recieve WHERE recievable_id IN "
                    "(SELECT detail_id FROM f_fee_recievable WHERE relate_billid = ?)",
                    {id}) == -1 ||
      sqlca.Execute("DELETE FROM f_fee_recievable WHERE relate_billid = ?", {id}) == -1) {
    return RollBack(result, VoidOutcome::Failed, true);
  }
  // The allowed statuses go into the condition too: an update that touches no row refuses.
  std::string sql = "UPDATE b_outstock SET status = '0' WHERE billid = ? AND status IN (";
  std::vector<rt::Value> params = {id};
  for (std::size_t i = 0; i < rule.allowed.size(); ++i) {
    sql += i == 0 ? "?" : ", ?";
    params.push_back(rt::Value::FromString(rule.allowed[i]));
  }
  sql += ")";
  long rc = sqlca.Execute(sql, params);
  if (rc == 100) return RollBack(result, VoidOutcome::MovedOn, false);
  if (rc != 0) return RollBack(result, VoidOutcome::Failed, true);

  if (rule.release_locks) {
    result.release = UnlockLines(lines, rule.nulls);
    if (!result.release.ok()) {
      result.outcome = VoidOutcome::ReleaseFailed;
      result.error = result.release.error;
      sqlca.Rollback();
      return result;
    }
  }
  if (sqlca.Commit() != 0) {
    // A failed COMMIT has rolled back already; its text is the reason.
    result.outcome = VoidOutcome::Failed;
    result.error = sqlca.SQLErrText;
    sqlca.Rollback();
    return result;
  }
  result.outcome = VoidOutcome::Voided;
  return result;
}

std::string VoidMessage(const VoidResult& result, const std::string& state) {
  const std::string bill = "单据" + result.billid;
  switch (result.outcome) {
    case VoidOutcome::Voided:
      return bill + "作废成功!";
    case VoidOutcome::Gone:
      return bill + "已经不存在,无法作废!";
    case VoidOutcome::MovedOn:
      return bill + "已不是" + state + "状态,无法作废!";
    case VoidOutcome::ReleaseFailed:
      return "解锁库存失败，" + bill + "作废失败! error:" + result.error;
    case VoidOutcome::Failed:
      break;
  }
  return bill + "作废失败! error:" + result.error;
}

}  // namespace outbound
