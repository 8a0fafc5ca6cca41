// host/db/database.hpp: opening the host's database, and loading its schema and demo data.
//
// A database with no table yet (a new file, ":memory:", an empty file) gets the schema and the demo
// data, both in one transaction, so a failed first start leaves no half-built file behind that a
// later start would take for a ready one. An existing database is opened as it stands, once it
// holds every table and column of the schema the program carries; one made before logins existed
// is first given what they need (host/db/upgrade.hpp).
// Every function answers 0 or -1; on -1 the reason is in trans.SQLErrText.
#pragma once

#include <string>

#include "platform/db/transaction.hpp"

namespace host {

// Connects `trans` to the file at `path` (created when missing) and fills it when it holds no table.
// An empty path is refused (SQLite would open a throwaway database). On -1 the connection is
// closed again and trans.SQLErrText says what failed or which tables and columns are missing.
int OpenDatabase(rt::Transaction& trans, const std::string& path);

// -1 when the connected database lacks a table or column of the program's schema, each one
// named in trans.SQLErrText ("table x", "column x.y"); 0 otherwise.
int CheckSchema(rt::Transaction& trans);

// True when the connected database can only be read (a write-protected file).
bool IsReadOnly(rt::Transaction& trans);

// Each runs its script on the connected `trans`: inside the caller's open transaction when there is
// one, else in one of its own that it commits, or rolls back when a statement fails.
int LoadSchema(rt::Transaction& trans);
int LoadDemoData(rt::Transaction& trans);

}  // namespace host
