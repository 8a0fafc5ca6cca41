// tests/platform/ui/edit_cycle_test.cpp: the pending edit of a data-view control: not in the row
// until accepted; itemchanged answers 0, 1 and 2; no re-entry; refusals of masks, lists, limits.
#include "ui_test_window.hpp"

namespace ui_test {
namespace {

using rt::ui::DataWindow;

TEST_F(UiTest, PendingTextIsNotInTheRowUntilAccepted) {
  auto& w = OpenBase();
  DataWindow& dw = *w.dw_list;
  ASSERT_EQ(dw.SetColumn("name"), 1);
  ASSERT_EQ(dw.SetEditText("丁"), 1);
  EXPECT_TRUE(dw.HasPendingEdit());
  EXPECT_EQ(dw.GetText(), "丁");
  EXPECT_EQ(dw.GetItemString(1, "name"), "甲");
  EXPECT_EQ(dw.AcceptText(), 1);
  EXPECT_EQ(dw.GetItemString(1, "name"), "丁");
  EXPECT_FALSE(dw.HasPendingEdit());
  EXPECT_EQ(w.trace, (std::vector<std::string>{"itemchanged 1 name 丁 was=甲"}));
  EXPECT_EQ(dw.GetItemStatus(1, ""), rt::RowStatus::DataModified);
}

// The three answers of itemchanged, each starting from "甲" in row 1.
TEST_F(UiTest, ItemChangedAnswers) {
  struct Case {
    const char* rule;
    long answer;
    int accept_result;
    const char* stored;
    bool still_pending;
  } cases[] = {
      {"0 places the value", 0, 1, "戊", false},
      {"1 rejects and keeps text and focus", 1, -1, "甲", true},
      {"2 drops the text and moves on", 2, 1, "甲", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    auto& w = OpenBase();
    w.itemchanged_answer = c.answer;
    EXPECT_EQ(front.TypeInto(*w.dw_list, 1, "name", "戊"), c.accept_result);
    EXPECT_EQ(w.dw_list->GetItemString(1, "name"), c.stored);
    EXPECT_EQ(w.dw_list->HasPendingEdit(), c.still_pending);
    if (c.still_pending) {
      // Refused: moving to another row is refused too, so the text cannot land in a wrong row.
      EXPECT_EQ(w.dw_list->SetRow(2), -1);
      EXPECT_EQ(w.dw_list->GetRow(), 1);
    }
    rt::ui::Close(w);
  }
}

TEST_F(UiTest, AcceptTextInsideItemChangedPlacesWithoutRaisingAgain) {
  auto& w = OpenBase();
  w.accept_inside = true;
  EXPECT_EQ(front.TypeInto(*w.dw_list, 2, "name", "己"), 1);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"clicked 2 name", "changing 1->2", "list row 2",
                                               "itemchanged 2 name 己 was=乙",
                                               "inner accept 1 now=己"}))
      << "clicked comes first, then the row moves; itemchanged is raised once";
  EXPECT_EQ(w.dw_list->GetItemString(2, "name"), "己");
}

TEST_F(UiTest, SetItemFromCodeRaisesNothing) {
  auto& w = OpenBase();
  EXPECT_EQ(w.dw_list->SetItem(1, "name", rt::Value::FromString("庚")), 1);
  EXPECT_EQ(w.dw_list->SetItem(2, "status", rt::Value::FromString("0")), 1);
  EXPECT_TRUE(w.trace.empty());
  EXPECT_TRUE(front.events().size() == 1 && front.events()[0] == "show w_test_base");
}

TEST_F(UiTest, ScriptedItemChangedWithAColumnObject) {
  auto& w = OpenBase();
  long answer = w.TriggerEvent("dw_list.itemchanged",
                               {2L, w.dw_list->Object("amount"), std::string("9")});
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"itemchanged 2 amount 9 was=2"}));
  EXPECT_EQ(w.dw_list->GetItemString(2, "amount"), "2") << "raising the event places nothing";
}

// What the checks make of a typed text: the value placed, or the refusal and what the clerk is
// told (a half-typed date is refused silently; a bad number or a whole date naming no day
// reaches the front end).
TEST_F(UiTest, TypedTextChecks) {
  struct Case {
    const char* rule;
    const char* column;
    const char* typed;
    int result;
    const char* stored;    // row 1 after the edit
    bool front_end_told;   // an itemerror line in the front end's log
  } cases[] = {
      {"number through its mask", "amount", "1,234.5", 1, "1234.5", false},
      {"seven digits do not fit ###,###.0000", "amount", "1234567", -1, "1.5", true},
      {"letters are no number", "amount", "abc", -1, "1.5", true},
      {"emptied number is null", "amount", "", 1, "", false},
      {"code table by display text", "status", "作废", 1, "0", false},
      {"code table by code", "status", "0", 1, "0", false},
      {"not in the code table", "status", "9", -1, "1", true},
      {"text at its limit", "name", "一二三四五六七八九十", 1, "一二三四五六七八九十", false},
      {"text over its limit", "name", "一二三四五六七八九十1", -1, "甲", true},
      {"whole date and time", "plan_time", "2024-05-06 07:08", 1, "2024-05-06 07:08:00", false},
      {"half-typed date: no message", "plan_time", "2024-05", -1, "2024-03-01 08:00:00", false},
      {"a whole date naming no day is told", "plan_time", "2026-02-30 10:00", -1,
       "2024-03-01 08:00:00", true},
      {"month 13 is told", "plan_time", "2026-13-01 10:00", -1, "2024-03-01 08:00:00", true},
      {"day 0 of month 0 is told", "plan_time", "0000-00-00", -1, "2024-03-01 08:00:00", true},
      {"25 o'clock is told", "plan_time", "2026-03-01 25:00", -1, "2024-03-01 08:00:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    auto& w = OpenBase();
    front.ClearLog();
    EXPECT_EQ(front.TypeInto(*w.dw_list, 1, c.column, c.typed), c.result);
    EXPECT_EQ(w.dw_list->GetItemString(1, c.column), c.stored);
    bool told = false;
    for (const auto& e : front.events()) told = told || e.rfind("itemerror", 0) == 0;
    EXPECT_EQ(told, c.front_end_told);
    bool raised = false;
    for (const auto& t : w.trace) raised = raised || t.rfind("itemerror", 0) == 0;
    EXPECT_EQ(raised, c.result < 0) << "every refusal raises itemerror";
    EXPECT_TRUE(front.boxes().empty());
    rt::ui::Close(w);
  }
}

}  // namespace
}  // namespace ui_test
