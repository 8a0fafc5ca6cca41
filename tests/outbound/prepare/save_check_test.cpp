// tests/outbound/prepare/save_check_test.cpp: the save check: the first incomplete line or bad
// space refuses the save with its message and focus, nothing stored; a complete bill is stored
// with the bill id on every line; a bill gone or moved on since it was loaded is refused.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

using SaveCheck = PrepareTest;

TEST_F(SaveCheck, TheFirstFailingLineRefusesTheSave) {
  struct Case {
    const char* name;
    const char* space1;   // "" null
    const char* space2;
    const char* column;   // a column of line 2 emptied, "" none
    const char* amount2;  // line 2's planned amount
    const char* message;
    long focus_row;       // 0: the null check's own focus
    const char* focus_column;
  } cases[] = {
      {"empty space on a later line", "A-01", "", "", "4", "第2行仓位不能为空!", 0, ""},
      {"unknown space on a later line", "A-01", "Z-99", "", "4", "库位不正确!", 2, "space_id"},
      {"the space comes before the batch", "A-01", "Z-99", "batch_no", "4", "库位不正确!", 2,
       "space_id"},
      {"empty batch", "A-01", "B-01", "batch_no", "4", "第2行批号不能为空!", 0, ""},
      {"empty material", "A-01", "B-01", "materiel_code", "4", "第2行品名不能为空!", 0, ""},
      {"empty unit", "A-01", "B-01", "unit_id", "4", "第2行数量单位不能为空!", 0, ""},
      {"empty amount", "A-01", "B-01", "", "", "第2行计划数量不能为空!", 0, ""},
      {"amount 0", "A-01", "B-01", "", "0", "请填写物料的计划数量，再保存", 2, "amount_plan"},
      {"amount negative", "A-01", "B-01", "", "-1", "请填写物料的计划数量，再保存", 2,
       "amount_plan"},
      {"only the first failing line speaks", "Z-99", "", "", "0", "库位不正确!", 1, "space_id"},
  };
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->dw_detail->Retrieve({S("OS2607010001")});
    auto text = [](const char* t) { return *t ? S(t) : Null(); };
    w->dw_detail->SetItem(1, "space_id", text(c.space1));
    w->dw_detail->SetItem(2, "space_id", text(c.space2));
    if (*c.column) w->dw_detail->SetItem(2, c.column, Null());
    w->dw_detail->SetItem(2, "amount_plan", *c.amount2 ? D(c.amount2) : Null());
    ui.ExpectBox(c.message, 1);
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_FALSE(w->ib_save_success);
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE space_id IS NOT NULL"), 0);
    if (c.focus_row > 0) {
      EXPECT_EQ(w->dw_detail->GetRow(), c.focus_row);
      EXPECT_EQ(w->dw_detail->GetColumnName(), c.focus_column);
    }
  }
}

TEST_F(SaveCheck, ACompleteBillIsStoredWithItsIdOnEveryLine) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_detail, 1, "memo", "头一行");
  w->dw_detail->SetItem(1, "space_id", S("A-01 "));  // trailing blanks name the same space
  w->dw_detail->SetItem(2, "space_id", S("B-01"));
  w->dw_detail->RowsCopy(2, 3);                      // a split copy is a line like any other
  w->dw_detail->SetItem(3, "outstock_id", Null());
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607010001'"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE space_id = 'B-01'"), 2);
  EXPECT_EQ(StatusOf("OS2607010001"), "1");  // saving prepares nothing
}

// A line is found by its key and its values as loaded: one changed elsewhere since is not
// overwritten, and the save fails whole.
TEST_F(SaveCheck, ALineChangedElsewhereSinceLoadingFailsTheSave) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  w->dw_detail->SetItem(1, "space_id", S("A-01"));
  w->dw_detail->SetItem(2, "space_id", S("B-01"));
  Exec("UPDATE b_outstock_detail SET amount_plan = 3 WHERE materiel_code = 'M2'");
  ui.ExpectBox("保存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE space_id IS NOT NULL"), 0);
  EXPECT_EQ(DecimalText("SELECT amount_plan FROM b_outstock_detail WHERE materiel_code = 'M2'"),
            "3");
}

TEST_F(SaveCheck, ABillWithoutLinesPasses) {
  InsertNotice("OS2607010001", "OR1");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_head, 1, "memo", "无明细");
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock").ToText(), "无明细");
}

TEST_F(SaveCheck, ABillGoneOrMovedOnSinceLoadingIsNotSaved) {
  struct Case {
    const char* name;
    const char* change;  // what another program did meanwhile
    const char* message;
  } cases[] = {
      {"voided", "UPDATE b_outstock SET status = '0'", "单据OS2607010001已不是出库通知状态,无法保存!"},
      {"prepared", "UPDATE b_outstock SET status = '2'", "单据OS2607010001已不是出库通知状态,无法保存!"},
      {"deleted", "DELETE FROM b_outstock", "单据OS2607010001已经不存在,无法保存!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    InsertTwoLineNotice();
    w_prepare_outstock* w = OpenAndLoad(1);
    ASSERT_NE(w, nullptr);
    w->dw_detail->SetItem(1, "space_id", S("A-01"));
    w->dw_detail->SetItem(2, "space_id", S("B-01"));
    ui.TypeInto(*w->dw_head, 1, "memo", "改了");
    Exec(c.change);
    ui.ExpectBox(c.message, 1);
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_FALSE(w->ib_save_success);
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE space_id IS NOT NULL"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE memo IS NOT NULL"), 0);
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
}

}  // namespace
