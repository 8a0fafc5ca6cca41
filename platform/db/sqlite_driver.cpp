// platform/db/sqlite_driver.cpp: the driver over one SQLite file (or a memory database).
//
// Writers take the file's write lock at once (BEGIN IMMEDIATE), so two programs on one file
// queue on it instead of deadlocking; a busy timeout lets the second wait. File databases use
// WAL, so a reader sees the last committed data while another program writes; a file this
// program may not write is opened read-only, as it is.
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "platform/db/driver.hpp"
#include "platform/db/sqlite_driver.hpp"
#include "platform/db/statement.hpp"
#include "platform/db/wait_notice.hpp"

namespace rt::db {
namespace {

// The connection's handle, shared by its statements and cursors so that they can tell it was
// closed under them.
struct Connection {
  sqlite3* db = nullptr;
};

struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;

const char kNotConnected[] = "not connected to a database";

StatementKind Classify(sqlite3_stmt* stmt, std::string_view sql) {
  const std::string kw = FirstKeyword(sql);
  if (kw == "INSERT" || kw == "UPDATE" || kw == "DELETE" || kw == "REPLACE") return StatementKind::Change;
  if (kw == "BEGIN" || kw == "COMMIT" || kw == "END" || kw == "ROLLBACK" || kw == "SAVEPOINT" ||
      kw == "RELEASE") {
    return StatementKind::Control;
  }
  // A PRAGMA inside a transaction is silently ignored for some settings (foreign_keys), so it
  // must never be the statement that opens one.
  if (kw == "PRAGMA" || kw == "ATTACH" || kw == "DETACH" || kw == "VACUUM") return StatementKind::Connection;
  // sqlite3_stmt_readonly decides what a WITH leads to: "WITH x AS (...) DELETE ..." writes.
  if (sqlite3_stmt_readonly(stmt)) return StatementKind::Read;
  return kw == "WITH" ? StatementKind::Change : StatementKind::Schema;
}

// Prepares exactly one statement; null with `error` otherwise.
StmtPtr PrepareOne(sqlite3* db, const std::string& sql, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  StmtPtr stmt(raw);
  if (!stmt) {
    error = "no SQL statement in the text";
    return nullptr;
  }
  // A second statement would be skipped without a word, so it is refused.
  if (tail != nullptr &&
      !OnlyBlanks(std::string_view(tail, static_cast<std::size_t>(sql.c_str() + sql.size() - tail)))) {
    error = "only one SQL statement can run at a time";
    return nullptr;
  }
  return stmt;
}

class SqliteStatement;

// One run of a statement: the kept statement when it is free, or a copy prepared for this run
// while a cursor still reads the kept one. When the run ends, however it ends, the statement is
// reset and its bindings cleared, so the next run starts from nothing.
class Run {
 public:
  Run(std::shared_ptr<SqliteStatement> owner, sqlite3_stmt* stmt, StmtPtr own)
      : owner_(std::move(owner)), stmt_(stmt), own_(std::move(own)) {}
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  std::shared_ptr<SqliteStatement> owner_;
  sqlite3_stmt* stmt_;
  StmtPtr own_;
};

class SqliteStatement : public Statement, public std::enable_shared_from_this<SqliteStatement> {
 public:
  SqliteStatement(std::shared_ptr<Connection> conn, std::string sql, StmtPtr stmt)
      : conn_(std::move(conn)), sql_(std::move(sql)), stmt_(std::move(stmt)) {
    kind_ = Classify(stmt_.get(), sql_);
    const int n = sqlite3_bind_parameter_count(stmt_.get());
    for (int i = 1; i <= n; ++i) {
      const char* name = sqlite3_bind_parameter_name(stmt_.get(), i);
      names_.push_back(name ? std::string(name + 1) : std::string());  // drop the ':'
    }
  }
  StatementKind kind() const override { return kind_; }
  std::size_t ColumnCount() const override { return static_cast<std::size_t>(sqlite3_column_count(stmt_.get())); }
  const std::vector<std::string>& ParameterNames() const override { return names_; }
  bool Execute(const std::vector<Value>& params, long& changed, std::string& error) override;
  std::unique_ptr<RowCursor> Open(const std::vector<Value>& params, const std::vector<ColumnType>& types,
                                  std::string& error) override;
  sqlite3* db() const { return conn_->db; }
  void Release() { busy_ = false; }

