// tests/outbound/workflow/checks.cpp: the digest of the tables and the stock checks.
#include "checks.hpp"

#include <vector>

#include "host/stock/lock_ledger.hpp"
#include "platform/db/transaction.hpp"
#include "platform/value/decimal.hpp"

namespace workflow {

namespace {

const rt::ColumnType kText{rt::Type::String};
const rt::ColumnType kDec4{rt::Type::Decimal, 0, 4};

// Every row of `table` over `columns` ("" : all of them), one text.
std::string TableText(const std::string& table, std::vector<std::string> columns) {
  // `columns` is taken by value because an empty list is filled in here from the table's own
  // schema, so a column added later joins the digest by itself.
  std::vector<std::vector<rt::Value>> rows;
  if (columns.empty()) {
    if (sqlca.Query("SELECT name FROM pragma_table_info(?)", {rt::Value::FromString(table)},
                    {kText}, rows) < 0) {
      return "read failed: " + sqlca.SQLErrText;
    }
    for (const auto& r : rows) columns.push_back(r[0].ToText());
  }
  std::string expr;
  // quote() writes a NULL as the word NULL, so one empty column does not turn the whole joined row
  // into NULL, and NULL stays distinct from ''. A row holding NULL and x reads NULL|'x'.
  for (const std::string& c : columns) expr += (expr.empty() ? "" : " || '|' || ") + ("quote(" + c + ")");
  rows.clear();
  // Names cannot be bound as parameters, so the table and columns are spliced into the statement.
  // Ordering by rowid keeps the text the same between two reads of unchanged rows.
  if (sqlca.Query("SELECT group_concat(x, char(10)) FROM (SELECT " + expr + " AS x FROM " + table +
                      " ORDER BY rowid)",
                  {}, {kText}, rows) < 0) {
    return "read failed: " + sqlca.SQLErrText;
  }
  // Over an empty table group_concat still returns one row, holding NULL; it becomes the table's
  // name with nothing under it.
  return table + ":\n" + (rows.empty() || rows[0][0].IsNull() ? "" : rows[0][0].ToText()) + "\n";
}

// Both sides of the stock comparison pass through here, so amounts equal to four places give equal
// text; a NULL counts as 0.
std::string Text(const rt::Value& v) {
  return v.IsNull() ? "0" : v.AsDecimal().RoundToScale(4).Normalized().ToString();
}

}  // namespace

std::string Digest(Untouched what) {
  switch (what) {
    case Untouched::Everything:
      return TableText("b_outstock", {}) + TableText("b_outstock_detail", {}) +
             TableText("b_outstock_container", {}) + TableText("b_stock_sum", {});
    case Untouched::StockAndLines:
      // A change to a line column outside this list does not alter the digest, nor does one to the
      // bills or containers.
      return TableText("b_outstock_detail",
                       {"outstock_id", "detail_id", "materiel_code", "space_id", "unit_id",
                        "amount_plan", "weight_plan", "volume_plan", "amount_fact", "weight_fact",
                        "volume_fact", "unit_status", "batch_no", "spec"}) +
             TableText("b_stock_sum", {});
    case Untouched::Nothing:
      // Equal texts before and after, so the comparison holds whatever the command stored.
      return "";
  }
  return "";
}

std::map<long, std::string> ReadOnHand() {
  std::map<long, std::string> on_hand;
  std::vector<std::vector<rt::Value>> rows;
  (void)sqlca.Query("SELECT stock_id, stock_num, stock_weight FROM b_stock_sum", {},
              {rt::ColumnType{rt::Type::Long}, kDec4, kDec4}, rows);
  // CheckStock splits this text at its first blank, so the format must change in both places
  // together.
  for (const auto& r : rows) on_hand[r[0].AsLong()] = Text(r[1]) + " " + Text(r[2]);
  return on_hand;
}

std::string CheckStock(const std::map<long, std::string>& seeded) {
  std::string problems;
  auto drifts = host::stock::FindLockDrift();
  if (!drifts) return "lock ledger read failed: " + sqlca.SQLErrText + "\n";
  if (!drifts->empty()) problems += "lock drift:\n" + host::stock::DescribeLockDrift(*drifts);

  // What completions booked out of each row: the actual quantities of the completed bills' lines
  // on it (weight or volume by the fee unit), matched on the columns the booking matches.
  std::vector<std::vector<rt::Value>> rows;
  // The status test sits inside the joined group, so a stock row without completed lines stays in
  // the result with sums of 0. IS matches NULL to NULL where = would drop the line. A line whose
  // material is not found counts by volume, through the ELSE.
  if (sqlca.Query(
          "SELECT s.stock_id, s.space_id || ' ' || s.materiel_code || ' ' || s.batchno, "
          "s.stock_num, s.stock_weight, COALESCE(SUM(d.amount_fact), 0), "
          "COALESCE(SUM(CASE WHEN m.fee_unit = '001' THEN d.weight_fact ELSE d.volume_fact END), 0) "
          "FROM b_stock_sum s "
          "LEFT JOIN (b_outstock_detail d JOIN b_outstock b ON b.billid = d.outstock_id "
          "           AND b.status = '9' "
          "           LEFT JOIN c_materiel m ON m.materiel_code = d.materiel_code) "
          "  ON d.space_id = s.space_id AND d.materiel_code = s.materiel_code "
          " AND d.unit_id IS s.unit_id AND d.batch_no IS s.batchno AND d.spec IS s.spec "
          "GROUP BY s.stock_id ORDER BY s.stock_id",
          {}, {rt::ColumnType{rt::Type::Long}, kText, kDec4, kDec4, kDec4, kDec4}, rows) < 0) {
    return problems + "stock read failed: " + sqlca.SQLErrText + "\n";
  }
  for (const auto& r : rows) {
    auto it = seeded.find(r[0].AsLong());
    // Without a seeded value there is nothing to subtract from, so the row is reported and the
    // comparison skipped.
    if (it == seeded.end()) {
      problems += "a stock row appeared: " + r[1].ToText() + "\n";
      continue;
    }
    const std::string& seed = it->second;
    const size_t blank = seed.find(' ');
    const rt::Decimal seed_amount = rt::Decimal::Parse(seed.substr(0, blank));
    const rt::Decimal seed_weight = rt::Decimal::Parse(seed.substr(blank + 1));
    auto dec = [](const rt::Value& v) { return v.IsNull() ? rt::Decimal() : v.AsDecimal(); };
    // Seeded "100 50.5" with completed lines of 30 and 15.25 gives "70 35.25", which must equal
    // the stored pair as text.
    const std::string expected = Text(rt::Value::FromDecimal(seed_amount - dec(r[4]))) + " " +
                                 Text(rt::Value::FromDecimal(seed_weight - dec(r[5])));
    const std::string actual = Text(r[2]) + " " + Text(r[3]);
    if (expected != actual) {
      problems += "on hand of " + r[1].ToText() + " is " + actual + ", seeded " + seed +
                  " less the completed bills' lines gives " + expected + "\n";
    }
  }
  return problems;
}

std::string LocksLeft() {
  std::vector<std::vector<rt::Value>> rows;
  // Rounding keeps a residue below four places, such as 0.00001, from counting as a lock. Bills
  // still under way hold locks rightfully, so VoidEveryBillAndCheck asks this only after the
  // voids.
  if (sqlca.Query("SELECT space_id || ' ' || materiel_code || ' ' || batchno || ' locks ' || "
                  "lock_num || ' ' || lock_weight FROM b_stock_sum WHERE round(lock_num, 4) <> 0 "
                  "OR round(lock_weight, 4) <> 0 ORDER BY stock_id",
                  {}, {kText}, rows) < 0) {
    return "lock read failed: " + sqlca.SQLErrText + "\n";
  }
  std::string text;
  for (const auto& r : rows) text += "stays locked with no bill under way: " + r[0].ToText() + "\n";
  return text;
}

}  // namespace workflow
