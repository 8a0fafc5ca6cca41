// host/login/server_user.cpp: ServerUser, one select on the server.
#include "host/login/server_user.hpp"

#include <vector>

namespace host {

int ServerUser(rt::Transaction& trans, std::string& user_id, std::string& why) {
  // bpchar against bpchar, so the comparison ignores trailing blanks as every c_user.id one does.
  std::vector<std::vector<rt::Value>> rows;
  const rt::ColumnType text{rt::Type::String};
  if (trans.Query("SELECT CAST(session_user AS text), "
                  "(SELECT rtrim(id) FROM c_user WHERE id = CAST(session_user AS bpchar))",
                  {}, {text, text}, rows) < 0) {
    return -1;
  }
  if (rows.size() != 1) {
    trans.SQLCode = -1;
    trans.SQLErrText = "the server did not say who is connected";
    return -1;
  }
  const std::string role = rows[0][0].IsNull() ? std::string() : rows[0][0].AsString();
  if (rows[0][1].IsNull() || role.empty()) {
    why = "数据库角色 " + role + " 不是本程序的用户 (c_user 中没有这个 id), 程序不启动。"
          "请管理员为它加一个用户, 或用自己的角色连接。";
    return 1;
  }
  user_id = rows[0][1].AsString();
  return 0;
}

}  // namespace host
