// host/stock/stock_row.hpp: finding and rewriting the b_stock_sum row a stock operation works on;
// shared by f_stock_lock.cpp, f_stock_unlock.cpp and f_stock_update.cpp, for the host only.
//
// A row holds on hand (stock_num, stock_weight) and locked (lock_num, lock_weight) quantities.
// Balance kept by every operation: 0 <= locked <= on hand, for the amount and for the weight
// (the volume, for goods charged by volume). An operation is refused when it would move a
// quantity across that bound; a change that moves away from it is always allowed, so a release
// never gets stuck on a row that was out of balance already.
//
// Matching: the stock key is space_id and materiel_code by '=' (a null matches nothing); unit_id
// by IS; batchno by IS after turning null into '' on both sides, so a line without a batch finds
// the stock row without one whether that row holds null or blanks. The size grade (spec) is no
// part of the key: the lock is given none, so the booking does not match on it either, and one
// key's rows of several grades are one stock. The booking only books its grade's row first.
// The packaging (unit status) is not kept per stock row and does not take part.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/value/value.hpp"

namespace host::stock {

struct StockRow {
  int64_t stock_id = 0;
  rt::Decimal stock_num, stock_weight, lock_num, lock_weight;
};

struct StockKey {
  rt::Value space_id, materiel_code, unit_id, batch_no;
  std::optional<rt::Value> spec;  // the grade f_stock_update books first; it filters nothing
};

// The key's rows, oldest first (those of key.spec's grade before the others, when given).
// nullopt when the select failed (sqlca holds why).
std::optional<std::vector<StockRow>> FindStockRows(const StockKey& key);

// A quantity argument as a decimal: null counts as 0 (nothing of that quantity moves); a text
// that is no number is nullopt.
std::optional<rt::Decimal> Quantity(const rt::Value& v);

// `d`, or 0 when it is below zero: what a row out of balance still has room for.
inline rt::Decimal Max0(const rt::Decimal& d) { return d.IsNegative() ? rt::Decimal() : d; }

// Writes the row's four quantities (rounded to 4 places). 1, or -1 with sqlca's error.
int WriteStockRow(const StockRow& row);

// Marks a refusal in sqlca (SQLCode -1, SQLNRows 0, SQLErrText `why`) and answers -1, so a
// caller that reports "...error:" + SQLErrText tells the clerk the reason.
int Refuse(const std::string& why);

// "库位 A-01 物料 M1": the row's identity for the refusal texts.
std::string Describe(const StockKey& key);

// Takes the write lock when no transaction is open yet, so the read and the write of an
// operation are not split by another program's write. 0 or -1.
int EnsureWriteLock();

// Counts one stock operation for StockOperationCount (lock_ledger.hpp).
void CountStockOperation();

// The body of f_stock_lock (sign +1) and f_stock_unlock (sign -1); change_lock.cpp.
int ChangeLock(const StockKey& key, const rt::Value& amount, const rt::Value& weight, int sign,
               const char* too_much);

}  // namespace host::stock
