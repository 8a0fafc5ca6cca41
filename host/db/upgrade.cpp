// host/db/upgrade.cpp: UpgradeDatabase, over SQLite's own catalogue.
//
// What is missing is looked up first without a lock, so an up-to-date file (or a read-only one)
// is never written; when something is missing it is looked up again under the write lock, since
// a second program may have upgraded the file in between.
#include "host/db/upgrade.hpp"

#include <string>

namespace host {
namespace {

struct Missing {
  bool ok = false;  // the catalogue could be read
  bool ours = false;  // c_user is there: a database of this program
  bool hash = false;  // c_user.pass_hash
  bool setting = false;  // c_setting
  bool Any() const { return ours && (hash || setting); }
};

// 1 when the count is above 0, 0 when it is 0, -1 on error.
int Exists(rt::Transaction& trans, const char* sql) {
  rt::Value n = rt::Value::Null(rt::Type::Long);
  if (trans.SelectInto(sql, {}, {&n}) != 0 || n.IsNull()) return -1;
  return n.AsLong() > 0 ? 1 : 0;
}

Missing Look(rt::Transaction& trans) {
  const int users =
      Exists(trans, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'c_user'");
  const int hash =
      Exists(trans, "SELECT count(*) FROM pragma_table_info('c_user') WHERE name = 'pass_hash'");
  const int setting = Exists(
      trans, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'c_setting'");
  Missing m;
  m.ok = users >= 0 && hash >= 0 && setting >= 0;
  m.ours = users == 1;
  m.hash = hash == 0;
  m.setting = setting == 0;
  return m;
}

int Fail(rt::Transaction& trans, const std::string& reason) {
  trans.SQLCode = -1;
  trans.SQLErrText = "it predates logins and cannot be brought up to them: " + reason;
  return -1;
}

}  // namespace

int UpgradeDatabase(rt::Transaction& trans) {
  Missing missing = Look(trans);
  if (!missing.ok) return -1;
  // Without c_user this is no database of ours: the schema check says what it lacks.
  if (!missing.Any()) return 0;

  if (trans.BeginImmediate() != 0) return Fail(trans, trans.SQLErrText);
  missing = Look(trans);
  std::string script;
  if (missing.hash) script += "ALTER TABLE c_user ADD COLUMN pass_hash TEXT;\n";
  if (missing.setting) {
    script +=
        "CREATE TABLE c_setting (id INTEGER NOT NULL PRIMARY KEY CHECK (id = 1), "
        "reverse_user_id TEXT COLLATE RTRIM);\n"
        "INSERT INTO c_setting (id, reverse_user_id) VALUES (1, NULL);\n";
  }
  if (!missing.ok || (!script.empty() && trans.ExecuteScript(script) != 0)) {
    const std::string reason = trans.SQLErrText;
    trans.Rollback();
    return Fail(trans, reason);
  }
  if (trans.Commit() != 0) return Fail(trans, trans.SQLErrText);
  return 0;
}

}  // namespace host
