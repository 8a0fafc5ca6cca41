// tests/platform/dataview/view_fixture.hpp: a tiny outbound schema in an in-memory database and the
// small view definitions the data-view tests run on.
//
// Each test gets a fresh database; definitions are parsed from the texts below, never from files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dataview/data_view.hpp"
#include "platform/dataview/definition.hpp"
#include "platform/db/transaction.hpp"
#include "platform/value/clock.hpp"

namespace rt::testing {

// Gives data-view tests a seeded database and views over it: the SQL text makes the tables, the
// TOML texts describe the views, and ViewTest joins them through one Transaction. MakeView turns
// each text into a registered definition, and views find one another by name in that registry.
// Tests rely on the exact seed: three bills, no detail lines, and stock row M9 without a material,
// so the drop-down's inner join returns three rows, not four. COLLATE RTRIM makes SQLite ignore
// trailing blanks when comparing, so '' equals '  ' as a bill number.
inline const char* kSchema = R"sql(
CREATE TABLE b_outstock (
  billid       CHAR(20) COLLATE RTRIM PRIMARY KEY,
  order_id     CHAR(20) COLLATE RTRIM,
  customer     CHAR(10) COLLATE RTRIM,
  status       CHAR(1)  COLLATE RTRIM,
  memo         VARCHAR(100) COLLATE RTRIM,
  order_time   DATETIME,
  valid_period INTEGER
);
CREATE TABLE b_outstock_detail (
  detail_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  outstock_id   CHAR(20) COLLATE RTRIM,
  materiel_code CHAR(20) COLLATE RTRIM,
  amount_plan   REAL,
  memo          VARCHAR(100) COLLATE RTRIM
);
CREATE TABLE c_materiel (
  materiel_code    CHAR(20) COLLATE RTRIM PRIMARY KEY,
  materiel_name_cn VARCHAR(60) COLLATE RTRIM,
  customer         CHAR(10) COLLATE RTRIM
);
CREATE TABLE b_stock_sum (
  materiel_code CHAR(20) COLLATE RTRIM,
  spec          CHAR(20) COLLATE RTRIM
);
INSERT INTO b_outstock VALUES ('CK0001', 'DD01', 'C1', '1', NULL, '2024-05-01 08:00:00', 10);
INSERT INTO b_outstock VALUES ('CK0002', 'DD02', 'C2', '1', 'urgent', '2024-05-05 08:00:00', 10);
INSERT INTO b_outstock VALUES ('CK0003', 'DD03', 'C9', '0', NULL, NULL, NULL);
INSERT INTO c_materiel VALUES ('M1', '钢管', 'C1');
INSERT INTO c_materiel VALUES ('M2', '螺丝', 'C1');
INSERT INTO c_materiel VALUES ('M3', 'O''Brien 板', 'C2');
INSERT INTO b_stock_sum VALUES ('M1', 'S-1');
INSERT INTO b_stock_sum VALUES ('M2', 'S-2');
INSERT INTO b_stock_sum VALUES ('M3', 'S-3');
INSERT INTO b_stock_sum VALUES ('M9', 'S-9');
)sql";

// The bill list: key and retrieved values in the WHERE, a code table, the list colour's columns.
inline const char* kBillList = R"toml(
name = "t_bill_list"
style = "grid"
sort = "billid A"
select = """
SELECT billid, order_id, customer, status, memo, order_time, valid_period FROM b_outstock
"""
[update]
table = "b_outstock"
keys = ["billid"]
updatable = ["billid", "order_id", "customer", "status", "memo", "order_time", "valid_period"]
where = "key_and_updatable"

[[columns]]
name = "billid"
dbname = "b_outstock.billid"
type = "char(20)"
background = 134217752
[[columns]]
name = "order_id"
type = "char(20)"
[[columns]]
name = "customer"
type = "char(10)"
[[columns]]
name = "status"
type = "char(1)"
initial = "1"
codes = [["出库通知", "1"], ["作废", "0"]]
[[columns]]
name = "memo"
type = "char(100)"
limit = 10
tab = 10
[[columns]]
name = "order_time"
type = "datetime"
format = "[shortdate] [time]"
mask = "yyyy-mm-dd hh:mm"
[[columns]]
name = "valid_period"
type = "long"
)toml";

// The lines of one bill: an identity key, a drop-down child, totals, a number mask.
inline const char* kDetail = R"toml(
name = "t_detail"
select = """
SELECT detail_id, outstock_id, materiel_code, amount_plan, memo
  FROM b_outstock_detail WHERE outstock_id = :billid ORDER BY detail_id
"""
[[arguments]]
name = "billid"
type = "string"

