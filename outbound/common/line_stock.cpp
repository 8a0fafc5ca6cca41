// outbound/common/line_stock.cpp: the fee-unit read per line, the quantity columns it picks,
// and the stock walks.
//
// One walk body serves every walk: per line it reads the quantities once for each step (the
// steps of one line may use the planned and the actual ones) and calls the host's operation.
#include "outbound/common/line_stock.hpp"

#include <functional>
#include <initializer_list>

#include "host/functions/globals.hpp"
#include "host/stock/stock.hpp"
#include "outbound/common/fee_unit.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/value/ops.hpp"

namespace outbound {

// The flag is cleared first, so a caller's leftover true can't survive a successful call. A null
// material is answered before the database is asked, and that counts as a valid answer, not as a
// failure.
bool ChargedByWeight(const rt::Value& materiel_code, bool* failed) {
  if (failed != nullptr) *failed = false;
  if (materiel_code.IsNull()) return false;
  rt::Value fee_unit = rt::Value::Null(rt::Type::String);
  int rc = sqlca.SelectInto("SELECT fee_unit FROM c_materiel WHERE materiel_code = ?",
                            {rt::Value::FromString(materiel_code.ToText())}, {&fee_unit});
  // A failed select and a volume material both answer false, so a caller that leaves out the flag
  // can't tell them apart.
  if (rc == -1) {
    if (failed != nullptr) *failed = true;
    return false;
  }
  // No row (100) leaves fee_unit null: charged by volume.
  return IsChargedByWeight(fee_unit);
}

namespace {

// Column names of one quantity set. The pointers refer to string literals, so a copy stays valid
// after ColumnsOf returns.
struct Columns {
  const char *amount, *weight, *volume;
};

Columns ColumnsOf(Quantities which) {
  if (which == Quantities::Planned) return {"amount_plan", "weight_plan", "volume_plan"};
  return {"amount_fact", "weight_fact", "volume_fact"};
}

}  // namespace

bool ReadLineQuantity(const rt::ui::DataWindow& lines, long row, Quantities which,
                      LineQuantity& out) {
  bool failed = false;
  // Kept in a local until the failure check has passed, so that a failed read leaves the caller's
  // struct as it was.
  bool by_weight = ChargedByWeight(lines.GetItem(row, "materiel_code"), &failed);
  if (failed) return false;
  const Columns columns = ColumnsOf(which);
  out.by_weight = by_weight;
  out.amount = lines.GetItem(row, columns.amount);
  // From here on "weight" may hold a volume; by_weight is the only thing that tells which.
  out.weight = lines.GetItem(row, by_weight ? columns.weight : columns.volume);
  return true;
}

// Only the measure that the fee unit picks is written; the other column keeps its value. With a
// factor of 0.5 and an amount of 10, a "001" material gets weight 5 and its volume is left alone.
bool FollowAmount(rt::ui::DataWindow& lines, long row, Quantities which) {
  const rt::Value material = lines.GetItem(row, "materiel_code");
  bool failed = false;
  bool by_weight = ChargedByWeight(material, &failed);
  if (failed) return false;
  const Columns columns = ColumnsOf(which);
  const rt::Value factor =
      f_unit_conversion(material, lines.GetItem(row, "unit_id"),
                        rt::Value::FromString(by_weight ? kFeeUnitWeight : kFeeUnitVolume));
  rt::Value quantity = rt::Multiply(factor, lines.GetItem(row, columns.amount));
  // Whatever type the null product carries, the column is given a null of type decimal.
  if (quantity.IsNull()) quantity = rt::Value::Null(rt::Type::Decimal);
  lines.SetItem(row, by_weight ? columns.weight : columns.volume, quantity);
  return true;
}

namespace {

enum class Step { Lock, Unlock, BookOut };

StockCall CallOf(Step step) {
  switch (step) {
    case Step::Lock:
      return StockCall::Lock;
    case Step::Unlock:
      return StockCall::Unlock;
    case Step::BookOut:
      return StockCall::Update;
  }
  return StockCall::None;
}

// Runs one step on one line: 1 done, -1 failed with the reason in `error` (`called` tells
// whether the host's operation was reached).
int RunStep(const rt::ui::DataWindow& lines, long row, Step step, NullQuantity nulls,
            std::string& error, bool& called) {
  called = false;
  // Unlock reads the same planned columns as Lock, so it gives back what was locked even when the
  // actual quantities differ.
  const Quantities which =
      step == Step::Lock || step == Step::Unlock ? Quantities::Planned : Quantities::Actual;
  LineQuantity quantity;
  if (!ReadLineQuantity(lines, row, which, quantity)) {
    error = sqlca.SQLErrText;
    return -1;
  }
  // Tested before `called` is set, so a refused null is reported with StockCall::None. In a
  // book-out, a null actual amount is met only at the second step, when this line's unlock has
  // already run and is pending.
  const bool refused =
      (nulls == NullQuantity::Refuse && (quantity.amount.IsNull() || quantity.weight.IsNull())) ||
      (nulls == NullQuantity::RefuseAmount && quantity.amount.IsNull());
  if (refused) {
    error = "第" + std::to_string(row) + "行数量为空";
    return -1;
  }
  const rt::Value space = lines.GetItem(row, "space_id");
  const rt::Value material = lines.GetItem(row, "materiel_code");
  const rt::Value unit = lines.GetItem(row, "unit_id");
  const rt::Value batch = lines.GetItem(row, "batch_no");
  const rt::Value unit_status = lines.GetItem(row, "unit_status");
  // Starts as a failure, so only an operation that answers exactly 1 counts as done.
  int rc = -1;
  called = true;
  switch (step) {
    case Step::Lock:
      rc = f_stock_lock(space, material, unit, quantity.amount, quantity.weight, batch, unit_status);
      break;
    case Step::Unlock:
      rc = f_stock_unlock(space, material, unit, quantity.amount, quantity.weight, batch,
                          unit_status);
      break;
    case Step::BookOut:
      // Negating a null gives null, so a null actual quantity stays null on its way.
      rc = f_stock_update(space, material, unit, rt::Negate(quantity.amount),
                          rt::Negate(quantity.weight), batch, unit_status, lines.GetItem(row, "spec"));
      break;
  }
  if (rc == 1) return 1;
  error = sqlca.SQLErrText;
  return -1;
}

StockWalk Walk(const rt::ui::DataWindow& lines, std::initializer_list<Step> steps,
               NullQuantity nulls) {
  StockWalk walk;
  for (long row = 1; row <= lines.RowCount(); ++row) {
    for (Step step : steps) {
      bool called = false;
      if (RunStep(lines, row, step, nulls, walk.error, called) == 1) continue;
      walk.failed_row = row;
      walk.failed_lines = &lines;
      walk.failed_call = called ? CallOf(step) : StockCall::None;
      return walk;
    }
  }
  walk.error.clear();
  return walk;
}

}  // namespace

namespace {

// A null is not negative; the null test also keeps AsDecimal from being called on a null.
bool Negative(const rt::Value& v) { return !v.IsNull() && v.AsDecimal().IsNegative(); }

}  // namespace

// The null tests come before the sign tests, so a line with both faults is reported for the null.
// A planned weight of 5 with no actual weight fails, while two null weights pass.
StockWalk CheckActualQuantities(const rt::ui::DataWindow& lines) {
  StockWalk check;
  for (long row = 1; row <= lines.RowCount(); ++row) {
    LineQuantity actual, planned;
    // The second read is skipped when the first fails, so SQLErrText still belongs to the read
    // that failed.
    if (!ReadLineQuantity(lines, row, Quantities::Actual, actual) ||
        !ReadLineQuantity(lines, row, Quantities::Planned, planned)) {
      check.error = sqlca.SQLErrText;
    } else if (actual.amount.IsNull()) {
      check.error = "实际数量为空";
    } else if (actual.weight.IsNull() && !planned.weight.IsNull()) {
      check.error = actual.by_weight ? "实际重量为空" : "实际体积为空";
    } else if (Negative(actual.amount) || Negative(planned.amount)) {
      // When both amounts are negative, the actual one is named.
      check.error = Negative(actual.amount) ? "实际数量为负数" : "计划数量为负数";
    } else if (Negative(actual.weight) || Negative(planned.weight)) {
      const char* measure = actual.by_weight ? "重量为负数" : "体积为负数";
      check.error = std::string(Negative(actual.weight) ? "实际" : "计划") + measure;
    } else {
      continue;
    }
    // Reached only from the failing branches, since a good line has already continued. failed_call
    // keeps its default None.
    check.failed_row = row;
    check.failed_lines = &lines;
    return check;
  }
  return check;
}

StockWalk LockLines(const rt::ui::DataWindow& lines, NullQuantity nulls) {
  return Walk(lines, {Step::Lock}, nulls);
}

StockWalk UnlockLines(const rt::ui::DataWindow& lines, NullQuantity nulls) {
  return Walk(lines, {Step::Unlock}, nulls);
}

// The order of the steps matters: the lock goes before the stock is booked. With 10 planned and 8
// actual, 10 are unlocked and then -8 is passed to f_stock_update.
StockWalk BookOutLines(const rt::ui::DataWindow& lines, NullQuantity nulls) {
  return Walk(lines, {Step::Unlock, Step::BookOut}, nulls);
}

StockWalk MoveLocks(const rt::ui::DataWindow& stored, const rt::ui::DataWindow& edited,
                    NullQuantity nulls) {
  return MoveLocks(stored, edited, nulls, nulls);
}

// Both passes run over whole views, so every stored line is released before the first edited line
// is locked. A line changed from 10 to 12 is unlocked by 10 and locked by 12, not by the
// difference of 2. failed_lines tells the caller which view the failed row number refers to.
StockWalk MoveLocks(const rt::ui::DataWindow& stored, const rt::ui::DataWindow& edited,
                    NullQuantity release_nulls, NullQuantity lock_nulls) {
  StockWalk released = UnlockLines(stored, release_nulls);
  if (!released.ok()) return released;
  return LockLines(edited, lock_nulls);
}

}  // namespace outbound
