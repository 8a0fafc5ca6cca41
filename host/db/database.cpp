// host/db/database.cpp: OpenDatabase, LoadSchema and LoadDemoData over the embedded SQL texts.
//
// Whether to fill a database is decided by its content (no table at all), not by whether the file
// existed: a file left empty by a start that failed is filled on the next one.
#include "host/db/database.hpp"

#include <csignal>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>


#include "host/db/embedded_sql.hpp"
#include "host/db/server_schema.hpp"
#include "host/db/upgrade.hpp"

namespace host {
namespace {

std::string Text(const unsigned char* bytes, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

// Keeps a failure's message across the ROLLBACK or disconnect that follows it, which would
// otherwise reset SQLErrText.
int Fail(rt::Transaction& trans, const std::string& text) {
  trans.SQLCode = -1;
  trans.SQLErrText = text;
  return -1;
}

// Runs `body` inside the caller's transaction, or in one of its own when none is open.
template <typename Body>
int Atomically(rt::Transaction& trans, Body body) {
  if (!trans.IsConnected()) return Fail(trans, "database not connected");
  if (trans.InTransaction()) return body();
  if (trans.BeginImmediate() != 0) return -1;
  if (body() != 0) {
    const std::string reason = trans.SQLErrText;
    trans.Rollback();
    return Fail(trans, reason);
  }
  return trans.Commit() == 0 ? 0 : -1;
}

int RunScript(rt::Transaction& trans, const std::string& what, const std::string& sql) {
  if (trans.ExecuteScript(sql) != 0) return Fail(trans, what + ": " + trans.SQLErrText);
  return 0;
}

using Columns = std::set<std::pair<std::string, std::string>>;  // (table, column); column "" : the table

// Every table of `trans`'s database with each of its columns. -1 when it cannot be read.
int ReadColumns(rt::Transaction& trans, Columns& out) {
  std::vector<std::vector<rt::Value>> rows;
  const rt::ColumnType text{rt::Type::String};
  if (trans.Query(trans.dialect().tables_and_columns, {}, {text, text}, rows) < 0) {
    return -1;
  }
  for (const auto& row : rows) {
    if (row[0].IsNull() || row[1].IsNull()) continue;
    out.insert({row[0].AsString(), ""});
    out.insert({row[0].AsString(), row[1].AsString()});
  }
  return 0;
}

}  // namespace

int CheckSchema(rt::Transaction& trans) {
  rt::Transaction expected_db;
  Columns expected, present;
  if (expected_db.Connect(":memory:") != 0 || LoadSchema(expected_db) != 0 ||
      ReadColumns(expected_db, expected) != 0) {
    return Fail(trans, "the program's own schema does not load: " + expected_db.SQLErrText);
  }
  if (ReadColumns(trans, present) != 0) return Fail(trans, "cannot read its tables: " + trans.SQLErrText);
  std::string missing;
  std::set<std::string> missing_tables;
  for (const auto& [table, column] : expected) {
    if (present.count({table, column}) != 0 || missing_tables.count(table) != 0) continue;
    if (column.empty()) missing_tables.insert(table);
    missing += (missing.empty() ? "" : ", ") +
               (column.empty() ? "table " + table : "column " + table + "." + column);
  }
  if (!missing.empty()) return Fail(trans, "it lacks what the program needs: " + missing);
  return 0;
}

bool IsReadOnly(rt::Transaction& trans) {
  return trans.IsReadOnly();
}

int LoadSchema(rt::Transaction& trans) {
  const std::string schema = Text(embedded::schema_sql, embedded::schema_sql_size);
  if (!trans.OnServer()) return Atomically(trans, [&] { return RunScript(trans, "schema", schema); });
  return Atomically(trans, [&] {
    if (RunScript(trans, "schema", ServerSchema(schema)) != 0) return -1;
    return RunScript(trans, "server guard", Text(embedded::server_guard_sql, embedded::server_guard_sql_size));
  });
}

int LoadDemoData(rt::Transaction& trans) {
  if (!trans.OnServer()) {
    return Atomically(trans, [&] {
      return RunScript(trans, "demo data", Text(embedded::demo_sql, embedded::demo_sql_size));
    });
  }
  // The server gets the rows the file's demo script makes, copied over.
  rt::Transaction demo;
  if (demo.Connect(":memory:") != 0 || LoadSchema(demo) != 0 || LoadDemoData(demo) != 0) {
    return Fail(trans, "demo data: " + demo.SQLErrText);
  }
  return Atomically(trans, [&] {
    if (CopyRows(demo, trans) != 0) return Fail(trans, "demo data: " + trans.SQLErrText);
    return 0;
  });
}

namespace {
// Where a URI's password stands ("postgresql://user:secret@host/db"), or npos.
std::size_t UriPassword(const std::string& d, std::size_t& length) {
  const std::size_t scheme = d.find("://");
  if (scheme == std::string::npos) return std::string::npos;
  const std::size_t at = d.find('@', scheme + 3);
  const std::size_t colon = d.find(':', scheme + 3);
  if (at == std::string::npos || colon == std::string::npos || colon > at) return std::string::npos;
  length = at - colon - 1;
  return colon + 1;
}
const std::regex& KeyPassword() {
  static const std::regex key(R"((^|\s|[?&])password\s*=\s*('([^'\\]|\\.)*'|[^\s&]*))", std::regex::icase);
  return key;
}
}  // namespace

bool HoldsPassword(const std::string& database) {
  std::size_t length = 0;
  return UriPassword(database, length) != std::string::npos || std::regex_search(database, KeyPassword());
}

std::string DatabaseForMessages(const std::string& database) {
  std::string shown = database;
  std::size_t length = 0;
  const std::size_t at = UriPassword(shown, length);
  if (at != std::string::npos) shown.replace(at, length, "***");
  return std::regex_replace(shown, KeyPassword(), "$1password=***");
}

namespace {

// Connects, asking for the server's password as long as it wants one and the clerk gives one.
// 0 connected, 1 the clerk cancelled, -1 failed (the reason in trans.SQLErrText).
int ConnectAsking(rt::Transaction& trans, const std::string& target, const std::string& shown,
                  const PasswordPrompt& ask) {
  int rc = trans.Connect(target);
  std::string why;
  for (bool asked = false; rc != 0 && trans.PasswordWanted() && ask; asked = true) {
    // libpq's answer when no password was there at all says only that: the ask itself says more.
    if (asked) why = trans.SQLErrText;
    std::string password;
    const bool given = ask(shown, why, password);
    if (given) rc = trans.Connect(target, password);
    explicit_bzero(password.data(), password.size());
    if (!given) return 1;
  }
  return rc;
}

}  // namespace

int OpenDatabase(rt::Transaction& trans, const std::string& path, const PasswordPrompt& ask) {
  // Past a file-size limit the kernel would kill the program with the clerk's unsaved work;
  // ignored, the write fails with an error that SQLite reports and the save shows.
  std::signal(SIGXFSZ, SIG_IGN);
  if (path.empty()) return Fail(trans, "no database file given");
  const std::string shown = DatabaseForMessages(path);
  if (HoldsPassword(path)) {
    return Fail(trans, "database " + shown + ": a password does not belong in the settings or on the command "
                       "line; keep it in ~/.pgpass (or PGPASSFILE, or a service file)");
  }
  const int connected = ConnectAsking(trans, path, shown, ask);
  if (connected == 1) {
    trans.Disconnect();
    return 1;
  }
  if (connected != 0) {
    const std::string reason = trans.SQLErrText;
    trans.Disconnect();
    return Fail(trans, "cannot open database " + shown + ": " + reason);
  }
  auto fail_closed = [&](const std::string& reason) {
    trans.Disconnect();
    return Fail(trans, "database " + shown + ": " + reason);
  };

  rt::Value tables = rt::Value::Null(rt::Type::Long);
  if (trans.SelectInto(trans.dialect().table_count, {}, {&tables}) != 0 ||
      tables.IsNull()) {
    return fail_closed(trans.SQLErrText.empty() ? "cannot read its tables" : trans.SQLErrText);
  }
  if (tables.AsLong() > 0) {
    if (UpgradeDatabase(trans) != 0) return fail_closed(trans.SQLErrText);
    if (CheckSchema(trans) != 0) return fail_closed(trans.SQLErrText);
    return 0;
  }
  // A shared server's tables are made once, by whoever sets it up, never by a clerk's start.
  if (trans.OnServer()) {
    return fail_closed("it holds no tables; create them first with scripts/create-database.sh");
  }

  const int rc = Atomically(trans, [&] {
    if (LoadSchema(trans) != 0) return -1;
    return LoadDemoData(trans);
  });
  if (rc != 0) return fail_closed(trans.SQLErrText);
  return 0;
}

}  // namespace host