[update]
table = "b_outstock_detail"
keys = ["detail_id"]
updatable = ["detail_id", "outstock_id", "materiel_code", "amount_plan", "memo"]
identity = "detail_id"
where = "key"

[[columns]]
name = "detail_id"
type = "long"
[[columns]]
name = "outstock_id"
type = "char(20)"
[[columns]]
name = "materiel_code"
type = "char(20)"
dddw = { view = "t_dddw_materiel", display = "materiel_name_cn", data = "materiel_code" }
tab = 10
[[columns]]
name = "amount_plan"
type = "decimal(4)"
edit = "mask"
mask = "###,###.0000"
format = "###,###.0000"
tab = 20
[[columns]]
name = "memo"
type = "char(100)"
tab = 30

[[computes]]
name = "compute_1"
expression = "sum(amount_plan for all)"
format = "###,###,###.0000"
)toml";

// The material drop-down: two tables, so its columns are filtered by qualified names.
inline const char* kDddwMateriel = R"toml(
name = "t_dddw_materiel"
select = """
SELECT c_materiel.materiel_code, c_materiel.materiel_name_cn, c_materiel.customer, b_stock_sum.materiel_code
  FROM c_materiel JOIN b_stock_sum ON b_stock_sum.materiel_code = c_materiel.materiel_code
 ORDER BY c_materiel.materiel_code
"""
[[columns]]
name = "materiel_code"
dbname = "c_materiel.materiel_code"
type = "char(20)"
[[columns]]
name = "materiel_name_cn"
dbname = "c_materiel.materiel_name_cn"
type = "char(60)"
[[columns]]
name = "customer"
dbname = "c_materiel.customer"
type = "char(10)"
[[columns]]
name = "b_stock_sum_materiel_code"
dbname = "b_stock_sum.materiel_code"
type = "char(20)"
)toml";

// Parses one definition text and returns a view on it; the caller owns the view and must still
// give it a transaction before retrieving.
inline std::unique_ptr<DataView> MakeView(const char* text, const char* file) {
  auto def = DefinitionRegistry::ParseText(text, file);
  // The registry outlives the test, and SetUp adds the same names again for the next one, so Add
  // has to accept a name it already holds.
  DefinitionRegistry::Instance().Add(def);
  return std::make_unique<DataView>(def);
}

class ViewTest : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves list and detail null; googletest then skips the test body, so
  // tests may use both without checking them.
  void SetUp() override {
    ASSERT_EQ(db.Connect(":memory:"), 0) << db.SQLErrText;
    ASSERT_EQ(db.ExecuteScript(kSchema), 0) << db.SQLErrText;
    // Only the registration matters here, so the returned view is dropped at once. The detail's
    // materiel_code column names t_dddw_materiel as its drop-down, and tests also fetch it from
    // the registry.
    MakeView(kDddwMateriel, "t_dddw_materiel.toml");
    list = MakeView(kBillList, "t_bill_list.toml");
    detail = MakeView(kDetail, "t_detail.toml");
    // Both views share db, so a test sees a view's failure in db.SQLCode and db.SQLErrText, and
    // one Commit or Rollback covers the writes of both.
    list->SetTransObject(db);
    detail->SetTransObject(db);
  }
  // The clock is shared by the whole process, so a time set in one test must not reach the next.
  void TearDown() override { Clock::UseSystem(); }

  // Runs a statement on a second connection's behalf: another clerk changing the row meanwhile.
  void Exec(const std::string& sql, const std::vector<Value>& params = {}) {
    // This runs in the views' own transaction, so tests commit after it; otherwise a later
    // Rollback would undo this change along with the view's writes. A failed ASSERT leaves only
    // this helper, and the test continues.
    ASSERT_GE(db.Execute(sql, params), 0) << db.SQLErrText;
  }
  // Returns the single number a query selects, or -1 if the value is still null afterwards, which
  // no real count(*) can equal.
  long Count(const std::string& sql, const std::vector<Value>& params = {}) {
    Value n = Value::Null(Type::Long);
    (void)db.SelectInto(sql, params, {&n});
    return n.IsNull() ? -1 : static_cast<long>(n.AsLong());
  }

  // Declared before the views so that it is destroyed after them.
  Transaction db;
  std::unique_ptr<DataView> list, detail;
};

// Stops at the first zero byte, as any C string does: S("AB\0") would give just AB. Texts with
// embedded zeros need Value::FromString with a std::string of explicit length.
inline Value S(const char* s) { return Value::FromString(s); }
// Takes text rather than a double so that the decimal is exactly the one written.
inline Value D(const char* s) { return Value::FromDecimal(Decimal::Parse(s)); }
inline Value L(int64_t v) { return Value::FromLong(v); }

}  // namespace rt::testing
