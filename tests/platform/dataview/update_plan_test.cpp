// tests/platform/dataview/update_plan_test.cpp: the statements Update writes, checked as text and
// parameters without a database: order, where-clause modes, IS NULL, identity, changed columns only.
#include "platform/dataview/row_set.hpp"
#include "platform/dataview/update_plan.hpp"
#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

const char* kPlanView = R"toml(
name = "t_plan"
select = "SELECT b.id, b.code, b.qty, o.name FROM t b JOIN o ON o.id = b.id"
[update]
table = "t"
keys = ["id"]
updatable = ["id", "code", "qty"]
where = "%WHERE%"
[[columns]]
name = "id"
dbname = "b.id"
type = "char(10)"
[[columns]]
name = "code"
dbname = "b.code"
type = "char(10)"
[[columns]]
name = "qty"
dbname = "b.qty"
type = "decimal(2)"
[[columns]]
name = "o_name"
dbname = "o.name"
type = "char(10)"
)toml";

std::shared_ptr<const ViewDef> PlanDef(const std::string& where) {
  std::string text = kPlanView;
  text.replace(text.find("%WHERE%"), 7, where);
  return DefinitionRegistry::ParseText(text, "t_plan.toml");
}

std::string Params(const PlannedStatement& st) {
  std::string out;
  for (const auto& v : st.params) out += (out.empty() ? "" : "|") + (v.IsNull() ? std::string("NULL") : v.ToText());
  return out;
}

// One stored row A (code null as read), changed; one deleted row B; one new row C.
RowSet Pending() {
  RowSet rows;
  rows.primary.push_back(RowState::Retrieved({S("A"), Value::Null(Type::String), D("1.50"), S("n")}));
  rows.primary.back().Set(2, D("2.00"));
  rows.primary.back().Set(3, S("not written"));
  rows.deleted.push_back(RowState::Retrieved({S("B"), S("b"), D("3.00"), S("m")}));
  rows.primary.push_back(RowState::Inserted({Value::Null(Type::String), Value::Null(Type::String),
                                             Value::Null(Type::Decimal), Value::Null(Type::String)}));
  rows.primary.back().Set(0, S("C"));
  return rows;
}

TEST(UpdatePlan, StatementsForEachWhereMode) {
  struct Case {
    const char* where;
    std::vector<std::pair<std::string, std::string>> expected;  // sql, params
  } cases[] = {
      {"key",
       {{"DELETE FROM t WHERE id = ?", "B"},
        {"INSERT INTO t (id, code, qty) VALUES (?, ?, ?)", "C|NULL|NULL"},
        {"UPDATE t SET qty = ? WHERE id = ?", "2|A"}}},
      {"key_and_updatable",
       {{"DELETE FROM t WHERE id = ? AND code = ? AND qty = ?", "B|b|3"},
        {"INSERT INTO t (id, code, qty) VALUES (?, ?, ?)", "C|NULL|NULL"},
        // The code was read as null: '= NULL' would never match, so it is IS NULL.
        {"UPDATE t SET qty = ? WHERE id = ? AND code IS NULL AND qty = ?", "2|A|1.5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto def = PlanDef(c.where);
    RowSet rows = Pending();
    UpdatePlan plan = UpdatePlan::Build(*def, rows);
    ASSERT_TRUE(plan.ok()) << plan.error();
    ASSERT_EQ(plan.statements().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(plan.statements()[i].sql, c.expected[i].first);
      EXPECT_EQ(Params(plan.statements()[i]), c.expected[i].second);
    }
  }
}

TEST(UpdatePlan, WhereUsesValuesAsReadAndSetsOnlyChangedColumns) {
  auto def = PlanDef("key_and_updatable");
  RowSet rows;
  // The key itself changed: SET the new key, find the row by the old one.
  rows.primary.push_back(RowState::Retrieved({S("OLD"), S("c"), D("1"), S("n")}));
  rows.primary.back().Set(0, S("NEW"));
  // A hidden (filtered) row is written too.
  rows.filtered.push_back(RowState::Retrieved({S("F"), S("c"), D("1"), S("n")}));
  rows.filtered.back().Set(1, S("c"));  // set to the value it had: still written
  // A row where only a column outside the update table changed writes nothing.
  rows.primary.push_back(RowState::Retrieved({S("G"), S("c"), D("1"), S("n")}));
  rows.primary.back().Set(3, S("other"));
  // A new row nobody typed into is not inserted.
  rows.primary.push_back(RowState::Inserted({S("H"), S("c"), D("1"), S("n")}));

  UpdatePlan plan = UpdatePlan::Build(*def, rows);
  ASSERT_EQ(plan.statements().size(), 2u);
  EXPECT_EQ(plan.statements()[0].sql, "UPDATE t SET id = ? WHERE id = ? AND code = ? AND qty = ?");
  EXPECT_EQ(Params(plan.statements()[0]), "NEW|OLD|c|1");
  EXPECT_EQ(plan.statements()[1].sql, "UPDATE t SET code = ? WHERE id = ? AND code = ? AND qty = ?");
  EXPECT_EQ(plan.statements()[1].buffer, BufferKind::Filter);
}

TEST(UpdatePlan, IdentityLeftOutOfInsertAndNoUpdateTableRefused) {
  auto detail = DefinitionRegistry::ParseText(kDetail, "t_detail.toml");
  RowSet rows;
  rows.primary.push_back(RowState::Copied({L(7), S("CK0001"), S("M1"), D("2"), Value::Null(Type::String)}));
  rows.primary.back().Set(0, Value::Null(Type::Long));
  UpdatePlan plan = UpdatePlan::Build(*detail, rows);
  ASSERT_EQ(plan.statements().size(), 1u);
  EXPECT_EQ(plan.statements()[0].sql,
            "INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan, memo) VALUES (?, ?, ?, ?)");
  EXPECT_EQ(Params(plan.statements()[0]), "CK0001|M1|2|NULL");

  auto no_update = DefinitionRegistry::ParseText(kDddwMateriel, "t_dddw_materiel.toml");
  UpdatePlan refused = UpdatePlan::Build(*no_update, rows);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("no update table"), std::string::npos);
  EXPECT_TRUE(refused.statements().empty());
}

}  // namespace
}  // namespace rt::testing
