// host/login/set_password_command.cpp: RunSetPassword.
#include "host/login/set_password_command.hpp"

#include <unistd.h>

#include <string>

#include "host/db/database.hpp"
#include "host/login/login.hpp"
#include "host/login/password_hash.hpp"
#include "host/login/terminal_secret.hpp"

namespace host {
namespace {

// Text and line break go out in one write call, so each message is a whole line with the program's
// prefix.
void Say(int fd, const std::string& text) {
  const std::string line = "outbound: " + text + "\n";
  if (::write(fd, line.data(), line.size()) < 0) return;  // nowhere else to tell
}

// 1 when `user` is a row of c_user, 0 when not, -1 on error.
int UserExists(rt::Transaction& db, const std::string& user) {
  // count(*) gives a row even when no id matches, so an unknown user arrives here as 0, and a
  // nonzero answer or a null is an error.
  rt::Value n = rt::Value::Null(rt::Type::Long);
  if (db.SelectInto("SELECT count(*) FROM c_user WHERE id = ?", {rt::Value::FromString(user)},
                    {&n}) != 0 ||
      n.IsNull()) {
    return -1;
  }
  return n.AsLong() > 0 ? 1 : 0;
}

}  // namespace

int RunSetPassword(const Settings& settings, int in_fd, int out_fd) {
  if (!settings.errors.empty()) {
    for (const std::string& error : settings.errors) Say(out_fd, error);
    return 1;
  }
  const std::string& user = settings.set_password_user;
  rt::Transaction db;
  if (OpenDatabase(db, settings.database) != 0) {
    Say(out_fd, "数据库打开失败: " + db.SQLErrText);
    return 1;
  }
  // A server's clerks log in with their roles' passwords; a hash stored here would check nothing.
  if (db.OnServer()) {
    Say(out_fd, "数据库服务器上的用户以其数据库角色登录, 密码是服务器的 (例如在 psql 中 \\password " + user +
                    "), 密码未设置。");
    return 1;
  }
  // Asked before the prompts, so nobody types a password twice for a user that is not there. 0 and
  // -1 both end the run and differ only in the message.
  const int exists = UserExists(db, user);
  if (exists != 1) {
    Say(out_fd, exists == 0 ? "没有用户" + user + ", 密码未设置。" : "读取用户失败: " + db.SQLErrText);
    return 1;
  }

  std::string first, second;
  int rc = 1;
  // A failed first read skips the second prompt, because || stops at the first true side.
  if (!ReadSecretLine(in_fd, out_fd, "用户" + user + "的新密码: ", first) ||
      !ReadSecretLine(in_fd, out_fd, "再输入一次: ", second)) {
    Say(out_fd, "没有读到密码, 密码未设置。");
  } else if (first.empty()) {
    Say(out_fd, "密码不能为空, 密码未设置。");
  } else if (first != second) {
    Say(out_fd, "两次输入的密码不一致, 密码未设置。");
  } else if (SetPassword(db, user, first) != 0) {
    Say(out_fd, "密码保存失败, 密码未设置: " + db.SQLErrText);
  } else {
    Say(out_fd, "用户" + user + "的密码已设置。");
    rc = 0;
  }
  // Every outcome after the prompts falls through to here instead of returning early, so both
  // typed texts are wiped whether or not the password was stored.
  Forget(first);
  Forget(second);
  db.Disconnect();
  return rc;
}

}  // namespace host
