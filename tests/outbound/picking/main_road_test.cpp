// tests/outbound/picking/main_road_test.cpp: the picking main road as a clerk walks it, asserting
// the locks of b_stock_sum: load, type a space, record the amount, split, take the rest from the
// stock on another space, keeper and stamped time, save, confirm; then void the other bill.
#include <gtest/gtest.h>

#include "outbound/space/w_space_select_outstock.hpp"
#include "picking_fixture.hpp"

namespace {

class PickingMainRoad : public PickingTest {
 protected:
  void SetUp() override {
    PickingTest::SetUp();
    Register<w_space_select_outstock>("w_space_select_outstock");
    Exec("INSERT INTO c_warehouse (id, name) VALUES ('W1', '一号库')");
    Exec("INSERT INTO c_section (id, name, warehouse, customer) VALUES ('S1', '一区', 'W1', 'C1')");
  }
};

TEST_F(PickingMainRoad, PickSplitTakeTheRestElsewhereSaveAndConfirm) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);

  // The clerk finds 6 of M1 on SP1 and records it; 4 more will come from another space.
  ui.TypeInto(*w->dw_detail, 1, "amount_fact", "6");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_fact"), "3");
  ui.OnModal("w_split", [&](rt::ui::Window& dialog) {
    auto& split = dynamic_cast<w_split&>(dialog);
    ui.TypeInto(*split.em_amount, "4");
    ui.Click(*split.cb_split);
  });
  ui.ClickRow(*w->dw_detail, 1, "memo");
  ui.PressKey(*w->dw_detail, 'S', rt::ui::key::kControl);
  ASSERT_EQ(w->dw_detail->RowCount(), 3);
  EXPECT_EQ(Dec(*w->dw_detail, 2, "amount_plan"), "4");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "amount_fact"), "0");

  // The new line's space from the stock on spaces: the chooser lists M1 B1 S1 on SP1 and SP2.
  ui.OnModal("w_space_select_outstock", [&](rt::ui::Window& dialog) {
    auto& chooser = dynamic_cast<w_space_select_outstock&>(dialog);
    for (long row = 1; row <= chooser.dw_select_space->RowCount(); ++row) {
      if (chooser.dw_select_space->GetItemString(row, "c_space_id") == "SP2") {
        ui.ClickRow(*chooser.dw_select_space, row);
      }
    }
    ui.Click(*chooser.cb_1);
  });
  ui.DoubleClickRow(*w->dw_detail, 2, "space_id");
  EXPECT_EQ(w->dw_detail->GetItemString(2, "space_id"), "SP2");
  EXPECT_EQ(w->dw_detail->GetItemString(1, "space_id"), "SP1");
  ui.TypeInto(*w->dw_detail, 2, "amount_fact", "4");
  ui.TypeInto(*w->dw_detail, 3, "amount_fact", "4");
  EXPECT_EQ(Dec(*w->dw_detail, 3, "volume_fact"), "12");

  // The keeper and the pick time, stamped with the clock's time of day.
  ui.Choose(*w->dw_head, 1, "sort_man", "赵师傅");
  ui.TypeInto(*w->dw_head, 1, "sort_time", "2026-07-03 08:00");
  EXPECT_EQ(w->dw_head->GetItem(1, "sort_time").ToText(), "2026-07-03 09:30:00");

  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "6/3");
  EXPECT_EQ(Lock("SP2", "M1"), "4/2");
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill1)}), 3);
  EXPECT_EQ(Scalar("SELECT sort_time FROM b_outstock WHERE billid = ?", {S(kBill1)}).ToText(),
            "2026-07-03 09:30:00");

  // C1 confirms its bills itself: picked, "3", and gone from the list.
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill1), "3");
  ASSERT_EQ(w->dw_list1->RowCount(), 1);
  EXPECT_EQ(w->dw_list1->GetItemString(1, "billid"), kBill3);
  EXPECT_EQ(Lock("SP2", "M1"), "4/2");

  // The other bill is voided: "0", its locks released.
  ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010002作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBill3), "0");
  EXPECT_EQ(Lock("SP2", "M3"), "0/0");
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
}

TEST_F(PickingMainRoad, ADoubleClickChoosesOnlyTheSpaceAndOnlyOnASpaceCell) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  int opened = 0;
  ui.OnModal("w_space_select_outstock", [&](rt::ui::Window& dialog) {
    ++opened;
    ui.CloseByUser(dialog);  // closed without a choice
  });
  w->TriggerEvent("dw_detail.doubleclicked", {0, 0, 0L, rt::ui::Dwo{"space_id"}});
  ui.DoubleClickRow(*w->dw_detail, 1, "batch_no");
  EXPECT_EQ(opened, 0);
  ui.DoubleClickRow(*w->dw_detail, 1, "space_id");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(w->dw_detail->GetItemString(1, "space_id"), "SP1");
  EXPECT_EQ(w->dw_detail->ModifiedCount(), 0);

  // A stock row of another spec: only the space is taken, spec and quantities stay.
  InsertStock("SP10", "M1", "B1", "S8", "1");
  ui.OnModal("w_space_select_outstock", [&](rt::ui::Window& dialog) {
    auto& chooser = dynamic_cast<w_space_select_outstock&>(dialog);
    for (long row = 1; row <= chooser.dw_select_space->RowCount(); ++row) {
      if (chooser.dw_select_space->GetItemString(row, "c_space_id") == "SP10") {
        ui.ClickRow(*chooser.dw_select_space, row);
      }
    }
    ui.Click(*chooser.cb_1);
  });
  w->dw_detail->SetItem(1, "spec", S(""));  // an empty spec narrows the stock by nothing
  ui.DoubleClickRow(*w->dw_detail, 1, "space_id");
  EXPECT_EQ(w->dw_detail->GetItemString(1, "space_id"), "SP10");
  EXPECT_EQ(w->dw_detail->GetItemString(1, "spec"), "");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "amount_plan"), "10");
  EXPECT_EQ(w->dw_detail->GetItemString(2, "space_id"), "SP1");
}

}  // namespace
