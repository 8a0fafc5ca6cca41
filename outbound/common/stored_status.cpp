// outbound/common/stored_status.cpp: LockStoredStatus.
#include "outbound/common/stored_status.hpp"

#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"

namespace outbound {

int LockStoredStatus(const rt::Value& billid, const char* status, const std::string& status_name,
                     const std::string& action) {
  const std::string ls_billid = billid.IsNull() ? "" : billid.ToText();
  // Every refusal ends the transaction before the clerk is told: no box waits on the lock.
  auto refuse = [](const std::string& text) {
    sqlca.Rollback();
    f_box(text);
    return 0;
  };
  if (sqlca.BeginImmediate() != 0) {
    const std::string error = sqlca.SQLErrText;
    return refuse("单据" + ls_billid + action + "失败! error:" + error);
  }
  rt::Value stored = rt::Value::Null(rt::Type::String);
  long rc = sqlca.SelectInto("SELECT status FROM b_outstock WHERE billid = ?", {billid}, {&stored});
  if (rc == -1) {
    const std::string error = sqlca.SQLErrText;
    return refuse("单据" + ls_billid + action + "失败! error:" + error);
  }
  if (rc == 100) return refuse("单据" + ls_billid + "已经不存在,无法" + action + "!");
  if (stored.IsNull() || rt::ui::Trim(stored.ToText()) != status) {
    return refuse("单据" + ls_billid + "已不是" + status_name + "状态,无法" + action + "!");
  }
  return 1;
}

}  // namespace outbound
