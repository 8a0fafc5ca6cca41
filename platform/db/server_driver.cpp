// platform/db/server_driver.cpp: the driver over a database server reached through libpq.
//
// Statements are prepared once per text and parameter types on the connection; values go as
// text and come back as text, so a numeric reads into an exact decimal without passing through a
// double. The write transaction takes one advisory lock held until it ends, so writers queue on
// it as they queue on the file's write lock: every command that reads, checks and writes under
// BeginImmediate stays serialised as it is on the file. A statement that fails inside the
// transaction leaves it doomed on the server, so the driver rolls it back at once and the
// transaction reports it as rolled back by the database. A connection lost (the server
// restarted, the network cut) fails the statement; the next statement outside a transaction
// connects again.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/db/driver.hpp"
#include "platform/db/server_driver.hpp"
#include "platform/db/statement.hpp"
#include "platform/value/datetime.hpp"

namespace rt::db {
namespace {

// The advisory lock every write transaction holds: one per schema, which is the program's
// database (several may share one server database).
constexpr const char* kBeginWrite = "BEGIN; SELECT pg_advisory_xact_lock(hashtext(current_schema()))";

constexpr unsigned kTextOid = 25, kInt8Oid = 20, kNumericOid = 1700, kTimestampOid = 1114, kBoolOid = 16;

struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultFree>;

// The session, shared by its statements and cursors. `generation` counts the sessions: a
// reconnect starts a new one, where the statements prepared before must be prepared again.
struct Session {
  PGconn* conn = nullptr;
  long generation = 0;
  long next_name = 0;
  std::string settings;  // run at every (re)connect
};

std::string ErrorOf(PGconn* conn, const PGresult* res) {
  if (PQstatus(conn) == CONNECTION_BAD) {
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return "the connection to the database server was lost" + (text.empty() ? "" : ": " + text);
  }
  const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  std::string text = primary ? primary : PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (state != nullptr) text += " (" + std::string(state) + ")";
  return text;
}

bool Ok(const PGresult* res) {
  const ExecStatusType s = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// A statement that failed inside a transaction dooms it: it is rolled back now, so its locks
// go at once and the transaction above sees that the database ended it.
void EndDoomed(PGconn* conn) {
  if (PQtransactionStatus(conn) == PQTRANS_INERROR) PQclear(PQexec(conn, "ROLLBACK"));
}

// Runs `sql` (one or several statements); false with `error`.
bool Exec(Session& s, const char* sql, std::string& error) {
  ResultPtr res(PQexec(s.conn, sql));
  if (Ok(res.get())) return true;
  error = ErrorOf(s.conn, res.get());
  EndDoomed(s.conn);
  return false;
}

// Outside a transaction a lost connection is made again, as a new session.
bool Reachable(Session& s, std::string& error) {
  if (s.conn == nullptr) {
    error = "not connected to a database";
    return false;
  }
  if (PQstatus(s.conn) == CONNECTION_OK) return true;
  PQreset(s.conn);
  if (PQstatus(s.conn) != CONNECTION_OK) {
    error = ErrorOf(s.conn, nullptr);
    return false;
  }
  ++s.generation;
  return s.settings.empty() || Exec(s, s.settings.c_str(), error);
}

std::string TextOf(const Value& v) {
  switch (v.type()) {
    case Type::String: return v.AsString();
    case Type::Decimal: return v.AsDecimal().ToString();
    case Type::Long: return std::to_string(v.AsLong());
    case Type::Date:
    case Type::DateTime: return v.AsDateTime().ToString();
    case Type::Boolean: return v.AsBool() ? "true" : "false";
  }
  return {};
}

// The server's type for a value, or 0 to let the server infer it from the statement (a text
// compared with a blank-padded column must stay blank-padded).
unsigned OidOf(Type t, bool strings_as_text) {
  switch (t) {
    case Type::String: return strings_as_text ? kTextOid : 0;
    case Type::Decimal: return kNumericOid;
    case Type::Long: return kInt8Oid;
    case Type::Date:
    case Type::DateTime: return kTimestampOid;
    case Type::Boolean: return kBoolOid;
  }
  return 0;
}

Value ReadCell(const PGresult* res, int row, int col, const ColumnType& type) {
  if (PQgetisnull(res, row, col)) return Value::Null(type.type);
  const std::string_view text(PQgetvalue(res, row, col), static_cast<std::size_t>(PQgetlength(res, row, col)));
  switch (type.type) {
    case Type::String:
      if (PQftype(res, col) == kNumericOid) {
        // A number read as text shows as the runtime shows a decimal ("2", not "2.0000").
        if (auto d = Decimal::TryParse(text)) return Value::FromString(d->Normalized().ToString());
      }
      if (PQftype(res, col) == kBoolOid) return Value::FromString(text == "t" ? "1" : "0");
      return Value::FromString(std::string(text));
    case Type::Decimal:
      if (auto d = Decimal::TryParse(text)) return Value::FromDecimal(d->RoundToScale(type.scale));
      return Value::Null(Type::Decimal);
    case Type::Long:
      if (auto d = Decimal::TryParse(text)) return Value::FromLong(d->ToInt64());
      return Value::Null(Type::Long);
    case Type::Date:
    case Type::DateTime: {
      // A timestamp's fraction of a second is not kept, as the file keeps none.
      auto dt = ParseDateTime(text.substr(0, std::min<std::size_t>(text.size(), 19)));
      if (!dt) return Value::Null(type.type);
      return type.type == Type::Date ? Value::FromDate(dt->date) : Value::FromDateTime(*dt);
    }
    case Type::Boolean:
      if (PQftype(res, col) == kBoolOid) return Value::FromBool(text == "t");
      return Value::FromString(std::string(text)).CastTo(Type::Boolean);
  }
  return Value::Null(type.type);
}

// The few phrases the file's SQL has where the server says the same otherwise; every other text
// runs on both as written.
std::string InServerDialect(const std::string& sql) {
  static const struct Rule {
    std::regex pattern;
    const char* replacement;
  } rules[] = {
      // A text compared ignoring trailing blanks: the blank-padded character type does that.
      {std::regex(R"(\s+COLLATE\s+RTRIM\b)", std::regex::icase), "::bpchar"},
      // A unary plus the file's planner reads as "use no index for this column".
      {std::regex(R"(\b(WHERE|AND|OR|ON)\s+\+\s*(?=[A-Za-z_]))", std::regex::icase), "$1 "},
      // A list of the distinct values of a group, comma-separated.
      {std::regex(R"(\bgroup_concat\(\s*DISTINCT\s+((?:[^()]|\([^()]*\))*)\))", std::regex::icase),
       "string_agg(DISTINCT $1, ',')"},
      // Null-safe equality.
      {std::regex(R"(\bIS\s+NOT\s+(?!NULL\b|DISTINCT\b|TRUE\b|FALSE\b))", std::regex::icase), "IS DISTINCT FROM "},
      {std::regex(R"(\bIS\s+(?!NOT\b|NULL\b|DISTINCT\b|TRUE\b|FALSE\b))", std::regex::icase), "IS NOT DISTINCT FROM "},
  };
  std::string text = sql;
  for (const Rule& r : rules) text = std::regex_replace(text, r.pattern, r.replacement);
  // An insert that skips a row whose key is taken.
  static const std::regex ignore(R"(^\s*INSERT\s+OR\s+IGNORE\s+INTO\b)", std::regex::icase);
  if (std::regex_search(text, ignore)) {
    text = std::regex_replace(text, ignore, "INSERT INTO");
    while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
      text.pop_back();
    text += " ON CONFLICT DO NOTHING";
  }
  return text;
}

StatementKind Classify(std::string_view sql) {
  const std::string kw = FirstKeyword(sql);
  if (kw == "INSERT" || kw == "UPDATE" || kw == "DELETE" || kw == "MERGE") return StatementKind::Change;
  if (kw == "BEGIN" || kw == "COMMIT" || kw == "END" || kw == "ROLLBACK" || kw == "SAVEPOINT" ||
      kw == "RELEASE" || kw == "START" || kw == "ABORT") {
    return StatementKind::Control;
  }
  if (kw == "SET" || kw == "SHOW" || kw == "RESET" || kw == "VACUUM" || kw == "ANALYZE") {
    return StatementKind::Connection;
  }
  if (kw == "SELECT" || kw == "VALUES" || kw == "TABLE") return StatementKind::Read;
  if (kw == "WITH") {
    std::string upper(sql);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* w : {"INSERT ", "UPDATE ", "DELETE "})
      if (upper.find(w) != std::string::npos) return StatementKind::Change;
    return StatementKind::Read;
  }
  return StatementKind::Schema;
}

class ServerCursor : public RowCursor {
 public:
  ServerCursor(ResultPtr res, std::vector<ColumnType> types) : res_(std::move(res)), types_(std::move(types)) {}
  long Fetch(std::size_t max_rows, std::vector<std::vector<Value>>& out, std::string& /*error*/) override {
    if (!res_) return 0;
    const int rows = PQntuples(res_.get());
    long n = 0;
    for (; next_ < rows && static_cast<std::size_t>(n) < max_rows; ++next_, ++n) {
      std::vector<Value> row;
      row.reserve(types_.size());
      for (std::size_t c = 0; c < types_.size(); ++c)
        row.push_back(ReadCell(res_.get(), next_, static_cast<int>(c), types_[c]));
      out.push_back(std::move(row));
    }
    if (next_ >= rows) res_.reset();
    return n;
  }

