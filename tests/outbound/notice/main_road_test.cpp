// tests/outbound/notice/main_road_test.cpp: the main road of the notice window, end to end:
// add, choose an order, edit amounts, save and number, reload, print tool, void, delete, next.
#include <gtest/gtest.h>

#include "notice_fixture.hpp"
#include "outbound/common/bill_list.hpp"

namespace {

class StubPrepare : public rt::ui::Window {
 public:
  StubPrepare() : rt::ui::Window("w_prepare_outstock") {}
};

using MainRoad = NoticeTest;

TEST_F(MainRoad, OrderBecomesNumberedSavedBillThenReloadVoidDelete) {
  w_outstock* w = OpenNotice();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "出库通知单");
  EXPECT_EQ(w->dw_list1->RowCount(), 0);

  AddFromOrder(*w, "OR1");
  EXPECT_FALSE(w->ole_1->Tool("btprint")->enabled());
  // The order's head, with if_pay_later forced to "1" and the order's pay_type.
  EXPECT_EQ(Text(*w->dw_head, 1, "customer"), "C1");
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_man2"), "张三");
  EXPECT_EQ(Text(*w->dw_head, 1, "pay_type"), "2");
  EXPECT_EQ(Text(*w->dw_head, 1, "if_pay_later"), "1");
  EXPECT_EQ(Text(*w->dw_head, 1, "manu_request"), "无");
  EXPECT_EQ(Text(*w->dw_head, 1, "order_id"), "OR1");
  ASSERT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_detail, 1, "unit_status"), "U1");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "volume_plan"), "12");
  ASSERT_EQ(w->dw_container->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_container, 2, "containerid"), "CN2");

  // Weight follows the amount for M1 ("001"), volume for M2; the other column keeps its value.
  ui.TypeInto(*w->dw_detail, 1, "amount_plan", "12");
  ui.TypeInto(*w->dw_detail, 2, "amount_plan", "5");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "6");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_plan"), "20");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "volume_plan"), "15");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "weight_plan"), "0.4");

  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030001' AND "
                  "operator = 'clerk1' AND operate_time = '2026-07-03 09:30:00' AND status = '1'"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607030001'"), 2);
  EXPECT_EQ(DecimalText("SELECT weight_plan FROM b_outstock_detail WHERE materiel_code = 'M1'"), "6");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030001'"), 2);
  EXPECT_TRUE(w->ole_1->Tool("btprint")->enabled());
  ASSERT_EQ(w->dw_list1->RowCount(), 1);
  EXPECT_EQ(w->dw_list1->view().CellProperty(1, "billid", "background.color"), kLightYellow);
  EXPECT_EQ(w->dw_list2->view().CellProperty(1, "billid", "background.color"), kLightYellow);

  // The second bill of the same order: the question, declined, keeps the head as it was.
  ui.Focus(*w->dw_head);  // with the lines current, the add command would add a line
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_FALSE(w->ole_1->Tool("btprint")->enabled());
  ui.ExpectBox("客户单号PO-7已经产生了1个出库单，还要继续吗", 2);
  ui.Choose(*w->dw_head, 1, "order_id", "OR1");
  EXPECT_TRUE(w->dw_head->GetItem(1, "order_id").IsNull());
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  ui.ExpectBox("客户单号PO-7已经产生了1个出库单，还要继续吗", 1);
  ui.Choose(*w->dw_head, 1, "order_id", "OR1");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  ui.Choose(*w->dw_head, 1, "pick_type", "送货");
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030002'"), 1);
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607030002");  // newest first

  // Reload the first bill from the detail page's list.
  ui.SelectTab(*w->tab_1, 2);
  ui.ClickRow(*w->dw_list2, 2, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_type"), "1");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_container->RowCount(), 2);

  // Void it: status "0", out of the list.
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607030001作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = 'OS2607030001'").ToText(), "0");
  ASSERT_EQ(w->dw_list1->RowCount(), 1);

  // Delete the second one, with the head current: head, lines and containers go.
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030002");
  ui.Focus(*w->dw_head);
  ui.ExpectBox("确定要删除吗?", 1);
  ui.PressTool(*w->ole_1, "btdelete");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030002'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607030002'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030002'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 2);  // the voided bill's stay
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
}

TEST_F(MainRoad, ListColoursOverdueOrdersRedAndTheDeadlineDayYellow) {
  InsertOrder("OR3", "PO-9", "2026-06-23 23:59:00", 10);  // deadline today: yellow
  InsertBill("OS2607020001", "OR2", "1");                  // deadline long past: red
  InsertBill("OS2607020002", "OR3", "1");
  InsertBill("OS2607020003", "OR3", "2");                  // not a notice: not listed
  w_outstock* w = OpenNotice();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607020002");
  EXPECT_EQ(w->dw_list1->view().CellProperty(1, "billid", "background.color"), kLightYellow);
  EXPECT_EQ(w->dw_list1->view().CellProperty(2, "billid", "background.color"), kLightRed);
  EXPECT_EQ(std::string(outbound::kListColorText).size(), 132u);
}

TEST_F(MainRoad, NextStepOpensPreparationAndClosesTheNotice) {
  w_outstock* w = OpenNotice();
  ASSERT_NE(w, nullptr);
  ui.PressTool(*w->ole_1, "btnext");  // preparation not registered: its item is disabled
  EXPECT_TRUE(w->is_open());
  Register<StubPrepare>("w_prepare_outstock");
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_FALSE(w->is_open());
  EXPECT_NE(rt::ui::FindOpen("w_prepare_outstock"), nullptr);
}

}  // namespace
