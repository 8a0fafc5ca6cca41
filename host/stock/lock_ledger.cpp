// host/stock/lock_ledger.cpp: the lock ledger's three queries: one grouped comparison of the
// locks with the lines that hold them, one of each bill's share, one pass over the stock rows for
// their balance.
//
// Both read through indexes that the bill windows keep anyway: bills by status, lines by bill id;
// b_stock_sum is read once, grouped.
#include "host/stock/lock_ledger.hpp"

#include <atomic>

#include "platform/db/transaction.hpp"

namespace host::stock {

namespace {

// Atomic so that counts from several threads are not lost. Nothing sets it back, so a fixture has
// to compare a reading from before the test with one from after it.
std::atomic<long> operation_count{0};

// The key columns (space, material, unit, batch), then four decimal figures.
const char* kLinesAgainstLocks = R"(
WITH locks AS (
  SELECT space_id, materiel_code, unit_id, COALESCE(batchno, '') COLLATE RTRIM AS batch,
         COALESCE(SUM(lock_num), 0) AS locked_amount, COALESCE(SUM(lock_weight), 0) AS locked_weight,
         COALESCE(SUM(stock_num), 0) AS stock_amount, COALESCE(SUM(stock_weight), 0) AS stock_weight
  FROM b_stock_sum
  GROUP BY space_id, materiel_code, unit_id, COALESCE(batchno, '') COLLATE RTRIM),
lines AS (
  SELECT d.space_id AS space_id, d.materiel_code AS materiel_code, d.unit_id AS unit_id,
         COALESCE(d.batch_no, '') COLLATE RTRIM AS batch,
         COALESCE(SUM(d.amount_plan), 0) AS planned_amount,
         COALESCE(SUM(CASE WHEN m.fee_unit = '001' THEN d.weight_plan ELSE d.volume_plan END), 0)
           AS planned_weight
  FROM b_outstock b
  JOIN b_outstock_detail d ON d.outstock_id = b.billid
  LEFT JOIN c_materiel m ON m.materiel_code = d.materiel_code
  WHERE b.status IN ('2', '3', '4')
  GROUP BY d.space_id, d.materiel_code, d.unit_id, COALESCE(d.batch_no, '') COLLATE RTRIM)
SELECT l.space_id, l.materiel_code, l.unit_id, l.batch, 0, 0, 0, 0,
       l.planned_amount, l.planned_weight
FROM lines l
WHERE NOT EXISTS (SELECT 1 FROM locks k
                  WHERE k.space_id = l.space_id COLLATE RTRIM
                    AND k.materiel_code = l.materiel_code COLLATE RTRIM
                    AND k.unit_id IS l.unit_id AND k.batch = l.batch COLLATE RTRIM)
  AND (round(l.planned_amount, 4) <> 0 OR round(l.planned_weight, 4) <> 0)
UNION ALL
SELECT k.space_id, k.materiel_code, k.unit_id, k.batch, k.stock_amount, k.stock_weight,
       k.locked_amount, k.locked_weight,
       COALESCE(l.planned_amount, 0), COALESCE(l.planned_weight, 0)
FROM locks k
LEFT JOIN lines l ON l.space_id = k.space_id COLLATE RTRIM
                 AND l.materiel_code = k.materiel_code COLLATE RTRIM
                 AND l.unit_id IS k.unit_id AND l.batch = k.batch COLLATE RTRIM
WHERE round(k.locked_amount, 4) <> round(COALESCE(l.planned_amount, 0), 4)
   OR round(k.locked_weight, 4) <> round(COALESCE(l.planned_weight, 0), 4)
ORDER BY 1, 2, 3, 4)";

// Each bill's own share: its lines' quantities as the fee-unit rule takes them, never below zero
// (a negative planned weight would lock as a release of another bill's lock, with the totals
// still agreeing), and its planned lines on a key never more than the key has on hand. The key
// columns, the bill, the key's on hand, then the line's (or the bill's) four quantities.
const char* kBillShares = R"(
WITH stock AS (
  SELECT space_id, materiel_code, unit_id, COALESCE(batchno, '') COLLATE RTRIM AS batch,
         COALESCE(SUM(stock_num), 0) AS stock_amount, COALESCE(SUM(stock_weight), 0) AS stock_weight
  FROM b_stock_sum
  GROUP BY space_id, materiel_code, unit_id, COALESCE(batchno, '') COLLATE RTRIM),
shares AS (
  SELECT d.space_id AS space_id, d.materiel_code AS materiel_code, d.unit_id AS unit_id,
         COALESCE(d.batch_no, '') COLLATE RTRIM AS batch, b.billid AS billid,
         d.amount_plan AS amount_plan,
         CASE WHEN m.fee_unit = '001' THEN d.weight_plan ELSE d.volume_plan END AS weight_plan,
         d.amount_fact AS amount_fact,
         CASE WHEN m.fee_unit = '001' THEN d.weight_fact ELSE d.volume_fact END AS weight_fact
  FROM b_outstock b
  JOIN b_outstock_detail d ON d.outstock_id = b.billid
  LEFT JOIN c_materiel m ON m.materiel_code = d.materiel_code
  WHERE b.status IN ('2', '3', '4'))
SELECT 0, s.space_id, s.materiel_code, s.unit_id, s.batch, s.billid, 0, 0,
       s.amount_plan, s.weight_plan, s.amount_fact, s.weight_fact
FROM shares s
WHERE round(s.amount_plan, 4) < 0 OR round(s.weight_plan, 4) < 0
   OR round(s.amount_fact, 4) < 0 OR round(s.weight_fact, 4) < 0
UNION ALL
SELECT 1, s.space_id, s.materiel_code, s.unit_id, s.batch, s.billid,
       k.stock_amount, k.stock_weight, COALESCE(SUM(s.amount_plan), 0), COALESCE(SUM(s.weight_plan), 0), 0, 0
FROM shares s
JOIN stock k ON k.space_id = s.space_id COLLATE RTRIM
            AND k.materiel_code = s.materiel_code COLLATE RTRIM
            AND k.unit_id IS s.unit_id AND k.batch = s.batch COLLATE RTRIM
GROUP BY s.space_id, s.materiel_code, s.unit_id, s.batch, s.billid, k.stock_amount, k.stock_weight
HAVING round(COALESCE(SUM(s.amount_plan), 0), 4) > round(k.stock_amount, 4)
    OR round(COALESCE(SUM(s.weight_plan), 0), 4) > round(k.stock_weight, 4)
ORDER BY 1, 2, 3, 4, 5, 6)";