 private:
  // A bound run of this statement; null with `error` when the values do not fit or bind.
  std::unique_ptr<Run> Bind(const std::vector<Value>& params, std::string& error);

  std::shared_ptr<Connection> conn_;
  std::string sql_;
  StmtPtr stmt_;
  StatementKind kind_;
  std::vector<std::string> names_;
  bool busy_ = false;  // a run (a cursor not yet done) holds stmt_
};

Run::~Run() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (!own_) owner_->Release();
}

std::unique_ptr<Run> SqliteStatement::Bind(const std::vector<Value>& params, std::string& error) {
  if (conn_->db == nullptr) {
    error = kNotConnected;
    return nullptr;
  }
  if (names_.size() != params.size()) {
    error = "the statement takes " + std::to_string(names_.size()) + " values, " + std::to_string(params.size()) +
            " were given";
    return nullptr;
  }
  std::unique_ptr<Run> run;
  if (!busy_) {
    busy_ = true;
    run = std::make_unique<Run>(shared_from_this(), stmt_.get(), nullptr);
  } else {
    StmtPtr copy = PrepareOne(conn_->db, sql_, error);
    if (!copy) return nullptr;
    sqlite3_stmt* raw = copy.get();
    run = std::make_unique<Run>(shared_from_this(), raw, std::move(copy));
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (sqlite::BindValue(run->get(), static_cast<int>(i) + 1, params[i]) != SQLITE_OK) {
      error = sqlite3_errmsg(conn_->db);
      return nullptr;
    }
  }
  return run;
}

bool SqliteStatement::Execute(const std::vector<Value>& params, long& changed, std::string& error) {
  changed = 0;
  std::unique_ptr<Run> run = Bind(params, error);
  if (!run) return false;
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(run->get());
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(conn_->db);
    return false;
  }
  if (kind_ == StatementKind::Change) changed = static_cast<long>(sqlite3_changes(conn_->db));
  return true;
}

class SqliteCursor : public RowCursor {
 public:
  SqliteCursor(std::shared_ptr<Connection> conn, std::unique_ptr<Run> run, std::vector<ColumnType> types)
      : conn_(std::move(conn)), run_(std::move(run)), types_(std::move(types)) {}
  long Fetch(std::size_t max_rows, std::vector<std::vector<Value>>& out, std::string& error) override {
    return Read(max_rows, error, [&](sqlite3_stmt* stmt) {
      std::vector<Value> row;
      row.reserve(types_.size());
      for (std::size_t c = 0; c < types_.size(); ++c)
        row.push_back(sqlite::ReadColumn(stmt, static_cast<int>(c), types_[c]));
      out.push_back(std::move(row));
    });
  }
  long FetchInto(std::size_t max_rows, CellSink& sink, std::string& error) override {
    return Read(max_rows, error, [&](sqlite3_stmt* stmt) {
      for (std::size_t c = 0; c < types_.size(); ++c)
        sqlite::ReadColumnInto(stmt, static_cast<int>(c), types_[c], sink);
      sink.EndRow();
    });
  }

