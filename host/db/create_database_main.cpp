// host/db/create_database_main.cpp: outbound-create-database <database> [--demo]: makes the
// program's tables in an empty database (a server's, or a new file), and with --demo the demo
// data too, in one transaction. A database that holds tables already is left as it is.
#include <cstdio>
#include <string>

#include "host/db/database.hpp"
#include "platform/db/transaction.hpp"

int main(int argc, char** argv) {
  std::string target;
  bool demo = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--demo") demo = true;
    else if (target.empty() && a.rfind("--", 0) != 0) target = a;
    else target.clear(), i = argc;
  }
  if (target.empty()) {
    std::fprintf(stderr, "usage: outbound-create-database <postgresql://... | connection string | file> [--demo]\n");
    return 2;
  }
  const std::string shown = host::DatabaseForMessages(target);
  rt::Transaction db;
  if (db.Connect(target) != 0) {
    std::fprintf(stderr, "outbound-create-database: cannot connect to %s: %s\n", shown.c_str(), db.SQLErrText.c_str());
    return 1;
  }
  rt::Value tables = rt::Value::Null(rt::Type::Long);
  if (db.SelectInto(db.dialect().table_count, {}, {&tables}) != 0) {
    std::fprintf(stderr, "outbound-create-database: %s: %s\n", shown.c_str(), db.SQLErrText.c_str());
    return 1;
  }
  if (tables.AsLong() > 0) {
    std::fprintf(stderr, "outbound-create-database: %s holds tables already; nothing was changed\n", shown.c_str());
    return 1;
  }
  if (db.BeginImmediate() != 0 || host::LoadSchema(db) != 0 || (demo && host::LoadDemoData(db) != 0) ||
      db.Commit() != 0) {
    const std::string why = db.SQLErrText;
    db.Rollback();
    std::fprintf(stderr, "outbound-create-database: %s: %s; nothing was changed\n", shown.c_str(), why.c_str());
    return 1;
  }
  std::printf("%s: tables created%s\n", shown.c_str(), demo ? " with the demo data" : "");
  return 0;
}
