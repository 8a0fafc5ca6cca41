// outbound/common/stored_status.hpp: the status guard of a command on a stored bill: the write
// lock taken, then the bill's stored status read under it.
#pragma once

#include <string>

#include "platform/value/value.hpp"

namespace outbound {

// Takes the write lock (kept when already held) and answers 1 with it held when the bill
// `billid` is stored in `status`. Otherwise rolls back and then tells the clerk, answering 0:
// "单据<id>已不是<status_name>状态,无法<action>!", "单据<id>已经不存在,无法<action>!", or
// "单据<id><action>失败! error:..." when the lock or the read failed.
int LockStoredStatus(const rt::Value& billid, const char* status, const std::string& status_name,
                     const std::string& action);

}  // namespace outbound
