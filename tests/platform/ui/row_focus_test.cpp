// tests/platform/ui/row_focus_test.cpp: the current row of a data-view control: from a click,
// from SetRow, after a retrieve (row 1, or 0 when empty), refused by rowfocuschanging, and kept
// per control when two controls share their rows.
#include "ui_test_window.hpp"

namespace ui_test {
namespace {

TEST_F(UiTest, RetrieveMakesRowOneCurrentOnEveryControlOfTheRows) {
  auto* w = dynamic_cast<w_test_base*>(rt::ui::Open("w_test_base"));
  ASSERT_NE(w, nullptr);
  w->dw_list->SetTransObject(trans);
  EXPECT_EQ(w->dw_list->Retrieve(), 3);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"list row 1", "list2 row 1", "retrieveend 3"}));
  EXPECT_EQ(w->dw_list2->RowCount(), 3);
  EXPECT_EQ(w->dw_list2->GetRow(), 1);
}

TEST_F(UiTest, RetrieveOfNoRowsMakesRowZeroCurrent) {
  auto& w = OpenBase();
  ASSERT_EQ(trans.Execute("DELETE FROM t_line", {}), 0);
  EXPECT_EQ(w.dw_list->Retrieve(), 0);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"list row 0", "list2 row 0", "retrieveend 0"}));
  EXPECT_EQ(w.dw_list->GetRow(), 0);
}

TEST_F(UiTest, ClickAndSetRowMoveTheRow) {
  auto& w = OpenBase();
  EXPECT_EQ(front.ClickRow(*w.dw_list, 3, "status"), 0);
  EXPECT_EQ(w.dw_list->GetRow(), 3);
  EXPECT_EQ(w.dw_list->GetColumnName(), "status");
  EXPECT_EQ(w.dw_list->SetRow(2), 1);
  EXPECT_EQ(w.dw_list->SetRow(2), 1);  // already current: nothing raised
  EXPECT_EQ(w.dw_list->SetRow(4), -1);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"clicked 3 status", "changing 1->3", "list row 3",
                                               "changing 3->2", "list row 2"}));
  // A click outside the rows (row 0) raises clicked and moves nothing.
  w.trace.clear();
  front.ClickRow(*w.dw_list, 0, "");
  EXPECT_EQ(w.trace, (std::vector<std::string>{"clicked 0 "}));
  EXPECT_EQ(w.dw_list->GetRow(), 2);
  EXPECT_EQ(w.dw_list2->GetRow(), 1) << "the sharing control keeps its own row";
}

TEST_F(UiTest, RowFocusChangingMayRefuse) {
  auto& w = OpenBase();
  w.rowfocuschanging_answer = 1;
  EXPECT_EQ(w.dw_list->SetRow(3), -1);
  EXPECT_EQ(w.dw_list->GetRow(), 1);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"changing 1->3"}));
}

TEST_F(UiTest, DeletingAndResettingMoveTheRow) {
  auto& w = OpenBase();
  ASSERT_EQ(w.dw_list->SetRow(3), 1);
  w.trace.clear();
  EXPECT_EQ(w.dw_list->DeleteRow(0), 1);  // the current, last row
  EXPECT_EQ(w.dw_list->GetRow(), 2);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"list row 2"}));
  w.trace.clear();
  EXPECT_EQ(w.dw_list->Reset(), 1);
  EXPECT_EQ(w.dw_list->GetRow(), 0);
  EXPECT_EQ(w.dw_list2->GetRow(), 0);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"list row 0", "list2 row 0"}));
  w.trace.clear();
  EXPECT_EQ(w.dw_list->InsertRow(0), 1);
  EXPECT_EQ(w.dw_list->GetRow(), 1) << "the first row of an empty view becomes current";
  EXPECT_EQ(w.trace, (std::vector<std::string>{"list row 1", "list2 row 1"}));
}

}  // namespace
}  // namespace ui_test