 private:
  // Steps up to `max_rows` rows, each handed to `take` while it is the statement's current row.
  template <class Take>
  long Read(std::size_t max_rows, std::string& error, Take take) {
    if (!run_) return 0;
    if (conn_->db == nullptr) {
      run_.reset();
      error = kNotConnected;
      return -1;
    }
    long n = 0;
    while (static_cast<std::size_t>(n) < max_rows) {
      const int rc = sqlite3_step(run_->get());
      if (rc == SQLITE_DONE) {
        run_.reset();  // frees the kept statement for its next use
        break;
      }
      if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(conn_->db);
        run_.reset();
        return -1;
      }
      take(run_->get());
      ++n;
    }
    return n;
  }

  std::shared_ptr<Connection> conn_;
  std::unique_ptr<Run> run_;  // null once done
  std::vector<ColumnType> types_;
};

std::unique_ptr<RowCursor> SqliteStatement::Open(const std::vector<Value>& params,
                                                 const std::vector<ColumnType>& types, std::string& error) {
  if (types.size() > ColumnCount()) {
    error = "the select gives " + std::to_string(ColumnCount()) + " columns for " + std::to_string(types.size()) +
            " values";
    return nullptr;
  }
  std::unique_ptr<Run> run = Bind(params, error);
  if (!run) return nullptr;
  return std::make_unique<SqliteCursor>(conn_, std::move(run), types);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  error = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return false;
}

// Opens `path` as `flags` say; nullptr with `error` when SQLite refuses.
sqlite3* OpenFile(const std::string& path, int flags, std::string& error) {
  // Nothing reads SQLite's own count of its memory, which costs a lock on every allocation
  // (a grouped select makes one for every text it builds). It can only be turned off before
  // the library starts; after that the call is refused and changes nothing.
  static const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)uncounted;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) return db;
  error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  return nullptr;
}

// Whether the last failure on `db` was one of not being allowed to write the file or its folder
// (a write-protected file or folder, a journal or shared-memory file that cannot be made).
bool CannotWrite(sqlite3* db) {
  const int code = sqlite3_errcode(db);
  return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
}

// "file:" URI of a path, its %, ? and # escaped, for the look-only open below.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri;
}

// A file this program may not write is opened for reading only, its journal mode left as it
// is. A WAL file in a folder where its shared-memory file cannot be made is read as unchanging
// ("immutable"): nobody who could change it can share it with us anyway. nullptr with `error`
// when even that read fails.
sqlite3* OpenForLooking(const std::string& path, std::string& error) {
  sqlite3* db = OpenFile(path, SQLITE_OPEN_READONLY, error);
  if (db == nullptr) return nullptr;
  if (Exec(db, "SELECT count(*) FROM sqlite_master", error)) return db;
  const bool cannot_write = CannotWrite(db);
  sqlite3_close_v2(db);
  if (!cannot_write) return nullptr;
  db = OpenFile(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
  if (db == nullptr) return nullptr;
  if (Exec(db, "SELECT count(*) FROM sqlite_master", error)) return db;
  sqlite3_close_v2(db);
  return nullptr;
}

// Waits for another program's write lock in short steps until the timeout. SQLite's own wait
// sleeps longer and longer (up to 100 ms a try), so with several programs at once the one that
// has waited longest keeps missing the moments the lock is free, and fails after the timeout
// while the others take their turns.
struct BusyWait {
  int timeout_ms = 0;
  std::chrono::steady_clock::time_point since;
};

int WaitBriefly(void* data, int tries) {
  auto* wait = static_cast<BusyWait*>(data);
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) {
    wait->since = now;
    NoticeWait();  // the front end shows that the program waits
  }
  if (now - wait->since >= std::chrono::milliseconds(wait->timeout_ms)) return 0;
  sqlite3_sleep(1);
  return 1;
}

class SqliteDriver : public Driver {
 public:
  ~SqliteDriver() override { Disconnect(); }

