// platform/db/embedded_sql.cpp: select-into, execute, query and scripts on the transaction.
//
// Each helper runs exactly one statement, kept for its text from an earlier call or prepared now.
// It passes the test switch first (Checkpoint), binds every value as a parameter and sets SQLCode,
// SQLNRows and SQLErrText on every path (see the outcomes above each); the statement is reset and
// unbound when the helper returns. A writing statement opens the transaction first (BEGIN
// IMMEDIATE); a reading one outside a transaction runs on its own. A failure leaves an open transaction open: the caller rolls it back.
#include <sqlite3.h>

#include <string>

#include "platform/db/statement.hpp"
#include "platform/db/transaction.hpp"

namespace rt {

using internal::StatementKind;
using internal::StatementPtr;

// Outcomes: the kept statement of `sql`, bound; nullptr after Fail() with SQLErrText when not
// connected, the text holds no statement or more than one, SQLite refuses it, or the number of
// values differs from the statement's parameters (then nothing is left bound). A text SQLite
// refuses is not kept, so a table created later lets the same text prepare.
internal::CachedStatement* Transaction::PrepareBound(const std::string& sql, const std::vector<Value>& params) {
  if (db_ == nullptr) {
    Fail("not connected to a database");
    return nullptr;
  }
  internal::CachedStatement* cached = last_ != nullptr && *last_text_ == sql ? last_ : nullptr;
  auto found = cached ? statements_.end() : statements_.find(sql);
  if (!cached && found == statements_.end()) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
      Fail(sqlite3_errmsg(db_));
      return nullptr;
    }
    StatementPtr stmt(raw);
    if (!stmt) {
      Fail("no SQL statement in the text");
      return nullptr;
    }
    // A second statement would be skipped without a word, so it is refused.
    if (tail != nullptr &&
        !internal::OnlyBlanks(std::string_view(tail, static_cast<std::size_t>(sql.c_str() + sql.size() - tail)))) {
      Fail("only one SQL statement can run at a time");
      return nullptr;
    }
    // Texts are few (each view's statements, each helper's), but a caller that built texts from
    // values would grow the cache without end: past this many it starts afresh.
    constexpr std::size_t kMaxKept = 256;
    if (statements_.size() >= kMaxKept) DropStatements();
    auto made = std::make_unique<internal::CachedStatement>();
    made->kind = internal::Classify(stmt.get(), sql);
    made->stmt = std::move(stmt);
    found = statements_.emplace(sql, std::move(made)).first;
  }
  if (!cached) {
    cached = found->second.get();
    last_text_ = &found->first;
    last_ = cached;
  }
  sqlite3_stmt* stmt = cached->stmt.get();
  const int wanted = sqlite3_bind_parameter_count(stmt);
  if (wanted != static_cast<int>(params.size())) {
    Fail("the statement takes " + std::to_string(wanted) + " values, " + std::to_string(params.size()) +
         " were given");
    return nullptr;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (BindValue(stmt, static_cast<int>(i) + 1, params[i]) != SQLITE_OK) {
      Fail(sqlite3_errmsg(db_));
      sqlite3_clear_bindings(stmt);
      return nullptr;
    }
  }
  return cached;
}

