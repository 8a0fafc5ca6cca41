// host/login/reverse_right.cpp: ReadReverseUser and SettleReverseUser.
#include "host/login/reverse_right.hpp"

namespace host {
namespace {

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Ends the open transaction with a ROLLBACK and answers -1, keeping the failure's reason.
int RollBack(rt::Transaction& trans) {
  const std::string reason = trans.SQLErrText;
  trans.Rollback();
  trans.SQLCode = -1;
  trans.SQLErrText = reason;
  return -1;
}

// Stores `wanted` while the setting still names nobody, under the write lock, so two programs
// starting at once cannot both fill it. `stored` becomes the value held afterwards: `wanted`, or
// what another program stored first.
int Fill(rt::Transaction& trans, const std::string& wanted, std::string& stored) {
  if (trans.BeginImmediate() != 0) return -1;
  if (ReadReverseUser(trans, stored) != 0) return RollBack(trans);
  if (!stored.empty()) return trans.Rollback();
  const rt::Value value = rt::Value::FromString(wanted);
  int rc = trans.Execute("UPDATE c_setting SET reverse_user_id = ? WHERE id = 1", {value});
  if (rc == 100) {
    rc = trans.Execute("INSERT INTO c_setting (id, reverse_user_id) VALUES (1, ?)", {value});
  }
  if (rc != 0) return RollBack(trans);
  if (trans.Commit() != 0) return -1;
  stored = wanted;
  return 0;
}

}  // namespace

int ReadReverseUser(rt::Transaction& trans, std::string& user_id) {
  rt::Value stored = rt::Value::Null(rt::Type::String);
  if (trans.SelectInto("SELECT reverse_user_id FROM c_setting WHERE id = 1", {}, {&stored}) ==
      -1) {
    return -1;
  }
  user_id = stored.IsNull() ? std::string() : Trimmed(stored.AsString());
  return 0;
}

bool MayFillReverseUser(rt::Transaction& trans) {
  if (!trans.OnServer()) return !trans.IsReadOnly();
  rt::Value may = rt::Value::Null(rt::Type::Long);
  return trans.SelectInto("SELECT CASE WHEN has_table_privilege('c_setting', 'UPDATE') THEN 1 ELSE 0 END",
                          {}, {&may}) == 0 &&
         !may.IsNull() && may.AsLong() == 1;
}

int SettleReverseUser(rt::Transaction& trans, const std::string& from_settings, bool read_only,
                      std::string& user_id, std::string& why) {
  std::string stored;
  if (ReadReverseUser(trans, stored) != 0) return -1;
  const std::string wanted = Trimmed(from_settings);
  if (stored.empty() && !wanted.empty() && !read_only && Fill(trans, wanted, stored) != 0) {
    return -1;
  }
  user_id = stored;
  if (wanted.empty() || wanted == stored || stored.empty()) return 0;
  why = "设置文件的 reverse_user_id (" + wanted + ") 与数据库中的返审用户 (" + stored +
        ") 不一致, 程序不启动。请改正设置文件, 或删去该项。";
  return 1;
}

}  // namespace host
