// tests/outbound/complete/order_copy_test.cpp: the head's order copy (raised as a script would,
// since order_id takes no typing here), the add that adds nothing, the delete guard and the
// numbering nothing calls.
#include <gtest/gtest.h>

#include "complete_fixture.hpp"

namespace {

using OrderCopy = CompleteTest;

TEST_F(OrderCopy, RefusedForABillHoldingStockForOthersCopiesAsPendingChanges) {
  InsertConfirmed("OS2607010001", "OR1", {M1(), M2()});
  w_complete_outstock* w = OpenOn("OS2607010001");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dw_head->view().def().columns[w->dw_head->view().def().ColumnIndex("order_id")].tab, 0)
      << "no clerk can start the copy";

  // Statuses that hold locks or booked-out stock: refused, nothing changed.
  for (const char* status : {"2", "3", "4", "9"}) {
    SCOPED_TRACE(status);
    Exec("UPDATE b_outstock SET status = ?", {S(status)});
    ui.ExpectBox("单据OS2607010001已占用或已出库库存,不能更换出库订单!", 1);
    EXPECT_EQ(w->dw_head_itemchanged(1, w->dw_head->Object("order_id"), "OR2"), 2);
    EXPECT_EQ(w->dw_detail->RowCount(), 2);
    EXPECT_EQ(w->dw_detail->DeletedCount(), 0);
    EXPECT_EQ(Text(*w->dw_head, 1, "pick_man2"), "");
  }

  // Any other column runs the frame's handler only.
  EXPECT_EQ(w->dw_head_itemchanged(1, w->dw_head->Object("memo"), "x"), std::nullopt);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);

  // A notice: the order's head fields and lines, the former lines pending deletion.
  Exec("UPDATE b_outstock SET status = '1'");
  EXPECT_EQ(w->dw_head_itemchanged(1, w->dw_head->Object("order_id"), "OR404"), 2)
      << "no such order: nothing changes";
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_head_itemchanged(1, w->dw_head->Object("order_id"), "OR2"), std::nullopt);
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_man2"), "张三");
  EXPECT_EQ(Text(*w->dw_head, 1, "customer"), "C1");
  ASSERT_EQ(w->dw_detail->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->DeletedCount(), 2);
  EXPECT_EQ(Text(*w->dw_detail, 1, "materiel_code"), "M2");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "amount_plan"), "7");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "0.7");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_plan"), "21");
  EXPECT_TRUE(w->dw_detail->GetItem(1, "space_id").IsNull());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail"), 2) << "nothing stored yet";
}

TEST_F(OrderCopy, AddDeleteAndNumberingDoNothingHere) {
  InsertConfirmed("OS2607010001", "OR1", {M1()});
  w_complete_outstock* w = OpenOn("OS2607010001");
  ASSERT_NE(w, nullptr);
  w->ue_add();
  EXPECT_EQ(w->dw_head->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->RowCount(), 1);
  EXPECT_EQ(w->ue_delete_before(), 0);
  EXPECT_EQ(w->wf_get_outstock_id(), "OS2607030001");
  InsertBill("OS2607030041", "OR1", "1");
  EXPECT_EQ(w->wf_get_outstock_id(), "OS2607030042");
}

}  // namespace
