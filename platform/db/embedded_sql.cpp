// platform/db/embedded_sql.cpp: select-into, execute, query, cursors and scripts on the
// transaction.
//
// Each helper runs exactly one statement, kept for its text from an earlier call or prepared now,
// passes the test switch first (Checkpoint), binds every value as a parameter and sets SQLCode,
// SQLNRows and SQLErrText on every path (see the outcomes above each). A writing statement opens
// the transaction first; a reading one outside a transaction runs on its own. A failure leaves an open transaction open: the caller
// rolls it back.
#include <limits>
#include <string>

#include "platform/db/transaction.hpp"

namespace rt {

using db::StatementKind;

namespace {
const char kNotConnected[] = "not connected to a database";
}

// Outcomes: the kept statement of `sql`; nullptr after Fail() with SQLErrText when not connected,
// the text holds no statement or more than one, or the database refuses it. A text the database
// refuses is not kept, so a table created later lets the same text prepare.
db::Statement* Transaction::Prepared(const std::string& sql) {
  if (!IsConnected()) {
    Fail(kNotConnected);
    return nullptr;
  }
  if (last_ != nullptr && *last_text_ == sql) return last_.get();
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    std::string error;
    std::shared_ptr<db::Statement> stmt = driver_->Prepare(sql, error);
    if (!stmt) {
      Fail(error);
      return nullptr;
    }
    // Texts are few (each view's statements, each helper's), but a caller that built texts from
    // values would grow the cache without end: past this many it starts afresh.
    constexpr std::size_t kMaxKept = 256;
    if (statements_.size() >= kMaxKept) DropStatements();
    found = statements_.emplace(sql, std::move(stmt)).first;
  }
  last_text_ = &found->first;
  last_ = found->second;
  return last_.get();
}

// Outcomes: 0 to go on; -1 after Fail() for a transaction statement (they go through Commit,
// Rollback and BeginImmediate, so a failed COMMIT is always rolled back) or when a writing
// statement cannot open the transaction.
int Transaction::BeforeRun(const db::Statement& stmt) {
  switch (stmt.kind()) {
    case StatementKind::Control:
      return Fail("BEGIN, COMMIT and ROLLBACK go through the transaction's own calls");
    case StatementKind::Change:
    case StatementKind::Schema:
      return EnsureOpenForWrite();
    case StatementKind::Read:
    case StatementKind::Connection:
      return 0;
  }
  return 0;
}

// Outcomes: 0 when every statement of the script ran (SQLNRows the rows they changed); -1 with
// SQLErrText at the first that failed, the ones before it kept; -1 when not connected. Runs as
// written: no transaction is opened for it, so callers that need one open it first.
int Transaction::ExecuteScript(const std::string& sql) {
  if (!IsConnected()) return Fail(kNotConnected);
  long changed = 0;
  std::string error;
  const bool ok = driver_->ExecuteScript(sql, changed, error);
  // A script makes or changes tables (schema, demo data): kept statements may no longer fit.
  DropStatements();
  return ok ? Succeed(changed) : Fail(error);
}

// Outcomes: 0 a row was found, SQLNRows 1, every host variable set from its column (converted to
// the variable's type; a decimal keeps its places, trailing zeros dropped); 100 no row, SQLNRows
// 0, host variables untouched; -1 with SQLErrText when the statement fails or selects fewer
// columns than there are host variables, host variables untouched.
int Transaction::SelectInto(const std::string& sql, const std::vector<Value>& params,
                            const std::vector<Value*>& into) {
  if (Checkpoint() != 0) return -1;
  db::Statement* stmt = Prepared(sql);
  if (!stmt) return -1;
  if (BeforeRun(*stmt) != 0) return -1;
  if (stmt->ColumnCount() < into.size()) {
    return Fail("the select gives " + std::to_string(stmt->ColumnCount()) + " columns for " +
                std::to_string(into.size()) + " host variables");
  }
  std::vector<ColumnType> types;
  types.reserve(into.size());
  for (const Value* v : into) types.push_back(ColumnType{v->type(), 0, Decimal::kMaxScale});
  std::string error;
  std::unique_ptr<db::RowCursor> cursor = stmt->Open(params, types, error);
  if (!cursor) return Fail(error);
  std::vector<std::vector<Value>> rows;
  const long n = cursor->Fetch(1, rows, error);
  if (n < 0) return Fail(error);
  if (n == 0) return NotFound();
  // Every column is read before any is assigned, so host variables are all set or none.
  std::vector<Value>& read = rows.front();
  for (std::size_t i = 0; i < into.size(); ++i) {
    if (read[i].type() == Type::Decimal && !read[i].IsNull())
      read[i] = Value::FromDecimal(read[i].AsDecimal().Normalized());
    *into[i] = std::move(read[i]);
  }
  return Succeed(1);
}

