// host/stock/f_stock_unlock.cpp: f_stock_unlock, releasing a lock taken by f_stock_lock.
//
// Reads and writes b_stock_sum inside sqlca and commits nothing. The matching row gets
// lock_num -= amount and lock_weight -= weight. 1 on success. -1, nothing changed and the reason
// in sqlca.SQLErrText, when no row matches, a quantity is no number or negative, or more would
// be released than the key has locked. Several rows of the key release oldest first.
#include "host/stock/stock.hpp"
#include "host/stock/stock_row.hpp"

int f_stock_unlock(const rt::Value& space_id, const rt::Value& materiel_code,
                   const rt::Value& unit_id, const rt::Value& amount, const rt::Value& weight,
                   const rt::Value& batch_no, const rt::Value& unit_status) {
  return host::stock::ChangeLock({space_id, materiel_code, unit_id, batch_no, std::nullopt},
                                 amount, weight, -1, "锁定数量不足,无法解锁");
}
