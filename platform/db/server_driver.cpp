// platform/db/server_driver.cpp: the driver over a database server reached through libpq.
//
// Statements are prepared once per text and parameter types on the connection; values go as text,
// and results come back binary where that pays and every column's type allows it
// (server_cells.hpp), else as text; either way a numeric reads into an exact decimal without
// passing through a double. A batch of writes (a data view's update) goes out in one pipelined
// exchange (server_pipeline.hpp). The write transaction takes one advisory lock held until it ends,
// so writers queue on it as they queue on the file's write lock: every command that reads, checks
// and writes under BeginImmediate stays serialised as it is on the file. A statement that fails
// inside the transaction leaves it doomed on the server, so the driver rolls it back at once and
// the transaction reports it as rolled back by the database. A connection lost (the server
// restarted, the network cut) fails the statement; the next statement outside a transaction
// connects again.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/db/driver.hpp"
#include "platform/db/server_cells.hpp"
#include "platform/db/server_dialect.hpp"
#include "platform/db/server_driver.hpp"
#include "platform/db/server_pipeline.hpp"
#include "platform/db/server_session.hpp"
#include "platform/db/statement.hpp"

namespace rt::db {
namespace {

// The advisory lock every write transaction holds: one per schema, which is the program's
// database (several may share one server database).
constexpr const char* kBeginWrite = "BEGIN; SELECT pg_advisory_xact_lock(hashtext(current_schema()))";

constexpr unsigned kTextOid = 25, kInt8Oid = 20, kNumericOid = 1700, kTimestampOid = 1114, kBoolOid = 16;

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

// Every value as the text the server reads it from; a null as no text.
void Bind(const std::vector<Value>& params, std::vector<std::string>& texts, std::vector<const char*>& values) {
  texts.assign(params.size(), std::string());
  values.assign(params.size(), nullptr);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].IsNull()) continue;
    texts[i] = TextOf(params[i]);
    values[i] = texts[i].c_str();
  }
}

// How a value is typed for the server: by its own type, or left to the server to infer from
// the statement.
enum class ParamKind : char {
  Text = 'a',     // inferred: a text compared with a blank-padded column must stay blank-padded
  Whole = 'b',    // a decimal without places, inferred: a key held as decimal(0) compared with a
                  // bigint column must stay bigint, or the comparison casts the column to
                  // numeric and its index goes unused (every UPDATE by key would scan the table)
  Decimal = 'c',  // numeric
  Long = 'd',     // bigint
  Time = 'e',     // timestamp
  Bool = 'f'      // boolean
};

ParamKind KindOf(const Value& v) {
  switch (v.type()) {
    case Type::String: return ParamKind::Text;
    case Type::Decimal: return !v.IsNull() && v.AsDecimal().scale() == 0 ? ParamKind::Whole : ParamKind::Decimal;
    case Type::Long: return ParamKind::Long;
    case Type::Date:
    case Type::DateTime: return ParamKind::Time;
    case Type::Boolean: return ParamKind::Bool;
  }
  return ParamKind::Text;
}

