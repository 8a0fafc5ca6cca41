// platform/db/transaction.hpp: the default transaction `sqlca`, over the driver (driver.hpp) its
// Connect chooses: a SQLite file, or a server.
//
// States:
//
//     Disconnected --Connect--> Idle --first writing statement / BeginImmediate--> Open
//          ^                     ^  \                                                |
//          |                     |   `--- reads run on their own and see the latest  |
//          `----Disconnect-------'        committed data (plus this connection's      |
//                                         own pending writes while Open)              |
//                                Idle <--------- Commit / Rollback -------------------'
//
// Invariants:
//   1. There is no autocommit of writes: an INSERT, UPDATE or DELETE opens a transaction (taking
//      the write lock, so two programs queue on it instead of deadlocking), and only Commit or
//      Rollback ends it.
//   2. Every value reaches the database as a bound parameter; no statement text is built from a
//      value.
//   3. After every call: SQLCode 0 success, 100 no row found (select) or touched (update/delete),
//      -1 error; SQLNRows the rows touched or found; SQLErrText the database's message on -1,
//      empty otherwise.
//   4. A busy timeout lets a second program wait for the other's write lock.
//   5. Statements are prepared once per text and kept for the next call with the same text
//      (a data view's update runs one text per pattern of changed columns for many rows). A
//      kept statement is reset and its bindings cleared after every use, whatever its outcome,
//      so no value and no half-run state passes to the next use; a schema change (a table
//      created, altered or dropped, a script run) and Disconnect drop them all.
//   6. Every statement passes through Checkpoint() before it runs: SelectInto, Execute, Query
//      and OpenCursor (through which the data-view engine reads; its updates go through
//      Execute), BeginImmediate and Commit. It counts them and holds the test switch that
//      fails, throws at or calls back before the N-th (ArmFault). Nothing but code reaches the
//      switch: no setting or start option arms it. Rollback is never counted, so a failure can
//      always be undone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/driver.hpp"
#include "platform/value/value.hpp"

namespace rt {

// What the test switch does at its statement.
enum class FaultAction {
  Fail,   // the statement does not run: SQLCode -1 and SQLErrText "injected fault at statement N"
  Throw,  // InjectedFault is thrown before the statement runs; the transaction stays as it was
  Call    // the callback runs, then the statement runs as ever
};

// Thrown by the test switch (FaultAction::Throw).
class InjectedFault : public std::runtime_error {
 public:
  explicit InjectedFault(long statement);
};

class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Opens (and creates when missing) the file; ":memory:" for tests. 0 or -1 with SQLErrText.
  [[nodiscard]] int Connect(const std::string& path, int busy_timeout_ms = 5000);
  // The same, answering a server that asks for a password with `password` (db::Driver::
  // UsePassword: it is held in memory only, for this connection). After a failed Connect,
  // PasswordWanted() tells whether the server asked for one (none given, or it was refused).
  [[nodiscard]] int Connect(const std::string& target, const std::string& password,
                            int busy_timeout_ms = 5000);
  bool PasswordWanted() const { return password_wanted_; }
  void Disconnect();
  bool IsConnected() const { return driver_ && driver_->IsConnected(); }
  bool InTransaction() const;
  bool IsReadOnly() const { return IsConnected() && driver_->IsReadOnly(); }
  // Whether the database is lost with the connection (db::Driver::IsThrowaway).
  bool IsThrowaway() const { return IsConnected() && driver_->IsThrowaway(); }
  // The database file's path; empty for a memory database, a server, or when not connected.
  std::string DatabaseFile() const { return IsConnected() ? driver_->FileName() : std::string(); }
  // A snapshot of the database on a connection of its own (db::Snapshot), for a long list read a
  // screen at a time; null when the database offers none (a memory database, a file not in WAL
  // mode) or nothing is connected. SQLCode and the rest are left as they were.
  std::unique_ptr<db::Snapshot> OpenSnapshot() const {
    std::string ignored;  // no snapshot is no failure: the caller reads on the transaction instead
    return IsConnected() ? driver_->OpenSnapshot(ignored) : nullptr;
  }
  // The connected database's few statements of its own; the file's when not connected.
  const db::Dialect& dialect() const;
  bool OnServer() const { return dialect().server; }
  // The driver's own handle (db::Driver::NativeHandle): for the speed program's raw figures only.
  void* NativeHandle() const { return IsConnected() ? driver_->NativeHandle() : nullptr; }

  // Runs a script of several statements (schema, demo data) outside the bookkeeping above.
  [[nodiscard]] int ExecuteScript(const std::string& sql);

  // Embedded select-into: the first row's columns are converted to the types of `into` (a null
  // Value of the wanted type is the usual host variable). No row: SQLCode 100, `into` untouched.
  [[nodiscard]] int SelectInto(const std::string& sql, const std::vector<Value>& params,
                 const std::vector<Value*>& into);

  // INSERT, UPDATE or DELETE: 0, 100 when no row was touched, -1.
  [[nodiscard]] int Execute(const std::string& sql, const std::vector<Value>& params);

