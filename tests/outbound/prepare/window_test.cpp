// tests/outbound/prepare/window_test.cpp: the preparation window itself: notices only, newest
// first, the overdue colour; loading a bill with its material filter and containers; add and
// delete refused; the memo button; the next step to picking, asking before unsaved edits go.
#include <gtest/gtest.h>

#include "outbound/common/weight_memo_command.hpp"
#include "platform/ui/message.hpp"
#include "platform/value/clock.hpp"
#include "prepare_fixture.hpp"

namespace {

class PickingStub : public rt::ui::Window {
 public:
  PickingStub() : rt::ui::Window("w_picking_outstock") {}
};

using PrepareWindow = PrepareTest;

// Four bills, of which two qualify: the status drops the third and the missing order row drops the
// fourth.
TEST_F(PrepareWindow, ListsNoticesNewestFirstWithTheOverdueColour) {
  InsertNotice("OS2607010001", "OR3");  // valid until today
  InsertNotice("OS2607010002", "OR2");  // long past
  InsertBill("OS2607010003", "OR1", "2");  // prepared: not listed
  InsertNotice("OS2607010004", "OR9");     // no order row: not listed
  w_prepare_outstock* w = OpenPrepare();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "出库准备");
  EXPECT_EQ(w->tag(), "m403");
  EXPECT_EQ(w->x(), 0);
  EXPECT_EQ(w->y(), 0);
  EXPECT_FALSE(w->ole_1->Tool("btadd")->enabled());
  EXPECT_FALSE(w->ole_1->Tool("btdelete")->enabled());
  for (auto* b : {w->cb_add, w->cb_del, w->cb_save}) EXPECT_FALSE(b->enabled());
  EXPECT_TRUE(w->cb_weight_memo->enabled());
  EXPECT_FALSE(w->dw_outorder_head->visible());
  EXPECT_FALSE(w->dw_outorder_detail->visible());

  // An assertion, since the checks below read rows 1 and 2. OS2607010002 was inserted last of the
  // two and must stand first.
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607010002");
  EXPECT_EQ(Text(*w->dw_list1, 2, "billid"), "OS2607010001");
  EXPECT_EQ(w->dw_list1->view().CellProperty(1, "billid", "background.color"), kLightRed);
  EXPECT_EQ(w->dw_list1->view().CellProperty(2, "billid", "background.color"), kLightYellow);
  // The second list must carry the same colours as the first, so the boundary bill is checked
  // there too.
  EXPECT_EQ(w->dw_list2->view().CellProperty(2, "billid", "background.color"), kLightYellow);

  // The day after the last valid day the same bill turns red.
  rt::Clock::SetFixed(rt::DateTime{rt::Date{2026, 7, 4}, 0, 0, 1});
  // One second past midnight is enough to count as the next day. The query is pressed after the
  // clock moves, so the colour is checked on a freshly read list.
  ui.PressTool(*w->ole_1, "btquery");
  EXPECT_EQ(w->dw_list1->view().CellProperty(2, "billid", "background.color"), kLightRed);
}

// Explains the list's own select, taken from the window's definition, so a later change to that
// select which loses the index fails here.
TEST_F(PrepareWindow, TheListIsReadOnlyAndReadThroughTheStatusIndex) {
  WMS_SQLITE_ONLY("reads SQLite's query plan");
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenPrepare();
  ASSERT_NE(w, nullptr);
  // Tab order 0 keeps a column out of the reach of the keyboard and mouse for editing, so each
  // column of the list must have it.
  for (const auto& column : w->dw_list1->view().def().columns) EXPECT_EQ(column.tab, 0) << column.name;
  std::vector<std::vector<rt::Value>> plan;
  // SQLite answers a plan with three numbers and a text for each step, hence the four column
  // types. A negative result means the statement itself failed.
  ASSERT_GE(sqlca.Query("EXPLAIN QUERY PLAN " + w->dw_list1->view().def().select, {},
                        {rt::ColumnType{rt::Type::Long}, rt::ColumnType{rt::Type::Long},
                         rt::ColumnType{rt::Type::Long}, rt::ColumnType{rt::Type::String}},
                        plan),
            0)
      << sqlca.SQLErrText;
  // Only the fourth column, the step's text, is gathered, and it is also printed when a check
  // fails.
  std::string steps;
  for (const auto& row : plan) steps += row[3].ToText() + "\n";
  EXPECT_NE(steps.find("b_outstock_status"), std::string::npos) << steps;
  // This is a substring check, so it also catches a full scan of a table whose name merely begins
  // with b_outstock, such as b_outstock_detail.
  EXPECT_EQ(steps.find("SCAN b_outstock"), std::string::npos) << steps;
}

