// host/db/database.hpp: opening the host's database, and loading its schema and demo data.
//
// A database with no table yet (a new file, ":memory:", an empty file) gets the schema and the demo
// data, both in one transaction, so a failed first start leaves no half-built file behind that a
// later start would take for a ready one. An existing database is opened as it stands, once it
// holds every table and column of the schema the program carries; one made before logins existed
// is first given what they need (host/db/upgrade.hpp).
// Every function answers 0 or -1 (OpenDatabase also 1); on -1 the reason is in trans.SQLErrText.
#pragma once

#include <functional>
#include <string>

#include "platform/db/transaction.hpp"

namespace host {

// Asks for the password a server wants: `database` as messages may show it, `why` empty on the
// first ask and the server's answer to the password given last on the next ones. Fills in
// `password` and answers true, or answers false when the clerk cancels.
using PasswordPrompt =
    std::function<bool(const std::string& database, const std::string& why, std::string& password)>;

// Connects `trans` to the file at `path` (created when missing) and fills it when it holds no table.
// An empty path is refused (SQLite would open a throwaway database). On -1 the connection is
// closed again and trans.SQLErrText says what failed or which tables and columns are missing.
// A server that wants a password libpq's own ways did not give is asked with `ask` (when there
// is one) until it takes one; the password is wiped from memory once the connection has it, and
// answer 1 means the clerk cancelled the ask (not connected, nothing to tell).
int OpenDatabase(rt::Transaction& trans, const std::string& path, const PasswordPrompt& ask = {});

// -1 when the connected database lacks a table or column of the program's schema, each one
// named in trans.SQLErrText ("table x", "column x.y"); 0 otherwise.
int CheckSchema(rt::Transaction& trans);

// True when the connected database can only be read (a write-protected file).
bool IsReadOnly(rt::Transaction& trans);

// Each runs its script on the connected `trans`: inside the caller's open transaction when there is
// one, else in one of its own that it commits, or rolls back when a statement fails.
int LoadSchema(rt::Transaction& trans);
int LoadDemoData(rt::Transaction& trans);
// True when a server's URI or connection string carries a password, which belongs in libpq's
// password file or a service file, never in the settings or on the command line.
bool HoldsPassword(const std::string& database);
// `database` as messages may show it: a password in it replaced by "***".
std::string DatabaseForMessages(const std::string& database);

}  // namespace host
