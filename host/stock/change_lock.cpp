// host/stock/change_lock.cpp: ChangeLock, the one body of f_stock_lock and f_stock_unlock.
//
// Moves an amount and a weight into (sign +1) or out of (sign -1) the lock of the first matching
// stock row that can take the whole change without leaving 0 <= locked <= on hand; refuses with
// `too_much` when none can. Inside sqlca, commits nothing (stock_row.hpp has the matching rules).
#include "host/stock/stock_row.hpp"

using host::stock::StockRow;

namespace {

// Whether lock + delta keeps 0 <= lock <= on hand in the direction it moves.
bool Fits(const rt::Decimal& lock, const rt::Decimal& on_hand, const rt::Decimal& delta) {
  rt::Decimal after = (lock + delta).RoundToScale(4);
  if (delta.IsNegative()) return !after.IsNegative();
  return after <= on_hand;
}

}  // namespace

namespace host::stock {

// Shared by lock (sign +1) and unlock (sign -1): moves `amount`/`weight` into or out of the lock.
int ChangeLock(const StockKey& key, const rt::Value& amount, const rt::Value& weight, int sign,
               const char* too_much) {
  auto num = Quantity(amount);
  auto wt = Quantity(weight);
  if (!num || !wt) return Refuse("数量或重量不是数字");
  rt::Decimal d_num = sign > 0 ? *num : -*num;
  rt::Decimal d_wt = sign > 0 ? *wt : -*wt;
  if (EnsureWriteLock() != 0) return -1;
  auto rows = FindStockRows(key);
  if (!rows) return -1;
  if (rows->empty()) return Refuse(Describe(key) + "没有库存记录");
  for (StockRow row : *rows) {
    if (Fits(row.lock_num, row.stock_num, d_num) && Fits(row.lock_weight, row.stock_weight, d_wt)) {
      row.lock_num = row.lock_num + d_num;
      row.lock_weight = row.lock_weight + d_wt;
      return WriteStockRow(row);
    }
  }
  return Refuse(Describe(key) + too_much);
}

}  // namespace host::stock