// Works row by row where the two queries above sum over a key, so it finds a lock that sits on the
// wrong row. With rows of 5 and 10 on hand and locks of 8 and 0, the key's 8 of 15 looks fine, yet
// the first row is selected because 8 > 5. A null quantity makes its comparisons null, so it
// selects nothing by itself. The batch comes back as stored, not folded to ''.
const char* kRowBalance = R"(
SELECT space_id, materiel_code, unit_id, batchno, stock_num, stock_weight, lock_num, lock_weight
FROM b_stock_sum
WHERE round(stock_num, 4) < 0 OR round(stock_weight, 4) < 0
   OR round(lock_num, 4) < 0 OR round(lock_weight, 4) < 0
   OR round(lock_num, 4) > round(stock_num, 4) OR round(lock_weight, 4) > round(stock_weight, 4)
ORDER BY stock_id)";

// The share query's single lines and the row balance query hand their quantities over without
// COALESCE, so a null can arrive here; it is shown as 0.
rt::Decimal Dec(const rt::Value& v) { return v.IsNull() ? rt::Decimal() : v.AsDecimal(); }

}  // namespace

// Runs the three queries one after another and appends what each finds to one list. If any of them
// fails, the drifts gathered so far are dropped, so a partial list is never taken for the whole
// answer. One fault can appear under several kinds: a single row with 5 on hand and 8 locked,
// whose lines plan 6, is listed once as differing from its lines and once as locked above stock.
std::optional<std::vector<LockDrift>> FindLockDrift() {
  const rt::ColumnType text{rt::Type::String};
  // The queries round to four places before they compare, and the figures are fetched at the same
  // scale, so the printed numbers are the ones that were judged.
  const rt::ColumnType dec4{rt::Type::Decimal, 0, 4};
  std::vector<LockDrift> drifts;

  std::vector<std::vector<rt::Value>> rows;
  // The types follow the SELECT's column order, and the loop below reads by position, so a column
  // added to the query has to be added in both places. Only a negative result is a failure; a
  // result without rows is the good case.
  if (sqlca.Query(kLinesAgainstLocks, {},
                  {text, text, text, text, dec4, dec4, dec4, dec4, dec4, dec4}, rows) < 0) {
    return std::nullopt;
  }
  for (const auto& r : rows) {
    LockDrift d;
    d.kind = LockDrift::Kind::LockedDiffersFromLines;
    d.space_id = r[0], d.materiel_code = r[1], d.unit_id = r[2], d.batch_no = r[3];
    // For lines that have no stock row the query fills these four figures with 0, so a planned 7
    // shows as locked 0 against 7.
    d.stock_amount = Dec(r[4]), d.stock_weight = Dec(r[5]);
    d.locked_amount = Dec(r[6]), d.locked_weight = Dec(r[7]);
    d.planned_amount = Dec(r[8]), d.planned_weight = Dec(r[9]);
    drifts.push_back(d);
  }

  // The vector is used again for rows of another width. A ten-column row left over from the first
  // query would be read past its end at r[10] below.
  rows.clear();
  // The first column is a number that tells which half of the UNION a row came from; the key, the
  // bill and six figures follow.
  if (sqlca.Query(kBillShares, {},
                  {rt::ColumnType{rt::Type::Long}, text, text, text, text, text, dec4, dec4, dec4,
                   dec4, dec4, dec4},
                  rows) < 0) {
    return std::nullopt;
  }
  for (const auto& r : rows) {
    LockDrift d;
    // 0 marks a single line with a negative quantity, 1 a bill's summed lines on one key. Sorting
    // by this column first puts the negative lines ahead of the bills above stock.
    d.kind = r[0].AsLong() == 0 ? LockDrift::Kind::NegativeLine : LockDrift::Kind::BillAboveStock;
    d.space_id = r[1], d.materiel_code = r[2], d.unit_id = r[3], d.batch_no = r[4];
    d.billid = r[5];
    // Each half of the UNION fills what it does not measure with 0: on hand for a negative line,
    // the actual figures for a bill above stock. Text() leaves those figures out for that kind, so
    // the zeros are not mistaken for stock or shipments.
    d.stock_amount = Dec(r[6]), d.stock_weight = Dec(r[7]);
    d.planned_amount = Dec(r[8]), d.planned_weight = Dec(r[9]);
    d.actual_amount = Dec(r[10]), d.actual_weight = Dec(r[11]);
    drifts.push_back(d);
  }

  rows.clear();
  if (sqlca.Query(kRowBalance, {}, {text, text, text, text, dec4, dec4, dec4, dec4}, rows) < 0) {
    return std::nullopt;
  }
  for (const auto& r : rows) {
    LockDrift d;
    d.space_id = r[0], d.materiel_code = r[1], d.unit_id = r[2], d.batch_no = r[3];
    d.stock_amount = Dec(r[4]), d.stock_weight = Dec(r[5]);
    d.locked_amount = Dec(r[6]), d.locked_weight = Dec(r[7]);
    // A row can break both rules, so the sign is tested first. With -2 on hand and 0 locked, the
    // lock is above on hand as well, but the row is reported as below zero.
    bool below = d.stock_amount.IsNegative() || d.stock_weight.IsNegative() ||
                 d.locked_amount.IsNegative() || d.locked_weight.IsNegative();
    d.kind = below ? LockDrift::Kind::BelowZero : LockDrift::Kind::LockedAboveStock;
    drifts.push_back(d);
  }
  return drifts;
}