// The server's type for a kind of value, or 0 to let the server infer it. `typed`: the second
// try, for a text the server could not type with values left to inference ("? IS NULL").
unsigned OidOf(ParamKind k, bool typed) {
  switch (k) {
    case ParamKind::Text: return typed ? kTextOid : 0;
    case ParamKind::Whole: return typed ? kNumericOid : 0;
    case ParamKind::Decimal: return kNumericOid;
    case ParamKind::Long: return kInt8Oid;
    case ParamKind::Time: return kTimestampOid;
    case ParamKind::Bool: return kBoolOid;
  }
  return 0;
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
  ServerCursor(ResultPtr res, const std::vector<ColumnType>& types, bool binary)
      : res_(std::move(res)), reader_(res_.get(), types, binary), rows_(PQntuples(res_.get())) {}
  long Fetch(std::size_t max_rows, std::vector<std::vector<Value>>& out, std::string& /*error*/) override {
    return Read(max_rows, [&](int row) { out.push_back(reader_.Values(row)); });
  }
  long FetchInto(std::size_t max_rows, CellSink& sink, std::string& /*error*/) override {
    return Read(max_rows, [&](int row) { reader_.RowInto(row, sink); });
  }

 private:
  // Up to `max_rows` of the result's rows not yet handed out, each to `take` by its number.
  template <class Take>
  long Read(std::size_t max_rows, Take take) {
    if (!res_) return 0;
    long n = 0;
    for (; next_ < rows_ && static_cast<std::size_t>(n) < max_rows; ++next_, ++n) take(next_);
    if (next_ >= rows_) res_.reset();
    return n;
  }

  ResultPtr res_;  // the whole result, handed out a batch at a time; null once done
  CellReader reader_;
  int rows_;
  int next_ = 0;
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
    columns_ = p->oids.size();
    return true;
  }
  StatementKind kind() const override { return kind_; }
  std::size_t ColumnCount() const override { return columns_; }
  const std::vector<std::string>& ParameterNames() const override { return names_; }

  bool Execute(const std::vector<Value>& params, long& changed, std::string& error) override {
    changed = 0;
    const Prepared* p = Checked(params, error);
    if (!p) return false;
    ResultPtr res = Run(*p, params, false, error);
    if (!res) return false;
    if (kind_ == StatementKind::Change) changed = std::strtol(PQcmdTuples(res.get()), nullptr, 10);
    return true;
  }

  std::unique_ptr<RowCursor> Open(const std::vector<Value>& params, const std::vector<ColumnType>& types,
                                  std::string& error) override {
    const Prepared* p = Checked(params, error);
    if (!p) return nullptr;
    // Binary only where the description says every column's type (ComesBinary); a statement
    // described with fewer columns than it gives (a FETCH from a cursor) comes as text.
    const bool binary = ComesBinary(p->oids, types, s_->integer_times);
    ResultPtr res = Run(*p, params, binary, error);
    if (!res) return nullptr;
    if (types.size() > static_cast<std::size_t>(PQnfields(res.get()))) {
      error = "the select gives " + std::to_string(PQnfields(res.get())) + " columns for " +
              std::to_string(types.size()) + " values";
      return nullptr;
    }
    return std::make_unique<ServerCursor>(std::move(res), types, binary);
  }

  // The name this statement is prepared under for these values, preparing it now where it is
  // not yet (for a pipelined batch, which cannot prepare on the way); null with `error`.
  const std::string* NameFor(const std::vector<Value>& params, std::string& error) {
    const Prepared* p = Checked(params, error);
    return p ? &p->name : nullptr;
  }

 private:
  struct Prepared {
    std::string name;
    long generation = -1;
    std::vector<unsigned> oids;  // the server types of its columns
  };

  // The statement prepared for these values, after checking that they are as many as its
  // parameters; null with `error`.
  const Prepared* Checked(const std::vector<Value>& params, std::string& error) {
    if (params.size() != names_.size()) {
      error = "the statement takes " + std::to_string(names_.size()) + " values, " + std::to_string(params.size()) +
              " were given";
      return nullptr;
    }
    return PreparedFor(params, error);
  }

  // The statement prepared for these values' types on the current session.
  const Prepared* PreparedFor(const std::vector<Value>& params, std::string& error) {
    if (!Reachable(*s_, error)) return nullptr;
    std::string signature(params.size(), ' ');
    for (std::size_t i = 0; i < params.size(); ++i) signature[i] = static_cast<char>(KindOf(params[i]));
    Prepared& p = prepared_[signature];
    if (p.generation == s_->generation) return &p;
    // A text the server cannot type with a value left to inference ("? IS NULL") is prepared
    // again with every value typed.
    for (bool typed : {false, true}) {
      std::vector<unsigned> oids;
      for (char k : signature) oids.push_back(OidOf(static_cast<ParamKind>(k), typed));
      p.name = "s" + std::to_string(++s_->next_name);
      ResultPtr res(PQprepare(s_->conn, p.name.c_str(), text_.c_str(), static_cast<int>(oids.size()), oids.data()));
      if (!Ok(res.get())) {
        const char* state = PQresultErrorField(res.get(), PG_DIAG_SQLSTATE);
        error = ErrorOf(s_->conn, res.get());
        EndDoomed(s_->conn);
        if (!typed && state != nullptr && std::string(state) == "42P18") continue;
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
      p.oids.clear();
      for (int c = 0; c < PQnfields(desc.get()); ++c) p.oids.push_back(PQftype(desc.get(), c));
      p.generation = s_->generation;
      return &p;
    }
    prepared_.erase(signature);
    return nullptr;
  }

  ResultPtr Run(const Prepared& p, const std::vector<Value>& params, bool binary, std::string& error) {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    Bind(params, texts, values);
    ResultPtr res(PQexecPrepared(s_->conn, p.name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                 nullptr, binary ? 1 : 0));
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
    const char* integer_times = PQparameterStatus(conn, "integer_datetimes");
    s_->integer_times = integer_times != nullptr && std::string(integer_times) == "on";
    lastval_ = std::make_shared<ServerStatement>(s_, "SELECT lastval()", std::vector<std::string>{},
                                                 StatementKind::Read);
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
    lastval_.reset();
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
    std::string text = ServerText(sql, names);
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
    std::string error;
    std::unique_ptr<RowCursor> cursor = lastval_->Open({}, {ColumnType{Type::Long}}, error);
    std::vector<std::vector<Value>> rows;
    if (!cursor || cursor->Fetch(1, rows, error) != 1 || rows[0][0].IsNull()) return 0;
    return rows[0][0].AsLong();
  }

  // The steps in one pipelined exchange (server_pipeline.hpp), each INSERT that asks for its
  // identity followed by the identity's select. Every statement is prepared first, since the
  // exchange cannot prepare on the way. Outcomes as Driver::ExecuteBatch; after a failed step
  // the transaction is rolled back here.
  BatchEnd ExecuteBatch(const std::vector<BatchStep>& steps, std::vector<BatchOutcome>& out) override {
    out.clear();
    BatchEnd end;
    std::vector<PipelinedQuery> queries;
    queries.reserve(steps.size());
    std::vector<std::size_t> first(steps.size());  // each step's query
    for (end.failed = 0; end.failed < steps.size(); ++end.failed) {
      const BatchStep& step = steps[end.failed];
      first[end.failed] = queries.size();
      const std::string* name = static_cast<ServerStatement*>(step.statement)->NameFor(*step.params, end.error);
      const std::string* identity = step.read_identity ? lastval_->NameFor({}, end.error) : nullptr;
      if (name == nullptr || (step.read_identity && identity == nullptr)) return Ended(end);
      queries.emplace_back();
      queries.back().name = name;
      Bind(*step.params, queries.back().texts, queries.back().values);
      if (identity != nullptr) queries.emplace_back().name = identity;
    }
    std::vector<PipelinedAnswer> answers;
    std::string broke;
    RunPipelined(*s_, queries, answers, broke);
    out.reserve(steps.size());
    for (end.failed = 0; end.failed < steps.size(); ++end.failed) {
      const PipelinedAnswer& a = answers[first[end.failed]];
      if (a.state != PipelinedAnswer::State::Done) {
        end.error = a.state == PipelinedAnswer::State::Failed ? a.error
                    : broke.empty() ? "the statement was not run"
                                    : broke;
        return Ended(end);
      }
      BatchOutcome outcome;
      outcome.changed = a.changed;
      if (steps[end.failed].must_touch && a.changed == 0) {
        end.no_row = true;
        return Ended(end);
      }
      if (steps[end.failed].read_identity) {
        const PipelinedAnswer& id = answers[first[end.failed] + 1];
        if (id.state != PipelinedAnswer::State::Done) {
          end.error = id.state == PipelinedAnswer::State::Failed ? id.error : broke;
          return Ended(end);
        }
        outcome.identity = std::strtoll(id.value.c_str(), nullptr, 10);
      }
      out.push_back(outcome);
    }
    return end;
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
  // A batch that failed at a step: nothing of the transaction may be committed now, since steps
  // after it may have run.
  BatchEnd Ended(BatchEnd end) {
    if (PQstatus(s_->conn) == CONNECTION_OK && PQtransactionStatus(s_->conn) != PQTRANS_IDLE)
      PQclear(PQexec(s_->conn, "ROLLBACK"));
    return end;
  }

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
  std::shared_ptr<ServerStatement> lastval_;  // the identity an INSERT generated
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
