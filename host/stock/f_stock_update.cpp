// host/stock/f_stock_update.cpp: f_stock_update, booking stock out of (or back into) a space.
//
// Reads and writes b_stock_sum inside sqlca and commits nothing. The row matching space,
// material, unit, batch and spec gets stock_num += amount and stock_weight += weight (signed:
// completion books out with negative deltas, a reversal books back with positive ones). 1 on
// success. -1, nothing changed and the reason in sqlca.SQLErrText, when no row matches, a
// quantity is no number, or booking out would leave less on hand than is locked (and so less
// than zero): stock locked for other bills is not shipped by this one.
#include "host/stock/stock.hpp"
#include "host/stock/stock_row.hpp"

using host::stock::StockRow;

namespace {

bool Fits(const rt::Decimal& on_hand, const rt::Decimal& lock, const rt::Decimal& delta) {
  if (!delta.IsNegative()) return true;
  rt::Decimal after = (on_hand + delta).RoundToScale(4);
  return !after.IsNegative() && after >= lock;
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
  if (EnsureWriteLock() != 0) return -1;
  auto rows = FindStockRows(key);
  if (!rows) return -1;
  if (rows->empty()) return Refuse(Describe(key) + "规格" + spec.ToText() + "没有库存记录");
  for (StockRow row : *rows) {
    if (Fits(row.stock_num, row.lock_num, *num) && Fits(row.stock_weight, row.lock_weight, *wt)) {
      row.stock_num = row.stock_num + *num;
      row.stock_weight = row.stock_weight + *wt;
      return WriteStockRow(row);
    }
  }
  return Refuse(Describe(key) + "库存不足,无法出库");
}
