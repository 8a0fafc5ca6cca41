// tests/platform/dataview/filter_sort_test.cpp: filter texts on a drop-down child (qualified names,
// doubled quotes, like), refused filters that change nothing, display texts, and the stable sort.
#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

std::string Codes(const DataView& v, const char* column) {
  std::string out;
  for (long r = 1; r <= v.RowCount(); ++r) out += (out.empty() ? "" : ",") + v.GetItemString(r, column);
  return out;
}

TEST_F(ViewTest, Filter_ChildTextsWithQualifiedNamesAndDoubledQuotes) {
  DataView* child = detail->GetChild("materiel_code");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->RowCount(), 3);  // retrieved on first use
  EXPECT_EQ(detail->GetChild("materiel_code"), child);
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"b_stock_sum.materiel_code = c_materiel.materiel_code and c_materiel.customer like '%C1%'", "M1,M2"},
      {"c_materiel.customer = 'C2'", "M3"},
      {"materiel_name_cn = 'O''Brien 板'", "M3"},
      {"materiel_name_cn like '%''%'", "M3"},
      {"customer like '%'", "M1,M2,M3"},
      {"customer = 'C1'' or ''1''=''1'", ""},  // a quote inside the value stays inside it
      {"", "M1,M2,M3"},                         // no filter text: every row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(child->SetFilter(c.text), 1) << child->LastError();
    ASSERT_EQ(child->Filter(), 1);
    EXPECT_EQ(Codes(*child, "materiel_code"), c.shown);
    EXPECT_EQ(child->RowCount() + child->FilteredCount(), 3);
  }
}

TEST_F(ViewTest, Filter_RefusedTextLeavesRowsAsTheyWere) {
  DataView* child = detail->GetChild("materiel_code");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->SetFilter("customer = 'C1'"), 1);
  child->Filter();
  ASSERT_EQ(Codes(*child, "materiel_code"), "M1,M2");
  for (const char* bad : {"customer = ", "no_such_column = 'x'", "customer = 'C1", "(customer = 'C1'"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(child->SetFilter(bad), -1);
    EXPECT_NE(child->LastError().find("refused"), std::string::npos);
    child->Filter();
    EXPECT_EQ(Codes(*child, "materiel_code"), "M1,M2");
  }
  // Retrieve keeps the filter in force.
  EXPECT_EQ(child->Retrieve(), 2);
  EXPECT_EQ(child->FilteredCount(), 1);
  EXPECT_EQ(detail->GetChild("memo"), nullptr);
}

// A filter run again with the same text finds the rows as they stand now: a row changed since,
// or a clock that moved on, is filtered anew.
TEST_F(ViewTest, Filter_SameTextAgainSeesRowsChangedSinceAndTheClock) {
  DataView* child = detail->GetChild("materiel_code");
  ASSERT_NE(child, nullptr);
  auto filter = [&](const char* text) {
    EXPECT_EQ(child->SetFilter(text), 1) << child->LastError();
    child->Filter();
    return Codes(*child, "materiel_code");
  };
  EXPECT_EQ(filter("customer = 'C1'"), "M1,M2");
  EXPECT_EQ(filter("customer = 'C1'"), "M1,M2");
  ASSERT_EQ(child->SetItem(1, "customer", Value::FromString("C2")), 1);
  EXPECT_EQ(filter("customer = 'C1'"), "M2");
  const long added = child->InsertRow(0);
  ASSERT_EQ(child->SetItem(added, "materiel_code", Value::FromString("M4")), 1);
  ASSERT_EQ(child->SetItem(added, "customer", Value::FromString("C1")), 1);
  EXPECT_EQ(filter("customer = 'C1'"), "M2,M4");

  Clock::SetFixed(DateTime{Date{2024, 3, 20}, 9, 0, 0});
  EXPECT_EQ(filter("today() > date('2024-03-10') and customer = 'C1'"), "M2,M4");
  Clock::SetFixed(DateTime{Date{2024, 3, 1}, 9, 0, 0});
  EXPECT_EQ(filter("today() > date('2024-03-10') and customer = 'C1'"), "");
}

// A number edited through a mask and given no display format reads as it is typed.
TEST_F(ViewTest, Display_MaskedNumberWithoutFormatShowsThroughItsMask) {
  auto view = MakeView(R"toml(name = "t_mask"
style = "grid"
select = "SELECT amount_plan FROM b_outstock_detail"
[[columns]]
name = "amount_plan"
type = "decimal(4)"
edit = "mask"
mask = "###,###.0000"
tab = 10
)toml", "t_mask.toml");
  long r = view->InsertRow(0);
  view->SetItem(r, "amount_plan", D("1280"));
  EXPECT_EQ(view->GetDisplayText(r, "amount_plan"), "1,280.0000");
}

TEST_F(ViewTest, Display_CodeTablesDropDownsAndFormats) {
  ASSERT_EQ(list->Retrieve(), 3);
  EXPECT_EQ(list->GetDisplayText(1, "status"), "出库通知");
  EXPECT_EQ(list->GetDisplayText(3, "status"), "作废");
  list->SetItem(3, "status", S("7"));
  EXPECT_EQ(list->GetDisplayText(3, "status"), "7");  // unknown code shows as stored
  EXPECT_EQ(list->GetDisplayText(1, "order_time"), "2024-05-01 08:00:00");
  EXPECT_EQ(list->GetDisplayText(3, "order_time"), "");

  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  long r = detail->InsertRow(0);
  detail->SetItem(r, "materiel_code", S("M3"));
  detail->SetItem(r, "amount_plan", D("1234.5"));
  EXPECT_EQ(detail->GetDisplayText(r, "amount_plan"), "1,234.5000");
  // The child narrowed to other rows still names the code.
  DataView* child = detail->GetChild("materiel_code");
  child->SetFilter("customer = 'C1'");
  child->Filter();
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "O'Brien 板");
  detail->SetItem(r, "materiel_code", S("M404"));
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "M404");
}

TEST_F(ViewTest, Sort_NullsFirstStableAndRefusedNames) {
  ASSERT_EQ(list->Retrieve(), 3);
  EXPECT_EQ(Codes(*list, "billid"), "CK0001,CK0002,CK0003");  // the definition's sort
  list->SetItem(1, "status", S("0"));
  // status: CK0001 0, CK0002 1, CK0003 0; ties keep their order.
  ASSERT_EQ(list->SetSort("status A"), 1);
  list->Sort();
  EXPECT_EQ(Codes(*list, "billid"), "CK0001,CK0003,CK0002");
  ASSERT_EQ(list->SetSort("valid_period A, billid D"), 1);
  list->Sort();
  EXPECT_EQ(Codes(*list, "billid"), "CK0003,CK0002,CK0001");  // null first
  ASSERT_EQ(list->SetSort("b_outstock.billid D"), 1);
  list->Sort();
  EXPECT_EQ(Codes(*list, "billid"), "CK0003,CK0002,CK0001");
  EXPECT_EQ(list->SetSort("nothing A"), -1);
  EXPECT_EQ(list->SetSort("billid sideways"), -1);
  EXPECT_FALSE(list->LastError().empty());
}

}  // namespace
}  // namespace rt::testing
