// tests/outbound/confirm/main_road_test.cpp: the confirmation window end to end, asserting the
// locks of b_stock_sum: open, load, the weight following the amount, the refusal, the plan
// brought in line, the confirm, and the void of another bill; then the small commands, the
// planned weight rule and a kept unsaved edit.
#include <gtest/gtest.h>

#include "confirm_fixture.hpp"
#include "platform/ui/message.hpp"

namespace {

using MainRoad = ConfirmTest;

class StubComplete : public rt::ui::Window {
 public:
  StubComplete() : rt::ui::Window("w_complete_outstock") {}
};

TEST_F(MainRoad, PickedBillIsBroughtInLineConfirmedAndAnotherVoided) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "出库确认(代客户)");
  EXPECT_EQ(w->tag(), "m405");
  for (const char* tool : {"btadd", "btdelete", "btsave"}) {
    EXPECT_FALSE(w->ole_1->Tool(tool)->enabled()) << tool;
  }
  EXPECT_TRUE(w->ole_1->Tool("btconfirm")->enabled());
  // Only the picked bills whose order exists, newest first; OR1 is overdue, OR2 too.
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), kBillB);
  EXPECT_EQ(Text(*w->dw_list1, 2, "billid"), kBillA);
  EXPECT_EQ(w->dw_list2->view().CellProperty(1, "billid", "background.color"), kLightRed);

  Load(*w, kBillA);
  ASSERT_EQ(w->dw_outstock_detail->RowCount(), 2);
  EXPECT_EQ(Dec(*w->dw_outstock_detail, 1, "amount_plan"), "12");
  EXPECT_EQ(w->dw_container->RowCount(), 2);

  // The stored plan disagrees: both saves of the confirm refuse it, nothing moves; the clerk
  // is told once.
  ui.ExpectBox("物料的计划数量必须同实际数量保持一致！", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBillA), "3");
  EXPECT_EQ(Text(*w->dw_head, 1, "status"), "3");
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NotModified);
  EXPECT_EQ(w->dw_detail->GetColumnName(), "amount_plan");
  EXPECT_EQ(Lock("M1"), "12/6");

  // The planned weight follows the amount at 0.5 t a unit; the volume stays as it was.
  ui.TypeInto(*w->dw_detail, 1, "amount_plan", "11");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "5.5");
  ui.TypeInto(*w->dw_detail, 1, "amount_plan", "10");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "5");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_plan"), "20");
  EXPECT_FALSE(w->ole_1->Tool("btsave")->enabled());
  // Unsaved edits never reach the snapshot.
  EXPECT_EQ(Dec(*w->dw_outstock_detail, 1, "amount_plan"), "12");

  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(StatusOf(kBillA), "4");
  EXPECT_EQ(DecimalText("SELECT weight_plan FROM b_outstock_detail WHERE outstock_id = ? AND "
                        "materiel_code = 'M1'",
                        {S(kBillA)}),
            "5");
  // M1's lock moved from 12 / 6 t to 10 / 5 t; M2's was released and taken again alike.
  EXPECT_EQ(Lock("M1"), "10/5");
  EXPECT_EQ(Lock("M2"), "7/21");
  ASSERT_EQ(w->dw_list1->RowCount(), 1);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), kBillB);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  EXPECT_EQ(Text(*w->dw_head, 1, "status"), "4");
  EXPECT_EQ(Dec(*w->dw_outstock_detail, 1, "amount_plan"), "10");
  EXPECT_EQ(Dec(*w->dw_outstock_detail, 1, "weight_plan"), "5");

  // Void the other bill: fees gone, its locks released, its lines kept.
  Load(*w, kBillB);
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据" + std::string(kBillB) + "作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBillB), "0");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 0);
  EXPECT_EQ(Lock("M2"), "4/12");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBillB)}), 1);
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
}