 private:
  ResultPtr res_;  // the whole result, handed out a batch at a time; null once done
  int next_ = 0;
  std::vector<ColumnType> types_;
};

class ServerStatement : public Statement {
 public:
  ServerStatement(std::shared_ptr<Session> s, std::string text, std::vector<std::string> names, StatementKind kind)
      : s_(std::move(s)), text_(std::move(text)), names_(std::move(names)), kind_(kind) {}

  // Describes the statement (its columns), preparing it with every parameter left to the
  // server to infer; false with `error` when the server refuses the text.
  bool Describe(std::string& error) {
    const Prepared* p = PreparedFor(std::vector<Value>(names_.size(), Value::Null(Type::String)), error);
    if (!p) return false;
    columns_ = p->columns;
    return true;
  }
  StatementKind kind() const override { return kind_; }
  std::size_t ColumnCount() const override { return columns_; }
  const std::vector<std::string>& ParameterNames() const override { return names_; }

  bool Execute(const std::vector<Value>& params, long& changed, std::string& error) override {
    changed = 0;
    ResultPtr res = Run(params, error);
    if (!res) return false;
    if (kind_ == StatementKind::Change) changed = std::strtol(PQcmdTuples(res.get()), nullptr, 10);
    return true;
  }

  std::unique_ptr<RowCursor> Open(const std::vector<Value>& params, const std::vector<ColumnType>& types,
                                  std::string& error) override {
    ResultPtr res = Run(params, error);
    if (!res) return nullptr;
    if (types.size() > static_cast<std::size_t>(PQnfields(res.get()))) {
      error = "the select gives " + std::to_string(PQnfields(res.get())) + " columns for " +
              std::to_string(types.size()) + " values";
      return nullptr;
    }
    return std::make_unique<ServerCursor>(std::move(res), types);
  }