  // One statement of ExecuteBatch; its text and values are borrowed for the call.
  struct BatchStatement {
    const std::string* sql = nullptr;
    const std::vector<Value>* params = nullptr;
    bool must_touch = false;     // an UPDATE or DELETE that fails the batch when it finds no row
    bool read_identity = false;  // an INSERT whose generated identity is read back
  };
  // INSERT, UPDATE and DELETE statements run in order in the write transaction: on a server in
  // one pipelined exchange, on the file one by one. Each passes Checkpoint() in order before it
  // runs, as Execute's do (the test switch acts at the same statement, after the ones before it
  // ran). Outcomes: 0 all ran, `out` one per statement (rows touched, identity read back),
  // SQLNRows their sum; 100 a must_touch statement touched no row, `failed` its index; -1 with
  // SQLErrText when one does not prepare, is no INSERT, UPDATE or DELETE, fails in the database
  // or is failed by the test switch, `failed` its index. After 100 or -1 the file has run the
  // statements before `failed` and none after, and leaves the transaction open for the caller's
  // ROLLBACK; the server may have run some after it, so it rolls the transaction back there and
  // then (a later Commit fails and stores nothing), except for the test switch's failure, which
  // stops the exchange before the statement as on the file.
  [[nodiscard]] int ExecuteBatch(const std::vector<BatchStatement>& batch, std::vector<db::BatchOutcome>& out,
                                 std::size_t& failed);

  // A select of many rows, each converted to `types` (decimals rounded to their scale).
  [[nodiscard]] int Query(const std::string& sql, const std::vector<Value>& params,
            const std::vector<ColumnType>& types, std::vector<std::vector<Value>>& rows);

  // A select whose rows are read a batch at a time (see db::RowCursor for how to use it): the
  // cursor, with SQLCode 0; null with SQLCode -1 and SQLErrText when the select fails or its
  // column count differs from `types`. Reading through the cursor leaves SQLCode alone.
  [[nodiscard]] std::unique_ptr<db::RowCursor> OpenCursor(const std::string& sql, const std::vector<Value>& params,
                                            const std::vector<ColumnType>& types);
  // The parameters of `sql` in order, by name (see db::Statement::ParameterNames), for a caller
  // that binds by name: 0, or -1 with SQLErrText when the text does not prepare. `columns`, when
  // given, gets the number of columns a select gives.
  [[nodiscard]] int ParameterNames(const std::string& sql, std::vector<std::string>& names, size_t* columns = nullptr);

  // Takes the write lock now (for a read-then-write that must not race another program).
  [[nodiscard]] int BeginImmediate();
  // Nothing open: 0. A failed COMMIT is -1 and the transaction is rolled back.
  [[nodiscard]] int Commit();
  // Nothing open: 0. Its outcome may be ignored: it fails only while a statement of this
  // connection is still running, which the kept statements' reset rules out, and a caller
  // undoing a failure has no better road than the failure it already reports.
  int Rollback();

  // Every statement passes here before it runs (invariant 6); code that runs a statement by
  // other roads than the calls above calls it first. 0 to go on; -1 after Fail() when the test
  // switch fails this statement; throws InjectedFault when the switch says so.
  [[nodiscard]] int Checkpoint();

  // ---- the test switch (tests only) ----
  // Counts statements from 0 again and arms `action` at the `nth` (1-based) statement from now;
  // it fires once. `call` is run for FaultAction::Call.
  void ArmFault(long nth, FaultAction action, std::function<void()> call = {});
  // Counts from 0 again with nothing armed.
  void DisarmFault();
  // Statements that passed Checkpoint() since the last ArmFault or DisarmFault.
  long StatementCount() const { return statements_run_; }

  int64_t LastInsertId();

  long SQLCode = 0;
  long SQLNRows = 0;
  std::string SQLErrText;

  // The outcome of a call, for this transaction's own calls and for the engine's that run on it
  // (a data view's retrieve and update): the three fields are always set together.
  int Fail(const std::string& text);  // SQLCode -1, SQLNRows 0, SQLErrText `text`; answers -1
  int Succeed(long rows);             // SQLCode 0, SQLNRows `rows`, SQLErrText empty; answers 0
  int NotFound();                     // SQLCode 100, SQLNRows 0, SQLErrText empty; answers 100

 private:
  int EnsureOpenForWrite();
  // The kept statement of `sql`, prepared on first use: every statement any call runs is had
  // here. Null after Fail() when not connected or the text does not prepare.
  db::Statement* Prepared(const std::string& sql);
  // Whether the test switch fires at the next statement.
  bool FaultIsNext() const { return fault_at_ != 0 && statements_run_ + 1 == fault_at_; }
  // Runs the gathered part of a batch (ExecuteBatch); its outcome as ExecuteBatch's, `failed`
  // counted from `first`.
  int RunBatchPart(std::vector<db::BatchStep>& steps, std::vector<std::shared_ptr<db::Statement>>& kept,
                   std::size_t first, std::vector<db::BatchOutcome>& out, std::size_t& failed);
  // Opens the transaction first when the statement writes; -1 after Fail() when that is refused.
  int BeforeRun(const db::Statement& stmt);
  // Drops every kept statement (schema change, Disconnect).
  void DropStatements();
  std::unique_ptr<db::Driver> driver_;
  // Kept statements by text, each prepared on this connection (invariant 5).
  std::unordered_map<std::string, std::shared_ptr<db::Statement>> statements_;
  // The entry used last (its key and statement), checked before the map: an update runs one
  // long text row after row, and comparing it costs less than hashing it. Null after a drop.
  const std::string* last_text_ = nullptr;
  std::shared_ptr<db::Statement> last_;
  // Set by the write transaction's begin, cleared by Commit, Rollback and Disconnect. Set while
  // the driver reports no open transaction means the database rolled it back after an error:
  // nothing may be committed.
  bool open_ = false;
  bool password_wanted_ = false;  // the last failed Connect's (db::Driver::PasswordWanted)
  // The test switch (invariant 6).
  long statements_run_ = 0;
  long fault_at_ = 0;  // 0: nothing armed
  FaultAction fault_action_ = FaultAction::Fail;
  std::function<void()> fault_call_;
};

}  // namespace rt

// The default transaction every layer reaches.
extern rt::Transaction sqlca;
