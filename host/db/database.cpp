// host/db/database.cpp: OpenDatabase, LoadSchema and LoadDemoData over the embedded SQL texts.
//
// Whether to fill a database is decided by its content (no table at all), not by whether the file
// existed: a file left empty by a start that failed is filled on the next one.
#include "host/db/database.hpp"

#include <string>

#include "host/db/embedded_sql.hpp"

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

}  // namespace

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
  if (tables.AsLong() > 0) return 0;

  const int rc = Atomically(trans, [&] {
    if (LoadSchema(trans) != 0) return -1;
    return LoadDemoData(trans);
  });
  if (rc != 0) return fail_closed(trans.SQLErrText);
  return 0;
}

}  // namespace host