// Outcomes: 0 to go on; -1 after Fail() for a transaction statement (they go through Commit,
// Rollback and BeginImmediate, so a failed COMMIT is always rolled back) or when a writing
// statement cannot open the transaction.
int Transaction::BeforeRun(const internal::CachedStatement& stmt) {
  switch (stmt.kind) {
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
  if (db_ == nullptr) return Fail("not connected to a database");
  const long before = static_cast<long>(sqlite3_total_changes(db_));
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
  // A script makes or changes tables (schema, demo data): kept statements may no longer fit.
  DropStatements();
  if (rc != SQLITE_OK) {
    const std::string text = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    return Fail(text);
  }
  return Succeed(static_cast<long>(sqlite3_total_changes(db_)) - before);
}

// Outcomes: 0 a row was found, SQLNRows 1, every host variable set from its column (converted to
// the variable's type; a decimal keeps its places, trailing zeros dropped); 100 no row, SQLNRows
// 0, host variables untouched; -1 with SQLErrText when the statement fails or selects fewer
// columns than there are host variables, host variables untouched.
int Transaction::SelectInto(const std::string& sql, const std::vector<Value>& params,
                            const std::vector<Value*>& into) {
  if (Checkpoint() != 0) return -1;
  internal::StatementUse stmt(PrepareBound(sql, params));
  if (!stmt) return -1;
  if (BeforeRun(stmt.cached()) != 0) return -1;
  const int columns = sqlite3_column_count(stmt.get());
  if (columns < static_cast<int>(into.size())) {
    return Fail("the select gives " + std::to_string(columns) + " columns for " +
                std::to_string(into.size()) + " host variables");
  }
  const int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_DONE) {
    return NotFound();
  }
  if (rc != SQLITE_ROW) return Fail(sqlite3_errmsg(db_));
  // Read every column before assigning any, so host variables are all set or none.
  std::vector<Value> read;
  read.reserve(into.size());
  for (std::size_t i = 0; i < into.size(); ++i) {
    const Type t = into[i]->type();
    Value v = ReadColumn(stmt.get(), static_cast<int>(i), ColumnType{t, 0, Decimal::kMaxScale});
    if (t == Type::Decimal && !v.IsNull()) v = Value::FromDecimal(v.AsDecimal().Normalized());
    read.push_back(std::move(v));
  }
  for (std::size_t i = 0; i < into.size(); ++i) *into[i] = std::move(read[i]);
  return Succeed(1);
}

// Outcomes: 0 the statement ran, SQLNRows the rows it inserted, updated or deleted; 100 an
// INSERT, UPDATE or DELETE touched no row; -1 with SQLErrText when it fails (a constraint, the
// write lock not had within the busy timeout), the transaction left open for the caller's
// ROLLBACK.
int Transaction::Execute(const std::string& sql, const std::vector<Value>& params) {
  if (Checkpoint() != 0) return -1;
  internal::StatementUse stmt(PrepareBound(sql, params));
  if (!stmt) return -1;
  const StatementKind kind = stmt.cached().kind;
  if (BeforeRun(stmt.cached()) != 0) return -1;
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt.get());
  if (kind == StatementKind::Schema) {
    // A table made, changed or dropped: the kept statements (this one too) go, after this use.
    const std::string text = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    stmt.End();
    DropStatements();
    return rc == SQLITE_DONE ? Succeed(0) : Fail(text);
  }
  if (rc != SQLITE_DONE) return Fail(sqlite3_errmsg(db_));
  if (kind != StatementKind::Change) return Succeed(0);
  const long changed = static_cast<long>(sqlite3_changes(db_));
  if (changed == 0) {
    return NotFound();
  }
  return Succeed(changed);
}

// Outcomes: 0 with the rows in `rows` and SQLNRows their count; 100 no row (rows empty); -1 with
// SQLErrText when the statement fails or its column count differs from `types` (rows empty).
int Transaction::Query(const std::string& sql, const std::vector<Value>& params,
                       const std::vector<ColumnType>& types, std::vector<std::vector<Value>>& rows) {
  rows.clear();
  if (Checkpoint() != 0) return -1;
  internal::StatementUse stmt(PrepareBound(sql, params));
  if (!stmt) return -1;
  if (BeforeRun(stmt.cached()) != 0) return -1;
  const int columns = sqlite3_column_count(stmt.get());
  if (columns != static_cast<int>(types.size())) {
    return Fail("the select gives " + std::to_string(columns) + " columns, " +
                std::to_string(types.size()) + " were expected");
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::vector<Value> row;
    row.reserve(types.size());
    for (int col_idx = 0; col_idx < columns; ++col_idx) {
      row.push_back(ReadColumn(stmt.get(), col_idx, types[static_cast<std::size_t>(col_idx)]));
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    rows.clear();
    return Fail(sqlite3_errmsg(db_));
  }
  if (rows.empty()) {
    return NotFound();
  }
  return Succeed(static_cast<long>(rows.size()));
}

}  // namespace rt