TEST_F(PrepareWindow, LoadsTheFocusedBillWithItsClientsMaterialsAndContainers) {
  InsertTwoLineNotice("OS2607010001");
  InsertNotice("OS2607010002", "OR1");  // no lines, no containers
  Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
       "('OS2607010001', 'CN1', '20GP'), ('OS2607010001', 'CN2', '40GP')");
  // The list runs newest first, so row 2 is OS2607010001, the bill with lines and containers.
  w_prepare_outstock* w = OpenAndLoad(2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");
  EXPECT_EQ(Text(*w->dw_head, 1, "b_outorder_customer_billid"), "PO-7");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_container->RowCount(), 2);
  EXPECT_EQ(w->dw_detail->GetChild("materiel_code")->RowCount(), 2);  // M1, M2 of C1

  // Moving to a bill without lines or containers must clear those of the bill shown before;
  // leftovers would look like its own.
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010002");
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  // The material choice follows the client and not the lines: this bill has no lines and still
  // offers both materials of C1.
  EXPECT_EQ(w->dw_detail->GetChild("materiel_code")->RowCount(), 2);

  // Unsaved edits kept on "no": the page stays on the bill shown.
  ui.ClickRow(*w->dw_list2, 2, "billid");
  w->dw_head->SetItem(1, "memo", S("改了"));
  // Answer 2 is "no". The click on the other row must then change neither the bill shown nor the
  // edited memo.
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");
  EXPECT_EQ(Text(*w->dw_head, 1, "memo"), "改了");
}

// The doubled quote is SQL escaping, so the client's id is C'3. Put unescaped into a filter text,
// that quote would end the string early.
TEST_F(PrepareWindow, AClientQuoteStaysInsideTheMaterialFilter) {
  Exec("INSERT INTO c_customer (id, name, if_check) VALUES ('C''3', '引号', '1')");
  Exec("INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES "
       "('M3', '三', '001', 'C''3')");
  InsertNotice("OS2607010001", "OR1");
  // The client is changed on the bill while its order OR1 is left alone, so the filter has to
  // follow the bill.
  Exec("UPDATE b_outstock SET customer = 'C''3'");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  rt::DataView* child = w->dw_detail->GetChild("materiel_code");
  // Exactly one row shows both halves: M3 is found in spite of the quote, and M1 and M2 of client
  // C1 are kept out.
  ASSERT_EQ(child->RowCount(), 1);
  EXPECT_EQ(child->GetItemString(1, "materiel_code"), "M3");
}

TEST_F(PrepareWindow, AnEmptiedListLeavesTheDetailPageEmpty) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_head->RowCount(), 1);
  // The only notice leaves the status the list selects, behind the window's back, so the next
  // query finds nothing to load.
  Exec("UPDATE b_outstock SET status = '0'");
  ui.PressTool(*w->ole_1, "btquery");
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  // The page must be emptied along with the list, or the buttons would still act on a bill that is
  // no longer listed.
  EXPECT_EQ(w->dw_head->RowCount(), 0);
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
}

TEST_F(PrepareWindow, AddDoesNothingAndDeleteIsAlwaysRefused) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  // Fired as events, because the toolbar's add and delete are disabled and could not reach this
  // code.
  w->TriggerEvent("ue_add");
  EXPECT_EQ(w->dw_head->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  // Delete is tried with the focus in the lines and then in the head. Both times the question is
  // answered with yes, and still no row may go, on the page or in the database.
  ui.Focus(*w->dw_detail);
  ui.ExpectBox("确定要删除吗?", 1);
  w->TriggerEvent("ue_delete");
  ui.Focus(*w->dw_head);
  ui.ExpectBox("确定要删除吗?", 1);
  w->TriggerEvent("ue_delete");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 1);
}

TEST_F(PrepareWindow, TheMemoButtonOpensTheShownBillsMemoOverUnsavedEdits) {
  Register<MemoProbe>(outbound::kWeightMemoWindow);
  // The dash marks "not opened", which keeps it apart from a window opened with an empty bill
  // number.
  MemoProbe::opened_with = "-";
  w_prepare_outstock* w = OpenPrepare();
  ASSERT_NE(w, nullptr);
  ui.Click(*w->cb_weight_memo);  // no bill shown: nothing
  EXPECT_EQ(MemoProbe::opened_with, "-");
  InsertTwoLineNotice();
  ui.PressTool(*w->ole_1, "btquery");  // the list's first row is loaded
  ASSERT_EQ(w->dw_head->RowCount(), 1);
  ui.TypeInto(*w->dw_detail, 1, "memo", "未保存");
  ui.Click(*w->cb_weight_memo);
  EXPECT_EQ(MemoProbe::opened_with, "OS2607010001");
  EXPECT_EQ(Text(*w->dw_detail, 1, "memo"), "未保存");
  // The count of 1 shows that the typed memo is still pending: opening the memo window has neither
  // saved nor dropped it.
  EXPECT_EQ(w->dw_detail->ModifiedCount(), 1);
}

TEST_F(PrepareWindow, NextStepHandsOverToPickingAfterAskingAboutUnsavedEdits) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  // With no target to hand over to, the preparation window must stay open rather than close and
  // leave the clerk with nothing.
  ui.PressTool(*w->ole_1, "btnext");  // picking not registered: nothing, no message
  EXPECT_TRUE(w->is_open());
  Register<PickingStub>("w_picking_outstock");
  ui.TypeInto(*w->dw_detail, 1, "memo", "未保存");
  // The same edit is asked about twice. "No" keeps this window and opens nothing; "yes" closes it
  // and opens picking.
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_TRUE(w->is_open());
  EXPECT_EQ(rt::ui::FindOpen("w_picking_outstock"), nullptr);
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_FALSE(w->is_open());
  EXPECT_NE(rt::ui::FindOpen("w_picking_outstock"), nullptr);
}

}  // namespace
