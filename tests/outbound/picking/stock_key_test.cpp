// tests/outbound/picking/stock_key_test.cpp: a line's size grade from picking to completion: the
// drop-down offers only the grades its space holds, the save refuses one the space lacks before
// the bill can move on, and the grade chosen is the row completion books out of.
#include <set>

#include <gtest/gtest.h>

#include "outbound/complete/w_complete_outstock.hpp"
#include "picking_fixture.hpp"

namespace {

using PickingStockKey = PickingTest;

TEST_F(PickingStockKey, AGradeTheSpaceLacksIsRefusedAndTheChosenGradeIsBookedOut) {
  InsertStock("SP1", "M1", "B1", "S5", "10", "5");     // a second grade of line 1's key
  InsertStock("SP2", "M1", "B1", "S5X", "10", "5");    // a grade of the batch on another space
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  std::set<std::string> offered;
  rt::DataView* specs = w->dw_detail->GetChild("spec");
  for (long row = 1; specs != nullptr && row <= specs->RowCount(); ++row) {
    offered.insert(specs->GetItem(row, "spec").ToText());
  }
  EXPECT_EQ(offered, (std::set<std::string>{"S1", "S5"}));

  FillPicked(*w);
  w->dw_detail->SetItem(1, "weight_fact", D("5"));
  w->dw_detail->SetItem(2, "volume_fact", D("12"));
  w->dw_detail->SetItem(1, "spec", S("S5X"));  // typed, not chosen
  ui.ExpectBox("库位SP1物料M1批号B1规格S5X没有库存记录", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill1), "2");
  EXPECT_EQ(w->dw_detail->GetColumnName(), "spec");
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");

  w->dw_detail->SetItem(1, "spec", S("S5"));
  ui.PressTool(*w->ole_1, "btconfirm");
  ASSERT_EQ(StatusOf(kBill1), "3");

  Register<w_complete_outstock>("w_complete_outstock");
  m_main().Refresh();
  ui.ChooseMenuItem(*m_main().Item("m_出库完成"));
  auto* done = rt::ui::FindOpenAs<w_complete_outstock>("w_complete_outstock");
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(done->dw_head->GetItemString(1, "billid"), kBill1);
  ui.PressTool(*done->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill1), "9");
  auto row = [&](const char* spec) {
    return DecimalText("SELECT stock_num FROM b_stock_sum WHERE space_id = 'SP1' AND "
                       "materiel_code = 'M1' AND spec = ?", {S(spec)}) + "/" +
           DecimalText("SELECT lock_num FROM b_stock_sum WHERE space_id = 'SP1' AND "
                       "materiel_code = 'M1' AND spec = ?", {S(spec)});
  };
  EXPECT_EQ(row("S5"), "0/0") << "the picked grade's row ships the goods";
  EXPECT_EQ(row("S1"), "100/0") << "the lock it held is released, its goods stay";
}

}  // namespace
