// platform/db/transaction_batch.cpp: a batch of writes on the transaction (ExecuteBatch).
//
// The statements are gathered, each through the test switch and the transaction's checks as
// Execute does, and handed to the driver in parts: a part ends before the statement the test
// switch is armed at, so that switch acts after the statements before it ran, exactly as it does
// for statements run one by one. Without an armed switch the whole batch is one part, which the
// server driver sends in one exchange.
#include <string>

#include "platform/db/transaction.hpp"

namespace rt {

namespace {
const char kNotAWrite[] = "a batch holds only INSERT, UPDATE and DELETE statements";
}

int Transaction::RunBatchPart(std::vector<db::BatchStep>& steps, std::vector<std::shared_ptr<db::Statement>>& kept,
                              std::size_t first, std::vector<db::BatchOutcome>& out, std::size_t& failed) {
  if (steps.empty()) return 0;
  std::vector<db::BatchOutcome> part;
  const db::BatchEnd end = driver_->ExecuteBatch(steps, part);
  out.insert(out.end(), part.begin(), part.end());
  const std::size_t ran = steps.size();
  steps.clear();
  kept.clear();
  if (end.failed >= ran) return 0;
  failed = first + end.failed;
  return end.no_row ? NotFound() : Fail(end.error);
}

// Outcomes as stated in transaction.hpp.
int Transaction::ExecuteBatch(const std::vector<BatchStatement>& batch, std::vector<db::BatchOutcome>& out,
                              std::size_t& failed) {
  out.clear();
  out.reserve(batch.size());
  failed = batch.size();
  std::vector<db::BatchStep> steps;
  std::vector<std::shared_ptr<db::Statement>> kept;  // the part's statements, whatever the cache drops meanwhile
  std::size_t first = 0;  // the index of the part's first statement
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const BatchStatement& b = batch[i];
    if (FaultIsNext()) {
      if (const int rc = RunBatchPart(steps, kept, first, out, failed); rc != 0) return rc;
      first = i;
    }
    // A statement that cannot go into the batch fails after the ones before it ran.
    auto refuse = [&](const std::string& text) {
      if (const int rc = RunBatchPart(steps, kept, first, out, failed); rc != 0) return rc;
      failed = i;
      return Fail(text);
    };
    if (Checkpoint() != 0) return refuse(SQLErrText);
    db::Statement* stmt = Prepared(*b.sql);
    if (!stmt) return refuse(SQLErrText);
    if (stmt->kind() != db::StatementKind::Change) return refuse(kNotAWrite);
    if (BeforeRun(*stmt) != 0) return refuse(SQLErrText);
    kept.push_back(last_);
    steps.push_back(db::BatchStep{stmt, b.params, b.must_touch, b.read_identity});
  }
  if (const int rc = RunBatchPart(steps, kept, first, out, failed); rc != 0) return rc;
  long rows = 0;
  for (const db::BatchOutcome& o : out) rows += o.changed;
  return Succeed(rows);
}

}  // namespace rt
