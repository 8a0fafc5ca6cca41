// tests/platform/dataview/kept_values_test.cpp: what the engine keeps between calls stays true:
// an aggregate read by a colour or a computed field follows every insert, delete, edit, filter,
// sort and retrieve, in views that share rows too; a drop-down's display text follows its child's
// rows; a row keeps its values as read apart from its edits, so an update still finds the row by
// what was read.
#include <functional>

#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

// The colour of each row's amount: red on the largest amount of the view, else none.
constexpr const char* kLargestRed = "amount_plan.color='0\tif(amount_plan = max(amount_plan for all), 255, 0)'";

std::string Colours(const DataView& v) {
  std::string s;
  for (long r = 1; r <= v.RowCount(); ++r) s += v.CellProperty(r, "amount_plan", "color").value_or(-1) == 255 ? "R" : ".";
  return s;
}

std::string Total(const DataView& v) {
  Value t = v.GetComputed("compute_1");
  return t.IsNull() ? "null" : t.AsDecimal().Normalized().ToString();
}

TEST_F(ViewTest, KeptAggregates_FollowEveryChangeOfTheRows) {
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  ASSERT_EQ(detail->Modify(kLargestRed), "");
  auto add = [&](const char* amount) { detail->SetItem(detail->InsertRow(0), "amount_plan", D(amount)); };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* colours;
    const char* total;
  };
  Step steps[] = {
      {"two lines", [&] { add("1"); add("5"); }, ".R", "6"},
      {"an edit", [&] { detail->SetItem(1, "amount_plan", D("9")); }, "R.", "14"},
      {"an insert", [&] { add("20"); }, "..R", "34"},
      {"a copy", [&] { detail->RowsCopy(3); }, "..RR", "54"},
      {"deletes", [&] { detail->DeleteRow(4); detail->DeleteRow(3); }, "R.", "14"},
      {"a filter", [&] { detail->SetFilter("amount_plan < 9"); detail->Filter(); }, "R", "5"},
      {"the filter lifted", [&] { detail->SetFilter(""); detail->Filter(); }, "R.", "14"},
      {"a sort", [&] { detail->SetSort("amount_plan A"); detail->Sort(); }, ".R", "14"},
      {"the rule changed", [&] { detail->Modify("amount_plan.color='0\tif(amount_plan = min(amount_plan for all), 255, 0)'"); }, "R.", "14"},
      {"a discard", [&] { detail->RowsDiscard(1, 1, BufferKind::Primary); }, "R", "9"},
      {"a retrieve", [&] { detail->Retrieve({S("CK0002")}); add("3"); }, "R", "3"},
      {"a reset", [&] { detail->Reset(); add("4"); add("2"); }, ".R", "6"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Read before the change too, so that whatever is kept was kept from the rows before it.
    (void)Colours(*detail);
    (void)Total(*detail);
    s.change();
    EXPECT_EQ(Colours(*detail), s.colours);
    EXPECT_EQ(Total(*detail), s.total);
  }
}

TEST_F(ViewTest, KeptAggregates_ViewsSharingRowsSeeEachOthersChanges) {
  auto other = MakeView(kDetail, "t_detail.toml");
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  ASSERT_EQ(other->ShareData(*detail), 1);
  other->Modify(kLargestRed);
  detail->SetItem(detail->InsertRow(0), "amount_plan", D("1"));
  EXPECT_EQ(Colours(*other), "R");
  EXPECT_EQ(Total(*other), "1");
  detail->SetItem(detail->InsertRow(0), "amount_plan", D("2"));
  EXPECT_EQ(Colours(*other), ".R");
  EXPECT_EQ(Total(*other), "3");
  other->ShareDataOff();
  EXPECT_EQ(Colours(*other), "");
  EXPECT_EQ(Total(*other), "0");
}

TEST_F(ViewTest, KeptDisplayIndex_FollowsTheChildsRows) {
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  long r = detail->InsertRow(0);
  detail->SetItem(r, "materiel_code", S("M1  "));  // trailing blanks, as a char column pads them
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "钢管");
  DataView* child = detail->GetChild("materiel_code");
  ASSERT_NE(child, nullptr);
  // The child's row of M1 takes another code: M1 is no longer known, M7 is.
  long m1 = 0;
  for (long c = 1; c <= child->RowCount(); ++c)
    if (child->GetItemString(c, "materiel_code") == "M1") m1 = c;
  ASSERT_GT(m1, 0);
  child->SetItem(m1, "materiel_code", S("M7"));
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "M1  ");
  detail->SetItem(r, "materiel_code", S("M7"));
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "钢管");
  // A row added to the child is found; a child emptied names nothing.
  long added = child->InsertRow(0);
  child->SetItem(added, "materiel_code", S("M8"));
  child->SetItem(added, "materiel_name_cn", S("新料"));
  detail->SetItem(r, "materiel_code", S("M8"));
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "新料");
  child->Reset();
  EXPECT_EQ(detail->GetDisplayText(r, "materiel_code"), "M8");
}

// A column set twice is still found by its value as read: neither edit counts as read.
TEST_F(ViewTest, RowStorage_UpdateComparesTheValuesAsRead) {
  ASSERT_EQ(list->Retrieve(), 3);
  ASSERT_EQ(list->GetItemString(2, "billid"), "CK0002");
  list->SetItem(2, "memo", S("first"));
  list->SetItem(2, "memo", S("second"));
  list->SetItem(1, "memo", S("was null"));
  EXPECT_EQ(list->GetItem(2, "memo", BufferKind::Primary, true).AsString(), "urgent");
  EXPECT_EQ(list->GetItem(2, "memo").AsString(), "second");
  EXPECT_TRUE(list->GetItem(1, "memo", BufferKind::Primary, true).IsNull());
  EXPECT_TRUE(list->GetItem(2, "customer", BufferKind::Primary, true).SameAs(S("C2")));  // never set

  // Another clerk stores the first edit's value meanwhile: the row no longer holds what was read.
  Exec("UPDATE b_outstock SET memo = 'first' WHERE billid = 'CK0002'");
  ASSERT_EQ(db.Commit(), 0);
  EXPECT_EQ(list->Update(), -1);
  ASSERT_EQ(db.Rollback(), 0);  // as the window does after a failed update
  EXPECT_EQ(list->GetItem(2, "memo", BufferKind::Primary, true).AsString(), "urgent");
  Exec("UPDATE b_outstock SET memo = 'urgent' WHERE billid = 'CK0002'");
  ASSERT_EQ(db.Commit(), 0);
  ASSERT_EQ(list->Update(), 1) << list->LastError();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'CK0002' AND memo = 'second'"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'CK0001' AND memo = 'was null'"), 1);

  // The stored values are the ones as read now; the next update compares them.
  EXPECT_EQ(list->GetItem(2, "memo", BufferKind::Primary, true).AsString(), "second");
  list->SetItem(2, "memo", S("third"));
  ASSERT_EQ(list->Update(), 1) << list->LastError();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'CK0002' AND memo = 'third'"), 1);
}

}  // namespace
}  // namespace rt::testing
