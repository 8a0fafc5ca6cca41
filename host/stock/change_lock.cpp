// host/stock/change_lock.cpp: ChangeLock, the one body of f_stock_lock and f_stock_unlock.
//
// A lock belongs to the stock key (space, material, unit, batch), not to one of its rows: the
// key's rows (one per size grade) are filled in row order, each up to its free part, and a
// release takes from them in the same order, each down to zero. So a change is refused only when
// the key as a whole cannot take it, and a release of what was locked on the key never fails for
// the way earlier locks and bookings spread it over the rows. Every row keeps 0 <= locked <= on
// hand. A negative quantity is refused: it is never a release in disguise. Inside sqlca, commits
// nothing (stock_row.hpp has the matching rules).
#include <algorithm>

#include "host/stock/stock_row.hpp"

using host::stock::Max0;
using host::stock::StockRow;

namespace {

// What a row can take into its lock (sign +1: on hand less locked) or give out of it (-1: the
// locked part); a row out of balance takes or gives nothing beyond its bound.
rt::Decimal Room(const rt::Decimal& lock, const rt::Decimal& on_hand, int sign) {
  return sign > 0 ? Max0((on_hand - lock).RoundToScale(4)) : Max0(lock.RoundToScale(4));
}

// Spreads `quantity` over the rows' locks (lock_of picks amount or weight); false when the rows
// together have less room than that.
template <typename LockOf, typename OnHandOf>
bool Spread(std::vector<StockRow>& rows, const rt::Decimal& quantity, int sign, LockOf lock_of,
            OnHandOf on_hand_of) {
  rt::Decimal room_total;
  for (StockRow& row : rows) room_total = room_total + Room(lock_of(row), on_hand_of(row), sign);
  if (quantity.RoundToScale(4) > room_total) return false;
  rt::Decimal left = quantity.RoundToScale(4);
  for (StockRow& row : rows) {
    if (!(left > rt::Decimal())) break;
    const rt::Decimal part = std::min(left, Room(lock_of(row), on_hand_of(row), sign));
    lock_of(row) = sign > 0 ? lock_of(row) + part : lock_of(row) - part;
    left = left - part;
  }
  return true;
}

}  // namespace

namespace host::stock {

// Shared by lock (sign +1) and unlock (sign -1): moves `amount`/`weight` into or out of the lock.
int ChangeLock(const StockKey& key, const rt::Value& amount, const rt::Value& weight, int sign,
               const char* too_much) {
  auto num = Quantity(amount);
  auto wt = Quantity(weight);
  if (!num || !wt) return Refuse("数量或重量不是数字");
  if (num->IsNegative() || wt->IsNegative()) return Refuse(Describe(key) + "数量或重量为负数");
  if (EnsureWriteLock() != 0) return -1;
  auto rows = FindStockRows(key);
  if (!rows) return -1;
  if (rows->empty()) return Refuse(Describe(key) + "没有库存记录");
  std::vector<StockRow> changed = *rows;
  const bool fits =
      Spread(changed, *num, sign, [](StockRow& r) -> rt::Decimal& { return r.lock_num; },
             [](StockRow& r) { return r.stock_num; }) &&
      Spread(changed, *wt, sign, [](StockRow& r) -> rt::Decimal& { return r.lock_weight; },
             [](StockRow& r) { return r.stock_weight; });
  if (!fits) return Refuse(Describe(key) + too_much);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (changed[i].lock_num == (*rows)[i].lock_num &&
        changed[i].lock_weight == (*rows)[i].lock_weight) {
      continue;
    }
    // A failed write leaves sqlca's error; the caller's ROLLBACK takes back any row written.
    if (WriteStockRow(changed[i]) != 1) return -1;
  }
  return 1;
}

}  // namespace host::stock