 private:
  struct Prepared {
    std::string name;
    long generation = -1;
    std::size_t columns = 0;
  };

  // The statement prepared for these values' types on the current session.
  const Prepared* PreparedFor(const std::vector<Value>& params, std::string& error) {
    if (!Reachable(*s_, error)) return nullptr;
    std::string signature;
    for (const Value& v : params) signature += static_cast<char>('0' + static_cast<int>(v.type()));
    Prepared& p = prepared_[signature];
    if (p.generation == s_->generation) return &p;
    // A text the server cannot type with a value left to inference ("? IS NULL") is prepared
    // again with its texts as text.
    for (bool strings_as_text : {false, true}) {
      std::vector<unsigned> oids;
      for (const Value& v : params) oids.push_back(OidOf(v.type(), strings_as_text));
      p.name = "s" + std::to_string(++s_->next_name);
      ResultPtr res(PQprepare(s_->conn, p.name.c_str(), text_.c_str(), static_cast<int>(oids.size()), oids.data()));
      if (!Ok(res.get())) {
        const char* state = PQresultErrorField(res.get(), PG_DIAG_SQLSTATE);
        error = ErrorOf(s_->conn, res.get());
        EndDoomed(s_->conn);
        if (!strings_as_text && state != nullptr && std::string(state) == "42P18") continue;
        prepared_.erase(signature);
        return nullptr;
      }
      ResultPtr desc(PQdescribePrepared(s_->conn, p.name.c_str()));
      if (!Ok(desc.get())) {
        error = ErrorOf(s_->conn, desc.get());
        EndDoomed(s_->conn);
        prepared_.erase(signature);
        return nullptr;
      }
      p.columns = static_cast<std::size_t>(PQnfields(desc.get()));
      p.generation = s_->generation;
      return &p;
    }
    prepared_.erase(signature);
    return nullptr;
  }

