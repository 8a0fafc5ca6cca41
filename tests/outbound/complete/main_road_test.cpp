// tests/outbound/complete/main_road_test.cpp: the completion window end to end: open, move
// between bills, complete a confirmed bill, press again; the colour rule and the navigation.
#include <gtest/gtest.h>

#include "complete_fixture.hpp"

namespace {

using MainRoad = CompleteTest;

TEST_F(MainRoad, OpenMoveCompleteThenPressAgain) {
  InsertConfirmed("OS2607010002", "OR1", {M1(), M2()});
  InsertConfirmed("OS2607010001", "OR2", {M2("3", "9")}, "3");
  InsertBill("OS2607010003", "OR1", "9");
  InsertBill("OS2607010004", "OR1", "2");
  InsertBill("OS2607010005", "OR404", "4");  // its order is gone: in no list
  Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
       "('OS2607010002', 'CN1', '20GP'), ('OS2607010002', 'CN2', '40GP')");

  w_complete_outstock* w = OpenOn("OS2607010002");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "出库完成");
  EXPECT_EQ(w->y(), 0);
  for (const char* tool : {"btadd", "btdelete", "btsave", "btnext"}) {
    EXPECT_FALSE(w->ole_1->Tool(tool)->enabled()) << tool;
  }
  EXPECT_TRUE(w->ole_1->Tool("btconfirm")->enabled());
  for (rt::ui::CommandButton* b : {w->cb_add, w->cb_save, w->cb_del}) EXPECT_FALSE(b->enabled());
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_list1, 2, "billid"), "OS2607010001");
  EXPECT_EQ(Text(*w->dw_head, 1, "out_time"), "2026-07-03 09:30:00");
  EXPECT_EQ(w->dw_container->RowCount(), 2);

  // The stamp is an unsaved change: moving on asks first; no keeps the bill shown.
  ui.SelectTab(*w->tab_1, 2);
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.ClickRow(*w->dw_list2, 2, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010002");
  EXPECT_EQ(w->dw_container->RowCount(), 2);
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.ClickRow(*w->dw_list2, 2, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");
  EXPECT_TRUE(w->dw_head->GetItem(1, "out_time").IsNull()) << "a later bill keeps its stored time";
  EXPECT_EQ(w->dw_container->RowCount(), 0) << "no numbers of the bill shown before";
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(w->dw_container->RowCount(), 2);

  // Its outbound time is needed before anything moves.
  ui.ExpectBox("第1行出库时间不能为空!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010002"), "4");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/10 50/5");

  // A whole time that names no day is told at the cell, not taken for an empty one.
  EXPECT_EQ(ui.TypeInto(*w->dw_head, 1, "out_time", "2026-02-30 10:15"), -1);
  ui.ClearLog();
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_TRUE(ui.BoxTexts().empty()) << ui.BoxTexts().front();
  EXPECT_EQ(ui.events(), std::vector<std::string>{"itemerror dw_head 1 out_time: 2026-02-30 10:15"});
  EXPECT_EQ(StatusOf("OS2607010002"), "4");

  ui.TypeInto(*w->dw_head, 1, "out_time", "2026-07-03 10:15");
  ui.TypeInto(*w->dw_head, 1, "memo", "已装车");
  ui.TypeInto(*w->dw_detail, 1, "memo", "轻放");
  for (const char* tool : {"btadd", "btdelete", "btsave", "btnext"}) {
    EXPECT_FALSE(w->ole_1->Tool(tool)->enabled()) << tool << " after an edit";
  }
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010002"), "9");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607010002' AND "
                  "out_time = '2026-07-03 10:15:00' AND memo = '已装车'"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE memo = '轻放'"), 1);
  EXPECT_EQ(Row("SP1", "M1", "B1"), "90/0 45/0");
  EXPECT_EQ(Row("SP1", "M2", "B2"), "96/3 288/9") << "the other bill's lock stays";
  ASSERT_EQ(w->dw_list1->RowCount(), 1);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607010001");
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010002") << "the head keeps the completed bill";
  EXPECT_EQ(Text(*w->dw_head, 1, "status"), "9");

  // A second press finds the bill completed under the lock: nothing moves, nothing is stored.
  ui.ExpectBox("单据OS2607010002已不是已拣货或已确认状态,不能完成出库!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010002"), "9");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "90/0 45/0");
  EXPECT_EQ(Row("SP1", "M2", "B2"), "96/3 288/9");

  // The list's current row is the next bill; a click on it loads it.
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");
  EXPECT_EQ(w->dw_detail->RowCount(), 1);
}

TEST_F(MainRoad, ColourByOrderDateAndValidity) {
  // Today is 2026-07-03: an order dated 06-23 valid 10 days runs out today (yellow), 9 days ran
  // out yesterday (red), 11 days still runs (yellow); a null validity gives no date (yellow).
  const struct {
    const char* order;
    const char* time;
    const char* validity;
    long colour;
  } cases[] = {
      {"OR10", "2026-06-23 23:59:00", "10", kLightYellow},
      {"OR11", "2026-06-23 08:00:00", "9", kLightRed},
      {"OR12", "2026-06-23 08:00:00", "11", kLightYellow},
      {"OR13", "2026-06-23 08:00:00", nullptr, kLightYellow},
  };
  int n = 0;
  for (const auto& c : cases) {
    Exec("INSERT INTO b_outorder (billid, customer, order_time, valid_period) VALUES (?, 'C1', ?, ?)",
         {S(c.order), S(c.time), c.validity ? rt::Value::FromLong(std::stol(c.validity))
                                            : rt::Value::Null(rt::Type::Long)});
    InsertBill("OS260701000" + std::to_string(9 - n++), c.order, "4");
  }
  w_complete_outstock* w = OpenComplete();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_list1->RowCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].order);
    EXPECT_EQ(w->dw_list1->view().CellProperty(i + 1, "billid", "background.color"), cases[i].colour);
    EXPECT_EQ(w->dw_list2->view().CellProperty(i + 1, "billid", "background.color"), cases[i].colour);
  }
}

TEST_F(MainRoad, EmptyListLoadsNothingAndStampsNothing) {
  w_complete_outstock* w = OpenComplete();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  EXPECT_EQ(w->dw_head->RowCount(), 0);
  EXPECT_EQ(w->dw_list1->view().Describe("billid.background.color").find("rgb(255,128,128)") !=
                std::string::npos,
            true)
      << "the colour text is set also after no rows";
  ui.PressTool(*w->ole_1, "btconfirm");  // nothing to complete, nothing shown
  ui.Click(*w->cb_weight_memo);          // nothing to open
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_EQ(w->dw_list2_rowfocuschanged(1), std::nullopt) << "no row 1: nothing read";
  EXPECT_EQ(w->dw_head->RowCount(), 0);
}

}  // namespace