// Builds the line from the kind, printing just the figures which that kind fills. Each pair reads
// amount / weight, as in "locked 5 / 12.5".
std::string LockDrift::Text() const {
  auto n = [](const rt::Decimal& d) {
    std::string text = d.ToString();
    // Trailing zeros are cut only behind a decimal point: "12.5000" becomes "12.5" and "3.0000"
    // becomes "3", while a plain "100" keeps its zeros. The search always stops at the point at
    // the latest, so the erase position is valid.
    if (text.find('.') != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
    return text;
  };
  std::string key = "space " + space_id.ToText() + ", material " + materiel_code.ToText() +
                    ", unit " + unit_id.ToText() + ", batch " + batch_no.ToText() + ": ";
  switch (kind) {
    case Kind::LockedDiffersFromLines:
      return key + "locked " + n(locked_amount) + " / " + n(locked_weight) +
             ", the lines of bills in 2, 3, 4 hold " + n(planned_amount) + " / " +
             n(planned_weight);
    case Kind::NegativeLine:
      return key + "a line of bill " + billid.ToText() + " below zero: planned " +
             n(planned_amount) + " / " + n(planned_weight) + ", actual " + n(actual_amount) +
             " / " + n(actual_weight);
    case Kind::BillAboveStock:
      return key + "bill " + billid.ToText() + " plans " + n(planned_amount) + " / " +
             n(planned_weight) + ", more than the key's on hand " + n(stock_amount) + " / " +
             n(stock_weight);
    case Kind::BelowZero:
      return key + "below zero: on hand " + n(stock_amount) + " / " + n(stock_weight) +
             ", locked " + n(locked_amount) + " / " + n(locked_weight);
    case Kind::LockedAboveStock:
      return key + "locked above on hand: on hand " + n(stock_amount) + " / " +
             n(stock_weight) + ", locked " + n(locked_amount) + " / " + n(locked_weight);
  }
  // Every kind above returns by itself; a kind added without its own case would end here with the
  // key alone.
  return key;
}

// Keeps the order of the list and ends each drift with a line break, the last one included.
std::string DescribeLockDrift(const std::vector<LockDrift>& drifts) {
  std::string text;
  for (const auto& d : drifts) text += d.Text() + "\n";
  return text;
}

long StockOperationCount() { return operation_count.load(); }

// FindStockRows calls this before its select, so a lock, release or booking counts once even when
// it is then refused for lack of stock. One refused over its quantities never gets that far and is
// not counted.
void CountStockOperation() { ++operation_count; }

}  // namespace host::stock
