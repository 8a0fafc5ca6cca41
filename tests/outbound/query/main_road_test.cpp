// tests/outbound/query/main_road_test.cpp: the query window end to end: open, every bill listed
// and coloured, move to a bill, save memos, the memo button; the save check as a table.
#include <gtest/gtest.h>

#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "query_fixture.hpp"

namespace {

using QueryMainRoad = QueryTest;

TEST_F(QueryMainRoad, EveryBillListedMemosSavedMemoWindowOpened) {
  Register<w_weight_memo_outstock>("w_weight_memo_outstock");
  // This bill supplies status 9 and is the one with lines, a container and the highest listed
  // number, so it is loaded first.
  InsertCompleted("OS2607010006", "OR1", {M1(), M2()});
  const char* statuses = "012349";
  // Bills OS2607010000 to OS2607010004 get the statuses 0 to 4, the number's last digit being the
  // status.
  for (int i = 0; i < 5; ++i) InsertBill("OS260701000" + std::to_string(i), "OR2", std::string(1, statuses[i]));
  InsertBill("OS2607010007", "OR404", "9");  // no order row: in no list
  Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
       "('OS2607010006', 'CN1', '20GP')");

  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "出库查询");
  EXPECT_EQ(w->y(), 0);
  EXPECT_EQ(w->x(), 823);
  // The shared confirm button carries the reversal in this window, which is why the reversal tests
  // press btconfirm.
  EXPECT_EQ(w->ole_1->Tool("btconfirm")->caption(), "返审");
  EXPECT_FALSE(w->ole_1->Tool("btadd")->enabled());
  EXPECT_FALSE(w->ole_1->Tool("btdelete")->enabled());
  for (rt::ui::CommandButton* b : {w->cb_add, w->cb_del, w->cb_save}) EXPECT_FALSE(b->enabled());

  // One completed bill and the five from the loop. Newest first, the rows run 0006, 0004, 0003,
  // 0002, 0001, 0000.
  ASSERT_EQ(w->dw_list1->RowCount(), 6);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607010006");
  EXPECT_EQ(Text(*w->dw_list1, 6, "billid"), "OS2607010000");
  // The row stores "0"; the list shows the word for it.
  EXPECT_EQ(w->dw_list1->view().GetDisplayText(6, "status"), "作废");
  EXPECT_EQ(Text(*w->dw_list1, 1, "customer_billid"), "PO-7");
  EXPECT_EQ(w->dw_list1->view().CellProperty(1, "billid", "background.color"), kLightYellow);
  EXPECT_EQ(w->dw_list2->view().CellProperty(2, "billid", "background.color"), kLightRed);

  // The first bill is loaded with its lines and containers.
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010006");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_container->RowCount(), 1);
  ui.SelectTab(*w->tab_1, 2);
  // Row 3 is OS2607010003, which has neither lines nor containers, so both must be emptied.
  ui.ClickRow(*w->dw_list2, 3, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010003");
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  // Back to the completed bill, so that the memos below are stored on a bill whose stock is
  // already booked out.
  ui.ClickRow(*w->dw_list2, 1, "billid");

  // One memo in the head and one in the second line, stored by a single save.
  ui.TypeInto(*w->dw_head, 1, "memo", "已核对");
  ui.TypeInto(*w->dw_detail, 2, "memo", "少一箱");
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock WHERE billid = 'OS2607010006'").ToText(), "已核对");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607010006' "
                  "AND memo = '少一箱'"),
            1);
  // Saving memos must not move the bill out of its completed status.
  EXPECT_EQ(StatusOf("OS2607010006"), "9");

  ui.Click(*w->cb_weight_memo);
  auto* memo = rt::ui::FindOpenAs<w_weight_memo_outstock>("w_weight_memo_outstock");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->is_outstock_id, "OS2607010006");

  // Add does nothing, delete is refused.
  w->ue_add();
  EXPECT_EQ(w->dw_head->RowCount(), 1);
  // Called directly because the button is disabled; 0 is the refusal.
  EXPECT_EQ(w->ue_delete_before(), 0);
  // The new number carries the day 260703. The bills above belong to 260701 and do not advance its
  // counter, so it starts at 0001.
  EXPECT_EQ(w->wf_get_outstock_id(), "OS2607030001");
}

TEST_F(QueryMainRoad, SaveCheck) {
  // A usable line except for its space. InsertLine stores the empty text as null.
  Line no_space = M1();
  no_space.space_id = "";
  const struct {
    const char* name;
    std::vector<Line> lines;
    long answer;
    // A null message means that the check must pass without a box.
    const char* message;
  } cases[] = {
      {"no lines", {}, 1, nullptr},
      {"third line without space", {M1(), M2(), no_space}, 0, "第3行仓位不能为空!"},
      {"every line has a space", {M1(), M2(), M1("2", "1")}, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    InsertBill("OS2607010001", "OR1", "1");
    // The faulty line stands third behind two good ones, so the row number in the message has to
    // come from the row that failed.
    for (const Line& l : c.lines) InsertLine("OS2607010001", l);
    w_query_outstock* w = OpenQuery();
    ASSERT_NE(w, nullptr);
    if (c.message) ui.ExpectBox(c.message, 1);
    EXPECT_EQ(w->ue_save_before(), c.answer);
    // The bill's id is looked for in the lines only where the check passed.
    for (long row = 1; c.answer == 1 && row <= w->dw_detail->RowCount(); ++row) {
      EXPECT_EQ(Text(*w->dw_detail, row, "outstock_id"), "OS2607010001");
    }
    // Lines holding their bill's id already are not rewritten: a memo save stores only what
    // the clerk changed.
    EXPECT_EQ(w->dw_detail->ModifiedCount(), 0);
    // Closed after each case, so that the next one loads its own bill and not the page of the
    // last.
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
  // No bill at all: refused, silently.
  Exec("DELETE FROM b_outstock");
  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  // With the list empty there is no head row to save. No box is expected before this call.
  EXPECT_EQ(w->ue_save_before(), 0);
}

TEST_F(QueryMainRoad, OrderCopyIsTheCompletionWindowsAndRefusesBillsHoldingStock) {
  InsertCompleted("OS2607010001", "OR1", {M1()});
  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  ui.ExpectBox("单据OS2607010001已占用或已出库库存,不能更换出库订单!", 1);
  // The handler is called as the edit would call it; 2 rejects the new order number.
  EXPECT_EQ(w->dw_head_itemchanged(1, w->dw_head->Object("order_id"), "OR2"), 2);
  EXPECT_EQ(w->dw_detail->RowCount(), 1);
  // No line may even be marked for deletion, or a later save would remove it from the database.
  EXPECT_EQ(w->dw_detail->DeletedCount(), 0);
}

}  // namespace
