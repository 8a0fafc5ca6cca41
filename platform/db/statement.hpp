// platform/db/statement.hpp: what kind of statement a SQL text is, and a finalizing holder.
//
// The transaction decides from a statement's kind whether it must open the write transaction and
// whether "no row touched" means SQLCode 100. Internal to platform/db.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace rt::internal {

struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

enum class StatementKind {
  Read,       // SELECT, and anything SQLite calls read-only
  Change,     // INSERT, UPDATE, DELETE, REPLACE (also behind WITH): opens, counts rows
  Schema,     // CREATE, DROP, ALTER ...: opens the transaction, touches no rows
  Control,    // BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE, END: the transaction's own calls
  Connection  // PRAGMA, ATTACH, DETACH, VACUUM: run as they are
};

// The first keyword of `sql` in upper case, after blanks and comments.
std::string FirstKeyword(std::string_view sql);
StatementKind Classify(sqlite3_stmt* stmt, std::string_view sql);
// True when only blanks, ';' and comments are left in `rest`.
bool OnlyBlanks(std::string_view rest);

// A statement the transaction keeps for its text, with the kind worked out when it was prepared.
struct CachedStatement {
  StatementPtr stmt;
  StatementKind kind = StatementKind::Read;
};

// One use of a kept statement: when the use ends, however it ends (a row left unread, a failed
// step, an early return), the statement is reset and its bindings cleared, so the next use
// starts from nothing.
class StatementUse {
 public:
  explicit StatementUse(CachedStatement* s) : s_(s) {}
  ~StatementUse() { End(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return s_ ? s_->stmt.get() : nullptr; }
  explicit operator bool() const { return s_ != nullptr; }
  const CachedStatement& cached() const { return *s_; }
  void End() {
    if (!s_) return;
    sqlite3_reset(s_->stmt.get());
    sqlite3_clear_bindings(s_->stmt.get());
    s_ = nullptr;
  }

 private:
  CachedStatement* s_;  // borrowed from the transaction's cache
};

}  // namespace rt::internal