  bool Connect(const std::string& path, int busy_timeout_ms, std::string& error) override {
    Disconnect();
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (db == nullptr) return false;
    // Another program holding the write lock is waited for, not failed at once.
    busy_.timeout_ms = busy_timeout_ms;
    sqlite3_busy_handler(db, busy_timeout_ms > 0 ? WaitBriefly : nullptr, &busy_);
    // A memory database (no file name) has no journal to switch. A file that cannot be written
    // (write-protected, or its folder is, so no journal can be made) keeps its journal mode and
    // is opened for looking only; IsReadOnly() then says so.
    const char* file = sqlite3_db_filename(db, "main");
    if (file != nullptr && *file != '\0') {
      bool look_only = sqlite3_db_readonly(db, "main") == 1;
      if (!look_only && !Exec(db, "PRAGMA journal_mode=WAL", error)) {
        look_only = CannotWrite(db);
        if (!look_only) {
          sqlite3_close_v2(db);
          return false;
        }
      }
      if (look_only) {
        sqlite3_close_v2(db);
        db = OpenForLooking(path, error);
        if (db == nullptr) return false;
        sqlite3_busy_handler(db, busy_timeout_ms > 0 ? WaitBriefly : nullptr, &busy_);
      }
    }
    conn_ = std::make_shared<Connection>();
    conn_->db = db;
    return true;
  }

  // Unfinished work is rolled back, never committed. A statement still held by a cursor keeps
  // the closed connection's memory until it goes (sqlite3_close_v2).
  void Disconnect() override {
    if (!conn_) return;
    sqlite3* db = conn_->db;
    conn_->db = nullptr;
    conn_.reset();
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }

  bool IsConnected() const override { return conn_ != nullptr; }
  bool InTransaction() const override { return conn_ && !sqlite3_get_autocommit(conn_->db); }
  bool Begin(std::string& error) override { return Exec(conn_->db, "BEGIN IMMEDIATE", error); }

  bool Commit(std::string& error) override {
    if (Exec(conn_->db, "COMMIT", error)) return true;
    if (!sqlite3_get_autocommit(conn_->db)) sqlite3_exec(conn_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  bool Rollback(std::string& error) override { return Exec(conn_->db, "ROLLBACK", error); }

  std::shared_ptr<Statement> Prepare(const std::string& sql, std::string& error) override {
    StmtPtr stmt = PrepareOne(conn_->db, sql, error);
    if (!stmt) return nullptr;
    return std::make_shared<SqliteStatement>(conn_, sql, std::move(stmt));
  }

  bool ExecuteScript(const std::string& sql, long& changed, std::string& error) override {
    const long before = static_cast<long>(sqlite3_total_changes(conn_->db));
    const bool ok = Exec(conn_->db, sql.c_str(), error);
    changed = static_cast<long>(sqlite3_total_changes(conn_->db)) - before;
    return ok;
  }

  int64_t LastInsertId() override { return conn_ ? sqlite3_last_insert_rowid(conn_->db) : 0; }
  bool IsReadOnly() const override { return conn_ && sqlite3_db_readonly(conn_->db, "main") == 1; }
  // ":memory:", "file::memory:", "?mode=memory" and the empty name have no file behind them.
  bool IsThrowaway() const override { return conn_ && FileName().empty(); }
  std::string FileName() const override {
    const char* file = conn_ ? sqlite3_db_filename(conn_->db, "main") : nullptr;
    return file ? file : "";
  }
  void* NativeHandle() const override { return conn_ ? conn_->db : nullptr; }
  std::unique_ptr<Snapshot> OpenSnapshot(std::string& error) override {
    const std::string file = FileName();
    if (file.empty()) {
      error = "a memory database has no snapshot to read apart";
      return nullptr;
    }
    return OpenFileSnapshot(file, error);
  }
  const Dialect& dialect() const override {
    static const Dialect d{
        false,
        "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        "SELECT count(*) FROM sqlite_master WHERE type = 'table'"};
    return d;
  }

 private:
  std::shared_ptr<Connection> conn_;
  BusyWait busy_;  // the connection's wait for the write lock
};

}  // namespace

std::unique_ptr<Driver> MakeSqliteDriver() { return std::make_unique<SqliteDriver>(); }

}  // namespace rt::db
