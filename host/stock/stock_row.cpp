// host/stock/stock_row.cpp: the b_stock_sum row lookup and rewrite behind the stock operations.
//
// Every statement binds its values; the only texts chosen here are the fixed statements below.
#include "host/stock/stock_row.hpp"
#include "host/stock/stock.hpp"

#include "platform/db/transaction.hpp"

namespace host::stock {

namespace {

// Key values are bound as text whatever type the caller holds. A null stays null, because "unit_id
// IS ?" must find the rows without a unit and COALESCE must turn a missing batch into ''.
rt::Value AsText(const rt::Value& v) {
  return v.IsNull() ? rt::Value::Null(rt::Type::String) : rt::Value::FromString(v.ToText());
}

}  // namespace

// An empty list means the select worked and the key has no row, which callers refuse with their
// own text; nullopt means sqlca already holds the error.
std::optional<std::vector<StockRow>> FindStockRows(const StockKey& key) {
  CountStockOperation();
  // RTRIM ignores trailing blanks only: batch "B1" finds "B1  " but not " B1".
  std::string sql =
      "SELECT stock_id, stock_num, stock_weight, lock_num, lock_weight FROM b_stock_sum"
      " WHERE space_id = ? AND materiel_code = ? AND unit_id IS ?"
      " AND COALESCE(batchno, '') = COALESCE(?, '') COLLATE RTRIM";
  std::vector<rt::Value> params = {AsText(key.space_id), AsText(key.materiel_code),
                                   AsText(key.unit_id), AsText(key.batch_no)};
  // The comparison yields 1 or 0, and DESC puts the 1 first. For grade L, rows 3 (S) and 7 (L)
  // come back as 7, 3. f_stock_update relies on this, since it books the first row that can take
  // the change.
  if (key.spec) {
    // The grade's own rows first; the key's other rows follow.
    sql += " ORDER BY COALESCE(spec, '') = COALESCE(?, '') COLLATE RTRIM DESC, stock_id";
    params.push_back(AsText(*key.spec));
  } else {
    sql += " ORDER BY stock_id";
  }
  const rt::ColumnType dec4{rt::Type::Decimal, 0, 4};
  std::vector<std::vector<rt::Value>> rows;
  if (sqlca.Query(sql, params, {rt::ColumnType{rt::Type::Long}, dec4, dec4, dec4, dec4}, rows) < 0) {
    return std::nullopt;
  }
  std::vector<StockRow> found;
  for (const auto& r : rows) {
    // A null quantity is read as 0, and is stored as 0 if the row is later rewritten.
    auto dec = [](const rt::Value& v) { return v.IsNull() ? rt::Decimal() : v.AsDecimal(); };
    found.push_back(StockRow{r[0].AsLong(), dec(r[1]), dec(r[2]), dec(r[3]), dec(r[4])});
  }
  return found;
}

// Null is tested before the cast because a null after it is the sign of unreadable text. The sign
// is left to the callers: ChangeLock refuses negatives, f_stock_update books them out.
std::optional<rt::Decimal> Quantity(const rt::Value& v) {
  if (v.IsNull()) return rt::Decimal();
  if (v.type() == rt::Type::Decimal || v.type() == rt::Type::Long) return v.AsDecimal();
  rt::Value d = v.CastTo(rt::Type::Decimal);
  if (d.IsNull()) return std::nullopt;
  return d.AsDecimal();
}

// Stores absolute figures, not differences, so the row must have been read under the same write
// lock, or another program's change would be overwritten.
int WriteStockRow(const StockRow& row) {
  auto put = [](const rt::Decimal& d) { return rt::Value::FromDecimal(d.RoundToScale(4)); };
  int rc = sqlca.Execute(
      "UPDATE b_stock_sum SET stock_num = ?, stock_weight = ?, lock_num = ?, lock_weight = ?"
      " WHERE stock_id = ?",
      {put(row.stock_num), put(row.stock_weight), put(row.lock_num), put(row.lock_weight),
       rt::Value::FromLong(row.stock_id)});
  if (rc != 0) {
    // 100 means that the update met no row; it becomes a refusal so the caller has a reason to
    // show.
    if (rc == 100) return Refuse("库存记录已不存在");
    return -1;
  }
  return 1;
}

// Overwrites what the last statement left in sqlca and rolls nothing back.
int Refuse(const std::string& why) {
  sqlca.SQLCode = -1;
  sqlca.SQLNRows = 0;
  sqlca.SQLErrText = why;
  return -1;
}

int StockRowOfGradeExists(const rt::Value& space_id, const rt::Value& materiel_code,
                          const rt::Value& unit_id, const rt::Value& batch_no,
                          const rt::Value& spec) {
  const StockKey key{space_id, materiel_code, unit_id, batch_no, spec};
  rt::Value count = rt::Value::FromLong(0);
  if (sqlca.SelectInto(
          "SELECT count(*) FROM b_stock_sum WHERE space_id = ? AND materiel_code = ?"
          " AND unit_id IS ? AND COALESCE(batchno, '') = COALESCE(?, '') COLLATE RTRIM"
          " AND COALESCE(spec, '') = COALESCE(?, '') COLLATE RTRIM",
          {AsText(key.space_id), AsText(key.materiel_code), AsText(key.unit_id),
           AsText(key.batch_no), AsText(spec)},
          {&count}) != 0) {
    return -1;
  }
  if (!count.IsNull() && count.AsLong() > 0) return 1;
  // Refuse sets SQLCode to -1 here too, so callers must tell 0 from -1 by the return value.
  Refuse(Describe(key) + "规格" + spec.ToText() + "没有库存记录");
  return 0;
}

std::string Describe(const StockKey& key) {
  return "库位" + key.space_id.ToText() + "物料" + key.materiel_code.ToText() + "批号" +
         key.batch_no.ToText();
}

// Has to run before FindStockRows. A transaction begun here stays open even after a refusal, for
// the caller to end.
int EnsureWriteLock() {
  if (sqlca.InTransaction()) return 0;
  return sqlca.BeginImmediate() == 0 ? 0 : -1;
}

}  // namespace host::stock
