// platform/db/batch.cpp: a batch of statements run one by one, for a driver that has no better
// road (driver.hpp, Driver::ExecuteBatch).
#include "platform/db/driver.hpp"

namespace rt::db {

BatchEnd Driver::ExecuteBatch(const std::vector<BatchStep>& steps, std::vector<BatchOutcome>& out) {
  out.clear();
  out.reserve(steps.size());
  BatchEnd end;
  for (end.failed = 0; end.failed < steps.size(); ++end.failed) {
    const BatchStep& step = steps[end.failed];
    BatchOutcome outcome;
    if (!step.statement->Execute(*step.params, outcome.changed, end.error)) return end;
    if (step.must_touch && outcome.changed == 0) {
      end.no_row = true;
      return end;
    }
    if (step.read_identity) outcome.identity = LastInsertId();
    out.push_back(outcome);
  }
  return end;
}

}  // namespace rt::db
