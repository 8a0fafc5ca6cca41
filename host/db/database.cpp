// host/db/database.cpp: OpenDatabase, LoadSchema and LoadDemoData over the embedded SQL texts.
//
// Whether to fill a database is decided by its content (no table at all), not by whether the file
// existed: a file left empty by a start that failed is filled on the next one.
#include "host/db/database.hpp"

#include <csignal>
#include <set>
#include <string>
#include <utility>
#include <vector>


#include "host/db/embedded_sql.hpp"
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
  if (trans.Query("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                  "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                  {}, {text, text}, rows) < 0) {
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
  return Atomically(trans, [&] {
    return RunScript(trans, "schema", Text(embedded::schema_sql, embedded::schema_sql_size));
  });
}

int LoadDemoData(rt::Transaction& trans) {
  return Atomically(trans, [&] {
    return RunScript(trans, "demo data", Text(embedded::demo_sql, embedded::demo_sql_size));
  });
}

int OpenDatabase(rt::Transaction& trans, const std::string& path) {
  // Past a file-size limit the kernel would kill the program with the clerk's unsaved work;
  // ignored, the write fails with an error that SQLite reports and the save shows.
  std::signal(SIGXFSZ, SIG_IGN);
  if (path.empty()) return Fail(trans, "no database file given");
  if (trans.Connect(path) != 0) {
    const std::string reason = trans.SQLErrText;
    trans.Disconnect();
    return Fail(trans, "cannot open database " + path + ": " + reason);
  }
  auto fail_closed = [&](const std::string& reason) {
    trans.Disconnect();
    return Fail(trans, "database " + path + ": " + reason);
  };

  rt::Value tables = rt::Value::Null(rt::Type::Long);
  if (trans.SelectInto("SELECT count(*) FROM sqlite_master WHERE type = 'table'", {}, {&tables}) !=
          0 ||
      tables.IsNull()) {
    return fail_closed(trans.SQLErrText.empty() ? "cannot read its tables" : trans.SQLErrText);
  }
  if (tables.AsLong() > 0) {
    if (UpgradeDatabase(trans) != 0) return fail_closed(trans.SQLErrText);
    if (CheckSchema(trans) != 0) return fail_closed(trans.SQLErrText);
    return 0;
  }

  const int rc = Atomically(trans, [&] {
    if (LoadSchema(trans) != 0) return -1;
    return LoadDemoData(trans);
  });
  if (rc != 0) return fail_closed(trans.SQLErrText);
  return 0;
}

}  // namespace host
