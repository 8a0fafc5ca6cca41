// host/frame/scoped_write.cpp: ScopedWrite.
#include "host/frame/scoped_write.hpp"

#include "platform/db/transaction.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/convert.hpp"

namespace host {

namespace {

int depth = 0;  // open scopes

// The write lock, then the bill's stored status under it: 0 read, 100 no such bill, -1 failed
// (sqlca.SQLErrText says why). Every guard of every command is this one read, so that what
// holds the bill between the read and the COMMIT is decided here alone.
int LockAndReadStatus(const rt::Value& billid, std::string& status) {
  if (!sqlca.InTransaction() && sqlca.BeginImmediate() != 0) return -1;
  rt::Value stored = rt::Value::Null(rt::Type::String);
  const int rc = sqlca.SelectInto("SELECT status FROM b_outstock WHERE billid = ?", {billid}, {&stored});
  if (rc != 0) return rc;
  status = stored.IsNull() ? "" : rt::ui::Trim(stored.ToText());
  return 0;
}

}  // namespace

ScopedWrite::ScopedWrite(HeldMessages::Repeats repeats) : held_(repeats), outermost_(depth++ == 0) {}

ScopedWrite::~ScopedWrite() {
  --depth;
  if (outermost_) sqlca.Rollback();  // nothing open after a COMMIT: a no-op then
}

bool ScopedWrite::Active() { return depth > 0; }

WriteOutcome ScopedWrite::Guard(const rt::Value& billid, const std::vector<std::string>& allowed) {
  billid_ = billid.IsNull() ? "" : billid.ToText();
  stored_.clear();
  const int rc = LockAndReadStatus(rt::Value::FromString(billid_), stored_);
  if (rc == -1) return Fail();
  if (rc == 100) {
    Rollback();
    return outcome_ = WriteOutcome::Gone;
  }
  for (const std::string& status : allowed) {
    if (stored_ == status) return outcome_ = WriteOutcome::Held;
  }
  Rollback();
  return outcome_ = WriteOutcome::MovedOn;
}

bool ScopedWrite::Read(rt::ui::DataWindow& view, const std::vector<rt::Value>& args) {
  auto own = std::move(view.on.dberror);
  view.on.dberror = [](long, const std::string&) -> rt::ui::EventResult { return 1; };
  const long rows = view.Retrieve(args);
  view.on.dberror = std::move(own);
  if (rows >= 0) return true;
  Fail();
  return false;
}

WriteOutcome ScopedWrite::Fail() { return Fail(sqlca.SQLErrText); }

WriteOutcome ScopedWrite::Fail(const std::string& error) {
  error_ = error;  // a copy first: the ROLLBACK clears sqlca.SQLErrText
  sqlca.Rollback();
  return outcome_ = WriteOutcome::Failed;
}

bool ScopedWrite::Commit() {
  if (sqlca.Commit() == 0) return true;
  Fail();  // a failed COMMIT has rolled back already
  return false;
}

void ScopedWrite::Rollback() { sqlca.Rollback(); }

std::string ScopedWrite::Message(const WriteTexts& texts) const {
  switch (outcome_) {
    case WriteOutcome::Gone:
      return "单据" + billid_ + "已经不存在,无法" + texts.action + "!";
    case WriteOutcome::MovedOn:
      return "单据" + billid_ + texts.moved_on;
    case WriteOutcome::Failed:
      return texts.failed + error_;
    case WriteOutcome::Held:
      break;
  }
  return "";
}

}  // namespace host
