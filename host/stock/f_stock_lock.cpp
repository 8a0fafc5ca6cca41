// host/stock/f_stock_lock.cpp: f_stock_lock, locking stock of a space for an outbound bill line.
//
// Reads and writes b_stock_sum inside sqlca (taking the write lock first when nothing is open
// yet) and commits nothing. The matching row (stock_row.hpp) gets lock_num += amount and
// lock_weight += weight. 1 on success. -1, nothing changed and the reason in sqlca.SQLErrText,
// when no row matches, a quantity is no number or negative, or the lock would exceed what is
// free (on hand minus locked). When the key has several rows (stock of one batch in several size
// grades) the lock fills them oldest first (change_lock.cpp).
#include "host/stock/stock.hpp"
#include "host/stock/stock_row.hpp"

int f_stock_lock(const rt::Value& space_id, const rt::Value& materiel_code,
                 const rt::Value& unit_id, const rt::Value& amount, const rt::Value& weight,
                 const rt::Value& batch_no, const rt::Value& unit_status) {
  return host::stock::ChangeLock({space_id, materiel_code, unit_id, batch_no, std::nullopt},
                                 amount, weight, +1, "可用库存不足,无法锁定");
}
