// platform/db/transaction.cpp: connecting, and the transaction's begin, commit and rollback.
//
// Holds the state machine drawn in transaction.hpp over the driver; the embedded-SQL helpers
// that run inside it are in embedded_sql.cpp. A transaction ends only here, and a COMMIT that
// fails is rolled back so the caller never mistakes it for a success.
#include "platform/db/transaction.hpp"

#include <string>

#include "platform/db/driver_choice.hpp"

rt::Transaction sqlca;

namespace rt {

namespace {
const char kNotConnected[] = "not connected to a database";
// The clerk reads it after "保存失败! error:" and the like, as the start's warning told it.
const char kReadOnly[] = "数据库只读, 不能保存";
}

Transaction::Transaction() = default;
Transaction::~Transaction() { Disconnect(); }

void Transaction::DropStatements() {
  last_text_ = nullptr;
  last_ = nullptr;
  statements_.clear();
}

int Transaction::Fail(const std::string& text) {
  SQLCode = -1;
  SQLNRows = 0;
  SQLErrText = text;
  return -1;
}

int Transaction::Succeed(long rows) {
  SQLCode = 0;
  SQLNRows = rows;
  SQLErrText.clear();
  return 0;
}

int Transaction::NotFound() {
  SQLCode = 100;
  SQLNRows = 0;
  SQLErrText.clear();
  return 100;
}

// Outcomes: 0 connected (a connection open before is closed first, its open transaction rolled
// back); -1 with SQLErrText when the database cannot be opened or prepared, and then not
// connected.
int Transaction::Connect(const std::string& target, int busy_timeout_ms) {
  return Connect(target, std::string(), busy_timeout_ms);
}

int Transaction::Connect(const std::string& target, const std::string& password, int busy_timeout_ms) {
  Disconnect();
  password_wanted_ = false;
  std::unique_ptr<db::Driver> driver = db::MakeDriverFor(target);
  std::string error;
  if (!password.empty()) driver->UsePassword(password);
  if (!driver->Connect(target, busy_timeout_ms, error)) {
    password_wanted_ = driver->PasswordWanted();
    return Fail(error);
  }
  driver_ = std::move(driver);
  open_ = false;
  return Succeed(0);
}

// Unfinished work is rolled back, never committed. SQLCode and the rest are left as they were.
void Transaction::Disconnect() {
  DropStatements();  // before the close, which would otherwise wait for them
  if (driver_) driver_->Disconnect();
  driver_.reset();
  open_ = false;
}

const db::Dialect& Transaction::dialect() const {
  static const std::unique_ptr<db::Driver> file = db::MakeSqliteDriver();
  return IsConnected() ? driver_->dialect() : file->dialect();
}

bool Transaction::InTransaction() const { return IsConnected() && driver_->InTransaction(); }

// Outcomes: 0 when a transaction is open already or the write lock was taken; -1 with SQLErrText
// when not connected, when the database was opened read-only (kReadOnly), when the database
// dropped the transaction after an error (Rollback first), or when the lock was not had within
// the busy timeout ("database is locked").
int Transaction::EnsureOpenForWrite() {
  if (!IsConnected()) return Fail(kNotConnected);
  if (InTransaction()) return 0;
  if (open_) {
    const std::string why = driver_->WhyEnded();
    return Fail((why.empty() ? "the transaction was rolled back by the database after an error" : why) +
                "; roll back and start again");
  }
  // Said before the database's own "attempt to write a readonly database", so that every save's
  // "...失败! error:" tells the clerk why nothing can be stored.
  if (driver_->IsReadOnly()) return Fail(kReadOnly);
  std::string error;
  if (!driver_->Begin(error)) return Fail(error);
  open_ = true;
  return 0;
}

InjectedFault::InjectedFault(long statement)
    : std::runtime_error("injected fault at statement " + std::to_string(statement)) {}

// Outcomes: 0 to go on (a callback armed for this statement has run); -1 with SQLErrText "injected
// fault at statement N" when the switch fails it; InjectedFault thrown when it throws there.
int Transaction::Checkpoint() {
  ++statements_run_;
  if (fault_at_ == 0 || statements_run_ != fault_at_) return 0;
  fault_at_ = 0;
  switch (fault_action_) {
    case FaultAction::Fail:
      return Fail("injected fault at statement " + std::to_string(statements_run_));
    case FaultAction::Throw:
      throw InjectedFault(statements_run_);
    case FaultAction::Call: {
      std::function<void()> call = std::move(fault_call_);
      fault_call_ = nullptr;
      if (call) call();
      return 0;
    }
  }
  return 0;
}

void Transaction::ArmFault(long nth, FaultAction action, std::function<void()> call) {
  statements_run_ = 0;
  fault_at_ = nth > 0 ? nth : 0;
  fault_action_ = action;
  fault_call_ = std::move(call);
}

void Transaction::DisarmFault() { ArmFault(0, FaultAction::Fail); }

// Outcomes as EnsureOpenForWrite, and as Checkpoint; SQLNRows 0.
int Transaction::BeginImmediate() {
  if (Checkpoint() != 0) return -1;
  if (EnsureOpenForWrite() != 0) return -1;
  return Succeed(0);
}

// Outcomes: 0 committed, or nothing was open. -1 with SQLErrText when not connected; when the
// database had already rolled the transaction back after an error (nothing of it is stored); or
// when the COMMIT itself fails (a deferred constraint, a full disk): the transaction is then
// rolled back and SQLErrText keeps the COMMIT's message. SQLNRows 0. A COMMIT the test switch
// fails is rolled back the same way.
int Transaction::Commit() {
  if (!IsConnected()) return Fail(kNotConnected);
  if (Checkpoint() != 0) {
    const std::string text = SQLErrText;
    Rollback();
    return Fail(text);
  }
  if (!InTransaction()) {
    if (open_) {
      open_ = false;
      const std::string why = driver_->WhyEnded();
      return Fail((why.empty() ? "the transaction was rolled back by the database after an error" : why) +
                  "; nothing was committed");
    }
    return Succeed(0);
  }
  std::string error;
  const bool ok = driver_->Commit(error);
  open_ = false;
  return ok ? Succeed(0) : Fail(error);
}

// Outcomes: 0 rolled back, or nothing was open (also when not connected); -1 with SQLErrText
// when the database refuses the ROLLBACK (a statement of this connection still running).
// SQLNRows 0.
int Transaction::Rollback() {
  if (!InTransaction()) {
    open_ = false;
    return Succeed(0);
  }
  std::string error;
  if (!driver_->Rollback(error)) return Fail(error);
  open_ = false;
  return Succeed(0);
}

int64_t Transaction::LastInsertId() { return IsConnected() ? driver_->LastInsertId() : 0; }

}  // namespace rt
