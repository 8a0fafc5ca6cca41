// host/stock/f_stock_update.cpp: f_stock_update, booking stock out of (or back into) a space.
//
// Reads and writes b_stock_sum inside sqlca and commits nothing. The stock key is the lock's
// (space, material, unit, batch): the line's size grade (the `spec` column) picks the row booked first, and
// another row of the key only when that grade has none that can take the booking. The chosen row
// gets stock_num += amount and stock_weight += weight (signed: completion books out with negative
// deltas, a reversal books back with positive ones). Booking out never leaves a row below zero
// nor the key with less on hand than it has locked: stock locked for other bills is not shipped
// by this one. Locks belong to the key, so a lock the booked row can no longer hold moves to the
// key's other rows. 1 on success. -1, nothing changed and the reason in sqlca.SQLErrText, when the
// key has no row, a quantity is no number, amount and weight move opposite ways (a negative
// actual weight would book stock in while its pieces go out), or the stock does not suffice.
#include "host/stock/stock.hpp"
#include "host/stock/stock_row.hpp"

using host::stock::Max0;
using host::stock::StockRow;

namespace {

// Moves what `row` locks beyond its on hand to the other rows' free parts, in row order.
// The key's totals were checked to hold it.
template <typename LockOf, typename OnHandOf>
void ShiftExcessLock(std::vector<StockRow>& rows, std::size_t booked, LockOf lock_of,
                     OnHandOf on_hand_of) {
  rt::Decimal excess = Max0((lock_of(rows[booked]) - on_hand_of(rows[booked])).RoundToScale(4));
  lock_of(rows[booked]) = lock_of(rows[booked]) - excess;
  for (std::size_t i = 0; i < rows.size() && excess > rt::Decimal(); ++i) {
    if (i == booked) continue;
    const rt::Decimal room = Max0((on_hand_of(rows[i]) - lock_of(rows[i])).RoundToScale(4));
    const rt::Decimal part = excess < room ? excess : room;
    lock_of(rows[i]) = lock_of(rows[i]) + part;
    excess = excess - part;
  }
}

}  // namespace

int f_stock_update(const rt::Value& space_id, const rt::Value& materiel_code,
                   const rt::Value& unit_id, const rt::Value& amount, const rt::Value& weight,
                   const rt::Value& batch_no, const rt::Value& unit_status, const rt::Value& spec) {
  using namespace host::stock;
  StockKey key{space_id, materiel_code, unit_id, batch_no, spec};
  auto num = Quantity(amount);
  auto wt = Quantity(weight);
  if (!num || !wt) return Refuse("数量或重量不是数字");
  const rt::Decimal zero;
  if ((num->IsNegative() && *wt > zero) || (wt->IsNegative() && *num > zero)) {
    return Refuse(Describe(key) + "数量或重量为负数");
  }
  if (EnsureWriteLock() != 0) return -1;
  auto found = FindStockRows(key);
  if (!found) return -1;
  if (found->empty()) return Refuse(Describe(key) + "没有库存记录");
  std::vector<StockRow> rows = *found;

  const bool out = num->IsNegative() || wt->IsNegative();
  std::size_t booked = 0;
  if (out) {
    rt::Decimal on_hand_num, on_hand_wt, locked_num, locked_wt;
    for (const StockRow& r : rows) {
      on_hand_num = on_hand_num + r.stock_num;
      on_hand_wt = on_hand_wt + r.stock_weight;
      locked_num = locked_num + Max0(r.lock_num);
      locked_wt = locked_wt + Max0(r.lock_weight);
    }
    if ((on_hand_num + *num).RoundToScale(4) < locked_num.RoundToScale(4) ||
        (on_hand_wt + *wt).RoundToScale(4) < locked_wt.RoundToScale(4)) {
      return Refuse(Describe(key) + "库存不足,无法出库");
    }
    booked = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!(rows[i].stock_num + *num).RoundToScale(4).IsNegative() &&
          !(rows[i].stock_weight + *wt).RoundToScale(4).IsNegative()) {
        booked = i;
        break;
      }
    }
    if (booked == rows.size()) return Refuse(Describe(key) + "库存不足,无法出库");
  }
  rows[booked].stock_num = rows[booked].stock_num + *num;
  rows[booked].stock_weight = rows[booked].stock_weight + *wt;
  if (out) {
    ShiftExcessLock(rows, booked, [](StockRow& r) -> rt::Decimal& { return r.lock_num; },
                    [](StockRow& r) { return r.stock_num; });
    ShiftExcessLock(rows, booked, [](StockRow& r) -> rt::Decimal& { return r.lock_weight; },
                    [](StockRow& r) { return r.stock_weight; });
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StockRow& was = (*found)[i];
    const StockRow& now = rows[i];
    if (now.stock_num == was.stock_num && now.stock_weight == was.stock_weight &&
        now.lock_num == was.lock_num && now.lock_weight == was.lock_weight) {
      continue;
    }
    // A failed write leaves sqlca's error; the caller's ROLLBACK takes back any row written.
    if (WriteStockRow(now) != 1) return -1;
  }
  return 1;
}