// Outcomes: 0 the statement ran, SQLNRows the rows it inserted, updated or deleted; 100 an
// INSERT, UPDATE or DELETE touched no row; -1 with SQLErrText when it fails (a constraint, the
// write lock not had within the busy timeout), the transaction left open for the caller's
// ROLLBACK.
int Transaction::Execute(const std::string& sql, const std::vector<Value>& params) {
  if (Checkpoint() != 0) return -1;
  db::Statement* stmt = Prepared(sql);
  if (!stmt) return -1;
  const StatementKind kind = stmt->kind();
  if (BeforeRun(*stmt) != 0) return -1;
  long changed = 0;
  std::string error;
  const bool ok = stmt->Execute(params, changed, error);
  if (kind == StatementKind::Schema) {
    // A table made, changed or dropped: the kept statements (this one too) go.
    DropStatements();
    return ok ? Succeed(0) : Fail(error);
  }
  if (!ok) return Fail(error);
  if (kind != StatementKind::Change) return Succeed(0);
  if (changed == 0) return NotFound();
  return Succeed(changed);
}

// Outcomes: the cursor, SQLCode 0, SQLNRows 0; null after Fail() when the statement does not
// prepare or run, or its column count differs from `types`.
std::unique_ptr<db::RowCursor> Transaction::OpenCursor(const std::string& sql, const std::vector<Value>& params,
                                                       const std::vector<ColumnType>& types) {
  if (Checkpoint() != 0) return nullptr;
  db::Statement* stmt = Prepared(sql);
  if (!stmt) return nullptr;
  if (BeforeRun(*stmt) != 0) return nullptr;
  if (stmt->ColumnCount() != types.size()) {
    Fail("the select gives " + std::to_string(stmt->ColumnCount()) + " columns, " + std::to_string(types.size()) +
         " were expected");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<db::RowCursor> cursor = stmt->Open(params, types, error);
  if (!cursor) {
    Fail(error);
    return nullptr;
  }
  Succeed(0);
  return cursor;
}

// Outcomes: 0 with the rows in `rows` and SQLNRows their count; 100 no row (rows empty); -1 with
// SQLErrText when the statement fails or its column count differs from `types` (rows empty).
int Transaction::Query(const std::string& sql, const std::vector<Value>& params,
                       const std::vector<ColumnType>& types, std::vector<std::vector<Value>>& rows) {
  rows.clear();
  std::unique_ptr<db::RowCursor> cursor = OpenCursor(sql, params, types);
  if (!cursor) return -1;
  std::string error;
  if (cursor->Fetch(std::numeric_limits<std::size_t>::max(), rows, error) < 0) {
    rows.clear();
    return Fail(error);
  }
  if (rows.empty()) return NotFound();
  return Succeed(static_cast<long>(rows.size()));
}

// Outcomes: 0 with `names`; -1 after Fail() when the text does not prepare (names empty).
int Transaction::ParameterNames(const std::string& sql, std::vector<std::string>& names, size_t* columns) {
  names.clear();
  db::Statement* stmt = Prepared(sql);
  if (!stmt) return -1;
  names = stmt->ParameterNames();
  if (columns) *columns = stmt->ColumnCount();
  return Succeed(0);
}

}  // namespace rt