TEST_F(MainRoad, VoidDeclinedOrWithoutBillChangesNothing) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillB);
  ui.ExpectBox("单据是否需要作废?", 2);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBillB), "3");
  EXPECT_EQ(Lock("M2"), "7/21");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 1);

  w->dw_head->Reset();
  ui.ClearLog();
  ui.PressTool(*w->ole_1, "btblankout");
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(MainRoad, ListColoursByValidityAndCommandsThatChangeNothing) {
  // OR2 ran out on 2026-06-02; OR1's last valid day is today.
  Exec("UPDATE b_outorder SET order_time = '2026-06-23 08:00:00' WHERE billid = 'OR1'");
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dw_list1->view().CellProperty(1, "billid", "background.color"), kLightRed);
  EXPECT_EQ(w->dw_list1->view().CellProperty(2, "billid", "background.color"), kLightYellow);
  EXPECT_EQ(w->dw_list2->view().CellProperty(2, "billid", "background.color"), kLightYellow);

  Load(*w, kBillA);
  // Add binds only; the delete guard refuses a line and the bill alike.
  w->TriggerEvent("ue_add");
  EXPECT_EQ(w->dw_head->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  ui.Focus(*w->dw_detail);
  ui.ExpectBox("确定要删除吗?", 1);
  w->TriggerEvent("ue_delete");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBillA)}), 2);

  // Only memo takes input in the head; the container list takes none.
  EXPECT_EQ(w->dw_head->Describe("memo.tabsequence"), "10");
  EXPECT_EQ(w->dw_head->Describe("order_id.tabsequence"), "0");
  EXPECT_EQ(w->dw_container->Describe("containerid.tabsequence"), "0");
  EXPECT_FALSE(w->cb_add->enabled());
  EXPECT_FALSE(w->cb_del->enabled());
  EXPECT_FALSE(w->cb_save->enabled());
}

TEST_F(MainRoad, NextGoesToCompletionOnlyOnceThatWindowExists) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  ui.ClearLog();
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_NE(rt::ui::FindOpen("w_commit_outstock"), nullptr);
  EXPECT_TRUE(ui.boxes().empty());

  Register<StubComplete>("w_complete_outstock");
  // Unsaved edits are asked about before the window closes; keeping them stays here.
  Load(*w, kBillA);
  ui.TypeInto(*w->dw_detail, 1, "memo", "未存");
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_NE(rt::ui::FindOpen("w_commit_outstock"), nullptr);
  EXPECT_EQ(rt::ui::FindOpen("w_complete_outstock"), nullptr);
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_EQ(rt::ui::FindOpen("w_commit_outstock"), nullptr);
  EXPECT_NE(rt::ui::FindOpen("w_complete_outstock"), nullptr);
}

TEST_F(MainRoad, MemoButtonOpensTheBillsMemoWindow) {
  class StubMemo : public rt::ui::Window {
   public:
    StubMemo() : rt::ui::Window("w_weight_memo_outstock") {}
    rt::ui::EventResult open() override {
      opened_for = rt::ui::message().string_parm;
      return {};
    }
    std::string opened_for;
  };
  Register<StubMemo>("w_weight_memo_outstock");
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillA);
  w->dw_detail->SetItem(1, "memo", S("未保存"));  // unsaved edits do not stop it
  ui.Click(*w->cb_weight_memo);
  auto* memo = rt::ui::FindOpenAs<StubMemo>("w_weight_memo_outstock");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->opened_for, kBillA);
}

TEST_F(MainRoad, PlannedWeightFollowsOnlyTheTypedAmount) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillA);
  // M2 is charged by volume, yet its weight follows and its volume stays.
  ui.TypeInto(*w->dw_detail, 2, "amount_plan", "5");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "weight_plan"), "0.5");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "volume_plan"), "12");
  // A cleared amount, and a unit without a factor, leave no weight.
  ui.TypeInto(*w->dw_detail, 1, "amount_plan", "");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "null");
  w->dw_detail->SetItem(2, "unit_id", S("U9"));
  ui.TypeInto(*w->dw_detail, 2, "amount_plan", "6");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "weight_plan"), "null");
  // Another column recomputes nothing.
  ui.TypeInto(*w->dw_detail, 2, "volume_plan", "13");
  w->dw_detail->SetItem(2, "weight_plan", D("1"));
  ui.TypeInto(*w->dw_detail, 2, "card_id", "K1");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "weight_plan"), "1");
}

TEST_F(MainRoad, KeepingUnsavedEditsKeepsTheWholeBillShown) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillA);
  ui.TypeInto(*w->dw_detail, 1, "memo", "未存");
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.ClickRow(*w->dw_list2, 1, "billid");  // bill B
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), kBillA);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_outstock_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_container->RowCount(), 2);

  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), kBillB);
  EXPECT_EQ(w->dw_outstock_detail->RowCount(), 1);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
}

}  // namespace
