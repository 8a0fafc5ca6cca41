// outbound/common/db_error.hpp: the clerk's text for a failed read that has no message of its
// own: "数据库错误! error:" and the database's text, read from sqlca before any ROLLBACK.
#pragma once

#include <string>

#include "platform/db/transaction.hpp"

namespace outbound {

inline std::string DatabaseErrorText() { return "数据库错误! error:" + sqlca.SQLErrText; }

}  // namespace outbound
