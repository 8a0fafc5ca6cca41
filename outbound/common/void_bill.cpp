// outbound/common/void_bill.cpp: VoidBill, VoidMessage and RunVoidCommand.
#include "outbound/common/void_bill.hpp"

#include "host/frame/scoped_write.hpp"
#include "host/frame/w_bill.hpp"
#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/frontend.hpp"

namespace outbound {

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

  // The lock first: the status read then holds until our COMMIT or ROLLBACK.
  host::ScopedWrite write;
  auto ended = [&](VoidOutcome outcome) -> VoidResult& {
    result.outcome = outcome;
    result.error = write.error();
    return result;
  };
  const host::WriteOutcome guard = write.Guard(id, rule.allowed);
  if (guard == host::WriteOutcome::Failed) return ended(VoidOutcome::Failed);
  // Head and lines as stored (under the lock when the guard holds): the window shows the bill
  // as it now stands, and the release frees what the lines hold. A read that fails stops the
  // void; a release of lines never read would free nothing.
  head.SetTransObject(sqlca);
  lines.SetTransObject(sqlca);
  if (!write.Read(head, {billid}) || !write.Read(lines, {billid})) return ended(VoidOutcome::Failed);
  if (guard == host::WriteOutcome::Gone || head.RowCount() < 1) {
    write.Rollback();
    return ended(VoidOutcome::Gone);
  }
  if (guard == host::WriteOutcome::MovedOn) return ended(VoidOutcome::MovedOn);

  // A delete that finds nothing (100) is no failure.
  if (sqlca.Execute("DELETE FROM f_fee_recieve WHERE recievable_id IN "
                    "(SELECT detail_id FROM f_fee_recievable WHERE relate_billid = ?)",
                    {id}) == -1 ||
      sqlca.Execute("DELETE FROM f_fee_recievable WHERE relate_billid = ?", {id}) == -1) {
    write.Fail();
    return ended(VoidOutcome::Failed);
  }
  // The allowed statuses go into the condition too: an update that touches no row refuses.
  std::string sql = "UPDATE b_outstock SET status = '0' WHERE billid = ? AND status IN (";
  std::vector<rt::Value> params = {id};
  for (std::size_t i = 0; i < rule.allowed.size(); ++i) {
    sql += i == 0 ? "?" : ", ?";
    params.push_back(rt::Value::FromString(rule.allowed[i]));
  }
  sql += ")";
  const long rc = sqlca.Execute(sql, params);
  if (rc == 100) {
    write.Rollback();
    return ended(VoidOutcome::MovedOn);
  }
  if (rc != 0) {
    write.Fail();
    return ended(VoidOutcome::Failed);
  }

  if (rule.release_locks) {
    result.release = UnlockLines(lines, rule.nulls);
    if (!result.release.ok()) {
      write.Fail(result.release.error);
      return ended(VoidOutcome::ReleaseFailed);
    }
  }
  if (!write.Commit()) return ended(VoidOutcome::Failed);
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

bool RunVoidCommand(w_bill& window, const VoidRule& rule, const std::string& state,
                    const std::function<void(const VoidResult&)>& before_tell) {
  if (window.dw_head->RowCount() < 1) return false;
  if (rt::ui::MessageBox("提示", "单据是否需要作废?", rt::ui::Icon::Question,
                         rt::ui::Buttons::YesNo, 2) != 1) {
    return false;
  }
  const VoidResult result = VoidBill(window, rule);
  if (before_tell) before_tell(result);
  f_box(VoidMessage(result, state));
  return result.outcome == VoidOutcome::Voided;
}

}  // namespace outbound
