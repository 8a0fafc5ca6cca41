// host/login/login.cpp: CheckLogin, LogIn and SetPassword.
#include "host/login/login.hpp"

#include <algorithm>

#include "host/login/password_hash.hpp"
#include "platform/ui/frontend.hpp"

namespace host {
namespace {

bool Blank(const std::string& text) {
  // True for an empty text as well, since all_of holds on an empty range. Only the space character
  // counts as blank.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

void Tell(const std::string& text, rt::ui::Icon icon = rt::ui::Icon::Exclamation) {
  rt::ui::MessageBox("提示", text, icon);
}

}  // namespace

// The input checks come first, so an incomplete entry costs no select. An unknown id and a wrong
// password both answer kRefused, so the caller cannot tell them apart. user_id is changed only on
// kOk.
LoginCheck CheckLogin(rt::Transaction& trans, std::string& user_id, const std::string& password) {
  if (Blank(user_id)) return LoginCheck::kNoUserId;
  if (password.empty()) return LoginCheck::kEmptyPassword;
  rt::Value id = rt::Value::Null(rt::Type::String);
  rt::Value hash = rt::Value::Null(rt::Type::String);
  const int rc = trans.SelectInto("SELECT id, pass_hash FROM c_user WHERE id = ?",
                                  {rt::Value::FromString(user_id)}, {&id, &hash});
  if (rc == -1) return LoginCheck::kDatabaseError;
  if (rc == 100 || id.IsNull()) return LoginCheck::kRefused;
  if (hash.IsNull() || hash.AsString().empty()) return LoginCheck::kNoPasswordYet;
  if (!PasswordMatches(hash.AsString(), password)) return LoginCheck::kRefused;
  std::string stored = id.AsString();
  // Drops the blanks that fill a fixed-width id: "u01   " becomes "u01". An id of blanks only
  // becomes empty, because npos + 1 wraps to 0.
  stored.erase(stored.find_last_not_of(' ') + 1);
  user_id = stored;
  return LoginCheck::kOk;
}

std::chrono::milliseconds LoginDelay(int failures) {
  if (failures <= 0) return std::chrono::milliseconds(0);
  // Failures 1, 2 and 5 give 1, 2 and 16 seconds; from the sixth on, 1000 << 5 is 32000, cut to
  // 30000. Limiting the doublings also keeps the shift from overflowing after many failures.
  const int doublings = std::min(failures - 1, 5);
  return std::chrono::milliseconds(std::min(1000 << doublings, 30000));
}

// Asks until a login passes (0), or until the prompt is cancelled or missing or the database fails
// (-1). user_id is written only on success.
int LogIn(rt::Transaction& trans, const std::string& suggested_user, const LoginPrompt& prompt,
          const LoginWait& wait, std::string& user_id) {
  int failures = 0;
  std::string suggestion = suggested_user;
  for (;;) {
    Credentials asked;
    asked.user_id = suggestion;
    if (!prompt || !prompt(asked)) {
      Forget(asked.password);
      return -1;
    }
    // CheckLogin may rewrite the id, so it gets a copy; asked.user_id stays as typed for the
    // messages and the next suggestion.
    std::string id = asked.user_id;
    const LoginCheck check = CheckLogin(trans, id, asked.password);
    // Done before the switch, so the password is not kept through a wait or an open message box.
    Forget(asked.password);
    suggestion = asked.user_id;
    switch (check) {
      case LoginCheck::kOk:
        user_id = id;
        return 0;
      case LoginCheck::kNoUserId:
        Tell("请输入用户名！");
        break;
      case LoginCheck::kEmptyPassword:
        Tell("请输入密码！");
        break;
      case LoginCheck::kNoPasswordYet:
        Tell("用户" + asked.user_id + "还没有密码，请管理员先用 --set-password=" + asked.user_id +
             " 设置密码。");
        break;
      case LoginCheck::kRefused:
        // The wait comes before the answer, so a next guess cannot be typed any sooner.
        ++failures;
        // Only refusals lengthen the wait; a missing id or password leaves the count as it is. The
        // count starts again with each call of LogIn.
        if (wait) wait(LoginDelay(failures));
        Tell("用户名或密码错误！");
        break;
      case LoginCheck::kDatabaseError:
        Tell("读取用户失败, 程序不启动: " + trans.SQLErrText, rt::ui::Icon::StopSign);
        return -1;
    }
  }
}

int SetPassword(rt::Transaction& trans, const std::string& user_id, const std::string& password) {
  // Puts the reason where a failed statement would leave it, so callers read SQLErrText in either
  // case.
  auto refuse = [&](const std::string& why) {
    trans.SQLCode = -1;
    trans.SQLErrText = why;
    return -1;
  };
  if (password.empty()) return refuse("the password is empty");
  std::optional<std::string> hash = HashPassword(password);
  if (!hash) return refuse("the password's hash could not be made (out of memory?)");
  const int rc = trans.Execute("UPDATE c_user SET pass_hash = ? WHERE id = ?",
                               {rt::Value::FromString(*hash), rt::Value::FromString(user_id)});
  if (rc != 0) {
    // Copied before the rollback, which may overwrite the transaction's outcome fields; for the
    // same reason 100 (no such user) is set again below.
    const std::string reason = trans.SQLErrText;
    trans.Rollback();
    if (rc == 100) {
      trans.SQLCode = 100;
      return 100;
    }
    return refuse(reason);
  }
  // The update is committed here, so work already pending on trans is committed with it.
  return trans.Commit() == 0 ? 0 : -1;
}

}  // namespace host
