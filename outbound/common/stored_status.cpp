// outbound/common/stored_status.cpp: LockStoredStatus.
#include "outbound/common/stored_status.hpp"

#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"

namespace outbound {

int LockStoredStatus(const rt::Value& billid, const char* status, const std::string& status_name,
                     const std::string& action) {
  host::ScopedWrite write;
  // On Held the lock outlives this call, so the caller must end the transaction itself.
  if (write.Guard(billid, {status}) == host::WriteOutcome::Held) return 1;
  // The rollback comes before the box opens, so a clerk slow to answer it holds up no other
  // program.
  f_box(write.Message(
      {action, "已不是" + status_name + "状态,无法" + action + "!", "单据" + write.billid() + action + "失败! error:"}));
  return 0;
}

}  // namespace outbound
