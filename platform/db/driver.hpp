// platform/db/driver.hpp: what the transaction needs from a database, whichever it is.
//
// The transaction (transaction.hpp) keeps the bookkeeping every caller sees (SQLCode, SQLNRows,
// SQLErrText, the write transaction's states, the statements kept per text); a driver only
// connects, prepares, runs, reads rows and ends transactions. Every call that can fail answers
// false (or null) and leaves the database's message in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/value.hpp"

namespace rt::db {

enum class StatementKind {
  Read,       // SELECT, and anything the database calls read-only
  Change,     // INSERT, UPDATE, DELETE, REPLACE (also behind WITH): opens, counts rows
  Schema,     // CREATE, DROP, ALTER ...: opens the transaction, touches no rows
  Control,    // BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE, END: the transaction's own calls
  Connection  // PRAGMA, ATTACH, DETACH, VACUUM, SET: run as they are
};

// The rows of one select, read a batch at a time.
//
// Open it with Transaction::OpenCursor, then call Fetch as often as needed: each call appends
// at most `max_rows` rows (converted to the types given when it was opened) and the next call
// goes on where the last stopped, also after other statements ran on the same transaction in
// between. Fetch answers the rows appended; 0 means every row has been read (the cursor is then
// done and answers 0 again); -1 is an error, with the database's message in `error`, and the
// cursor is done. Dropping a cursor before its end releases what it holds (nothing of a write
// transaction). A cursor must not outlive the transaction's connection: after Disconnect (or a
// Connect to another database) Fetch answers -1.
class CellSink;

class RowCursor {
 public:
  virtual ~RowCursor() = default;
  virtual long Fetch(std::size_t max_rows, std::vector<std::vector<Value>>& out, std::string& error) = 0;
  // As Fetch, each row's cells handed to `sink` in column order and then its end, rather than
  // appended as Values: a text where it lies in the result.
  virtual long FetchInto(std::size_t max_rows, CellSink& sink, std::string& error) = 0;
};

// Takes the cells of rows as a cursor reads them (RowCursor::FetchInto). A borrowed text lives
// only for the call.
class CellSink {
 public:
  virtual ~CellSink() = default;
  virtual void Text(std::string_view text) = 0;
  virtual void Cell(const Value& v) = 0;  // any other cell, a null included
  // A decimal cell, and a null of a column of type `t`, for a sink that keeps them without a
  // Value around them.
  virtual void Number(const Decimal& d) { Cell(Value::FromDecimal(d)); }
  virtual void Null(Type t) { Cell(Value::Null(t)); }
  virtual void EndRow() = 0;
};

// A read apart from the connection's own transaction, on a connection of its own: every select
// opened on it reads the one snapshot of the database taken when the snapshot was opened, for as
// long as it is kept, whatever is committed meanwhile. Its cursors read as RowCursor says; once
// the snapshot is dropped they answer -1. It holds no lock a writer waits for.
class Snapshot {
 public:
  virtual ~Snapshot() = default;
  // The select's rows in the snapshot; null with `error` when the database refuses it (on the
  // server that also ends the snapshot: its cursors then answer -1).
  virtual std::unique_ptr<RowCursor> Open(const std::string& sql, const std::vector<Value>& params,
                                          const std::vector<ColumnType>& types, std::string& error) = 0;
};

// One statement, prepared once for its text and run many times.
class Statement {
 public:
  virtual ~Statement() = default;
  virtual StatementKind kind() const = 0;
  virtual std::size_t ColumnCount() const = 0;
  // The parameters in order, by name without its ':' (":billid" is "billid"; "" for a '?').
  // A name used twice in the text is one parameter.
  virtual const std::vector<std::string>& ParameterNames() const = 0;
  // Runs a statement that gives no rows; `changed` is the rows an INSERT, UPDATE or DELETE
  // touched (0 for the others).
  virtual bool Execute(const std::vector<Value>& params, long& changed, std::string& error) = 0;
  // Runs a select; the cursor reads its first `types.size()` columns.
  virtual std::unique_ptr<RowCursor> Open(const std::vector<Value>& params, const std::vector<ColumnType>& types,
                                          std::string& error) = 0;
};

// One statement of a batch (Driver::ExecuteBatch); the statement and its values are borrowed
// for the call.
struct BatchStep {
  Statement* statement = nullptr;
  const std::vector<Value>* params = nullptr;
  bool must_touch = false;     // touching no row fails the batch at this step
  bool read_identity = false;  // the identity this INSERT generated is read back
};

// What came of one step that ran.
struct BatchOutcome {
  long changed = 0;      // rows inserted, updated or deleted
  int64_t identity = 0;  // read back when the step asked for it
};

// How a batch ended.
struct BatchEnd {
  std::size_t failed = 0;  // the step that failed; the count of steps when none did
  bool no_row = false;     // that step touched no row (must_touch) rather than failing
  std::string error;       // the database's message when it failed
};

// The few statements that differ between the databases; everything else is one SQL for both.
struct Dialect {
  bool server = false;
  // (table, column) of every table of the program's database.
  const char* tables_and_columns = "";
  // The number of tables of the program's database.
  const char* table_count = "";
  // Follows a text column in an ORDER BY or a comparison so that it orders and compares as the
  // engine does: trailing blanks ignored, byte by byte (whatever the database's own collation).
  const char* text_order = " COLLATE RTRIM";
};

class Driver {
 public:
  virtual ~Driver() = default;
  virtual bool Connect(const std::string& target, int busy_timeout_ms, std::string& error) = 0;
  // The password the next Connect answers a server with when it asks for one; kept in memory
  // only, and by the driver no longer than that Connect. A file has none to ask for.
  virtual void UsePassword(const std::string& password) { (void)password; }
  // After a failed Connect: whether the server asked for a password (none was given, or the one
  // given was refused).
  virtual bool PasswordWanted() const { return false; }
  // Rolls back anything open and closes; safe when not connected.
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  // True while a transaction is open on the database and may still be committed.
  virtual bool InTransaction() const = 0;
  // Why the database ended an open transaction on its own, when the driver knows more than that
  // a statement failed ("the connection ... was lost"); empty otherwise.
  virtual std::string WhyEnded() const { return {}; }
  // Opens the write transaction and takes the write lock.
  virtual bool Begin(std::string& error) = 0;
  // A COMMIT that fails leaves nothing open (the driver rolls back).
  virtual bool Commit(std::string& error) = 0;
  virtual bool Rollback(std::string& error) = 0;
  virtual std::shared_ptr<Statement> Prepare(const std::string& sql, std::string& error) = 0;
  // Runs `steps` (INSERT, UPDATE and DELETE statements of this driver) in order inside the open
  // write transaction; `out` gets the outcome of each step before the one that failed (all of
  // them when none did). This one runs them one by one and stops at the first that fails,
  // leaving the transaction open for the caller's ROLLBACK (batch.cpp). A driver that sends them
  // in one exchange (the server's pipeline) may have run steps after the failed one: it then
  // rolls the whole transaction back, so that none of them can be committed.
  virtual BatchEnd ExecuteBatch(const std::vector<BatchStep>& steps, std::vector<BatchOutcome>& out);
  // A script of several statements, run as written; `changed` counts the rows they changed.
  virtual bool ExecuteScript(const std::string& sql, long& changed, std::string& error) = 0;
  // The identity the last INSERT of this connection generated.
  virtual int64_t LastInsertId() = 0;
  virtual bool IsReadOnly() const = 0;
  // Whether the database goes with the connection (a memory or temporary database): what is
  // stored there is lost when the program ends. False for a file or a server.
  virtual bool IsThrowaway() const { return false; }
  // The database file's path; empty for a memory database or a server.
  virtual std::string FileName() const = 0;
  // The database library's own connection handle (sqlite3*, or the server library's), for the
  // speed program's raw reference figures only.
  virtual void* NativeHandle() const = 0;
  virtual const Dialect& dialect() const = 0;
  // A snapshot of the same database on a connection of its own (Snapshot); null with `error`
  // when the database offers none (a memory database, a file not in WAL mode).
  virtual std::unique_ptr<Snapshot> OpenSnapshot(std::string& error) {
    error = "the database offers no snapshot";
    return nullptr;
  }
};

// The SQLite driver (a file path or ":memory:").
std::unique_ptr<Driver> MakeSqliteDriver();

// The snapshots of snapshot.cpp: of the file at `path` (null unless it is in WAL mode), and of
// the server `target` names (answered with `password` when it asks for one and it is not empty).
std::unique_ptr<Snapshot> OpenFileSnapshot(const std::string& path, std::string& error);
std::unique_ptr<Snapshot> OpenServerSnapshot(const std::string& target, const std::string& password,
                                             std::string& error);

}  // namespace rt::db