  ResultPtr Run(const std::vector<Value>& params, std::string& error) {
    if (params.size() != names_.size()) {
      error = "the statement takes " + std::to_string(names_.size()) + " values, " + std::to_string(params.size()) +
              " were given";
      return nullptr;
    }
    const Prepared* p = PreparedFor(params, error);
    if (!p) return nullptr;
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (params[i].IsNull()) continue;
      texts[i] = TextOf(params[i]);
      values[i] = texts[i].c_str();
    }
    ResultPtr res(PQexecPrepared(s_->conn, p->name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                 nullptr, 0));
    if (!Ok(res.get())) {
      error = ErrorOf(s_->conn, res.get());
      EndDoomed(s_->conn);
      return nullptr;
    }
    return res;
  }

  std::shared_ptr<Session> s_;
  std::string text_;
  std::vector<std::string> names_;
  StatementKind kind_;
  std::size_t columns_ = 0;
  std::unordered_map<std::string, Prepared> prepared_;  // by the values' types
};

class ServerDriver : public Driver {
 public:
  ~ServerDriver() override { Disconnect(); }

  bool Connect(const std::string& target, int busy_timeout_ms, std::string& error) override {
    Disconnect();
    // The target is expanded as libpq expands a dbname; a password given beside it wins over
    // libpq's own sources (a password file). libpq keeps its copy for a reconnect; ours goes now.
    const char* keys[] = {"dbname", password_.empty() ? nullptr : "password", nullptr};
    const char* values[] = {target.c_str(), password_.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    explicit_bzero(password_.data(), password_.size());
    password_.clear();
    password_wanted_ = PQstatus(conn) != CONNECTION_OK && PQconnectionUsedPassword(conn) != 0;
    if (PQstatus(conn) != CONNECTION_OK) {
      error = PQerrorMessage(conn);
      while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
      PQfinish(conn);
      return false;
    }
    s_ = std::make_shared<Session>();
    s_->conn = conn;
    target_ = target;
    // Another program's write lock is waited for as long as the file waits for it (at least a
    // moment: no timeout at all would wait for ever); dates and texts read as the file keeps them.
    s_->settings = "SET lock_timeout = " + std::to_string(std::max(busy_timeout_ms, 1)) +
                   "; SET datestyle = 'ISO, YMD'; SET client_encoding = 'UTF8'; "
                   "SET client_min_messages = warning";
    if (!Exec(*s_, s_->settings.c_str(), error)) {
      Disconnect();
      return false;
    }
    return true;
  }

  void Disconnect() override {
    if (!s_) return;
    PQfinish(s_->conn);  // the server rolls back whatever was open
    s_->conn = nullptr;
    s_.reset();
  }

  void UsePassword(const std::string& password) override { password_ = password; }
  bool PasswordWanted() const override { return password_wanted_; }
  bool IsConnected() const override { return s_ != nullptr; }
  bool InTransaction() const override {
    if (!s_) return false;
    const PGTransactionStatusType t = PQtransactionStatus(s_->conn);
    return t == PQTRANS_INTRANS || t == PQTRANS_ACTIVE;
  }
  std::string WhyEnded() const override {
    return s_ && PQstatus(s_->conn) == CONNECTION_BAD ? "the connection to the database server was lost" : "";
  }
  bool Begin(std::string& error) override {
    if (!Reachable(*s_, error)) return false;
    if (Exec(*s_, kBeginWrite, error)) return true;
    if (PQtransactionStatus(s_->conn) != PQTRANS_IDLE) PQclear(PQexec(s_->conn, "ROLLBACK"));
    return false;
  }
  bool Commit(std::string& error) override {
    ResultPtr res(PQexec(s_->conn, "COMMIT"));
    // A COMMIT of a transaction the server had doomed answers ROLLBACK, not an error.
    if (Ok(res.get()) && std::string(PQcmdStatus(res.get())) == "COMMIT") return true;
    error = Ok(res.get()) ? "the transaction was rolled back by the database; nothing was committed"
                          : ErrorOf(s_->conn, res.get());
    if (PQtransactionStatus(s_->conn) != PQTRANS_IDLE) PQclear(PQexec(s_->conn, "ROLLBACK"));
    return false;
  }
  bool Rollback(std::string& error) override { return Exec(*s_, "ROLLBACK", error); }

  std::shared_ptr<Statement> Prepare(const std::string& sql, std::string& error) override {
    if (!OnlyOneStatement(sql)) {
      error = "only one SQL statement can run at a time";
      return nullptr;
    }
    std::vector<std::string> names;
    std::string text = NumberParameters(InServerDialect(sql), names);
    auto stmt = std::make_shared<ServerStatement>(s_, std::move(text), std::move(names), Classify(sql));
    if (!stmt->Describe(error)) return nullptr;
    return stmt;
  }

  bool ExecuteScript(const std::string& sql, long& changed, std::string& error) override {
    changed = 0;
    if (!Reachable(*s_, error)) return false;
    return Exec(*s_, sql.c_str(), error);
  }

  int64_t LastInsertId() override {
    ResultPtr res(PQexec(s_->conn, "SELECT lastval()"));
    if (!Ok(res.get()) || PQntuples(res.get()) != 1) {
      EndDoomed(s_->conn);
      return 0;
    }
    return std::strtoll(PQgetvalue(res.get(), 0, 0), nullptr, 10);
  }
  bool IsReadOnly() const override { return false; }
  std::string FileName() const override { return {}; }
  void* NativeHandle() const override { return s_ ? s_->conn : nullptr; }
  // The snapshot's connection answers the server as this one did (libpq's copy of a password).
  std::unique_ptr<Snapshot> OpenSnapshot(std::string& error) override {
    const char* password = s_ ? PQpass(s_->conn) : nullptr;
    return OpenServerSnapshot(target_, password ? password : "", error);
  }
  const Dialect& dialect() const override {
    static const Dialect d{true,
                           "SELECT table_name, column_name FROM information_schema.columns "
                           "WHERE table_schema = current_schema()",
                           "SELECT count(*) FROM information_schema.tables "
                           "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'",
                           "::bpchar COLLATE \"C\""};
    return d;
  }

 private:
  // False when a ';' outside strings and comments is followed by more than blanks.
  static bool OnlyOneStatement(std::string_view sql) {
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
      const char c = sql[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (sql.compare(i, 2, "--") == 0) {
        i = sql.find('\n', i);
        if (i == std::string_view::npos) return true;
      } else if (sql.compare(i, 2, "/*") == 0) {
        i = sql.find("*/", i + 2);
        if (i == std::string_view::npos) return true;
        ++i;
      } else if (c == ';') {
        return OnlyBlanks(sql.substr(i));
      }
    }
    return true;
  }

  std::shared_ptr<Session> s_;
  std::string password_;  // only between UsePassword and the Connect that uses it
  bool password_wanted_ = false;
  std::string target_;  // for a snapshot's connection of its own
};

}  // namespace

bool IsServerTarget(const std::string& target) {
  if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0) return true;
  // A connection string of key=value pairs ("host=... dbname=..."); no file path holds " =" or
  // starts with a key like that.
  const std::size_t eq = target.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  return std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(eq),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' '; });
}

std::unique_ptr<Driver> MakeServerDriver() { return std::make_unique<ServerDriver>(); }

}  // namespace rt::db
