// tests/outbound/confirm/query_plan_test.cpp: the reads that grow with the data search an index
// rather than scan a table, so a database of 100,000 bills and a bill of 1,000 lines stay quick:
// the list by status, the head by its key, the lines and the snapshot by outstock_id, the fee
// unit by the material.
#include <gtest/gtest.h>

#include "confirm_fixture.hpp"

namespace {

using QueryPlan = ConfirmTest;

// SQLite's plan of `sql`, one detail text per step, joined by " | ".
std::string PlanOf(const std::string& sql) {
  std::vector<std::vector<rt::Value>> rows;
  const rt::ColumnType num{rt::Type::Long}, text{rt::Type::String};
  // One bound argument where the read takes one (the bill id or the material).
  std::vector<rt::Value> args;
  if (sql.find_first_of("?:") != std::string::npos) args.push_back(rt::Value::FromString("X"));
  EXPECT_EQ(sqlca.Query("EXPLAIN QUERY PLAN " + sql, args,
                        {num, num, num, text}, rows),
            0)
      << sqlca.SQLErrText;
  std::string plan;
  for (const auto& row : rows) plan += row[3].ToText() + " | ";
  return plan;
}

TEST_F(QueryPlan, GrowingReadsUseAnIndex) {
  WMS_SQLITE_ONLY("reads SQLite's query plan");
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* name;
    std::string sql;
    const char* index;  // what the plan must search with
  } reads[] = {
      {"list", w->dw_list1->view().def().select, "b_outstock_status"},
      {"head", w->dw_head->view().def().select, "sqlite_autoindex_b_outstock_1"},
      {"lines", w->dw_detail->view().def().select, "b_outstock_detail_outstock_id"},
      {"snapshot", w->dw_outstock_detail->view().def().select, "b_outstock_detail_outstock_id"},
      {"fee unit", "SELECT fee_unit FROM c_materiel WHERE materiel_code = ?",
       "sqlite_autoindex_c_materiel_1"},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.name);
    const std::string plan = PlanOf(read.sql);
    EXPECT_NE(plan.find(read.index), std::string::npos) << plan;
  }
}

}  // namespace
