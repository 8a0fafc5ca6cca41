// tests/platform/dataview/computed_test.cpp: totals follow every edit, insert and delete, read at
// row 1 of an empty view too, and print with their format.
#include <functional>

#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

TEST_F(ViewTest, Computed_TotalsAfterEdits) {
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  // Empty view: the total is there at row 1 and sums nothing.
  Value empty = detail->GetComputed("compute_1", 1);
  EXPECT_TRUE(empty.IsNull() || empty.AsDecimal().IsZero()) << empty.ToText();

  struct Step {
    const char* what;
    std::function<void()> edit;
    const char* total;
  };
  Step steps[] = {
      {"first line", [&] { detail->SetItem(detail->InsertRow(0), "amount_plan", D("1.5")); }, "1.5"},
      {"second line", [&] { detail->SetItem(detail->InsertRow(0), "amount_plan", D("1000.25")); }, "1001.75"},
      {"edit the first", [&] { detail->SetItem(1, "amount_plan", D("2.5")); }, "1002.75"},
      {"a line with no amount", [&] { detail->InsertRow(0); }, "1002.75"},
      {"copy the second", [&] { detail->RowsCopy(2); }, "2003"},
      {"delete the first", [&] { detail->DeleteRow(1); }, "2000.5"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.edit();
    Value total = detail->GetComputed("compute_1");
    ASSERT_FALSE(total.IsNull());
    EXPECT_EQ(total.AsDecimal().Normalized().ToString(), s.total);
    // An aggregate reads the same at every row.
    EXPECT_TRUE(detail->GetComputed("compute_1", detail->RowCount()).SameAs(total));
  }
  EXPECT_EQ(detail->GetComputedText("compute_1"), "2,000.5000");
  EXPECT_TRUE(detail->GetComputed("no_such").IsNull());
  EXPECT_EQ(detail->Evaluate("count(amount_plan for all)", 1).AsLong(), 2);  // the null one is not counted
}

}  // namespace
}  // namespace rt::testing
