// host/stock/lock_ledger.hpp: the lock ledger, the rule that every lock in b_stock_sum is held by
// the lines of the bills that took it, and the query that finds where it does not hold.
//
// For every stock key (space, material, unit, batch; the stock operations match a lock on these,
// not on the size grade 规格, so rows of one key under several grades are summed together):
//   locked amount = sum of the planned amounts of the lines on that key of bills in status "2",
//   "3" or "4", and locked weight = sum of their planned weight (fee unit "001") or planned
//   volume (any other fee unit, or no c_materiel row); an empty quantity counts as 0.
// For every line of those bills (each bill's share, which the totals alone do not show: a
// negative line offsets another bill's lock): its planned and actual amount and weight-or-volume
// are not below zero, and the planned lines of one bill on a key hold no more than the key has
// on hand.
// For every stock row: no quantity below zero, and neither locked quantity above its on hand.
// Figures are compared at the stored scale of four places.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/value/decimal.hpp"
#include "platform/value/value.hpp"

namespace host::stock {

struct LockDrift {
  enum class Kind { LockedDiffersFromLines, NegativeLine, BillAboveStock, BelowZero,
                    LockedAboveStock };
  Kind kind = Kind::LockedDiffersFromLines;
  rt::Value space_id, materiel_code, unit_id, batch_no;
  // On hand and locked as stored (summed over the key's rows for LockedDiffersFromLines).
  rt::Decimal stock_amount, stock_weight, locked_amount, locked_weight;
  // What the lines of the bills in "2", "3", "4" hold on the key (LockedDiffersFromLines), the
  // line (NegativeLine) or the bill's lines on the key (BillAboveStock).
  rt::Decimal planned_amount, planned_weight;
  rt::Decimal actual_amount, actual_weight;  // the line's (NegativeLine only)
  rt::Value billid;                          // NegativeLine and BillAboveStock

  // One line for a test's failure message: the key, the rule broken and the figures.
  std::string Text() const;
};

// Every row that breaks the ledger, lines without stock first by key; empty when it holds.
// nullopt when a select failed (sqlca.SQLErrText says why). Reads inside sqlca, ends nothing.
std::optional<std::vector<LockDrift>> FindLockDrift();

// The drifts as lines of text, for a failure message; "" when there are none.
std::string DescribeLockDrift(const std::vector<LockDrift>& drifts);

// How many stock operations (lock, unlock, update) have run in this process, so a test fixture
// knows whether a test touched stock.
long StockOperationCount();

}  // namespace host::stock
