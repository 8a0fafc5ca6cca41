// tests/outbound/prepare/order_copy_test.cpp: the head's item-changed event: a memo edit does
// nothing more; an order number raised by code copies the order's head fields and lines, the
// former lines being deleted by the same save; an order without a head changes nothing.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

// Each test stores a two-line notice of OR1, opens it on the detail page, then edits the head and
// compares head, lines and containers. The order number cannot be typed, so RaiseOrderChange fires
// itemchanged on head row 1 itself, passing the new number as the event's data. One test goes on
// to save, because the former lines leave the database only then.
class OrderCopy : public PrepareTest {
 protected:
  long RaiseOrderChange(w_prepare_outstock& w, const std::string& order) {
    return w.dw_head->TriggerEvent("itemchanged", {1L, rt::ui::Dwo{"order_id"}, order});
  }
};

TEST_F(OrderCopy, OnlyMemoTakesTypingAndItsEditCopiesNothing) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  // A nonzero tab is what lets the user enter a column; memo must be the sole one.
  for (const auto& column : w->dw_head->view().def().columns) {
    EXPECT_EQ(column.tab != 0, column.name == "memo") << column.name;
  }
  ui.TypeInto(*w->dw_head, 1, "memo", "备注");
  EXPECT_EQ(Text(*w->dw_head, 1, "memo"), "备注");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_detail->ModifiedCount(), 0);
}

TEST_F(OrderCopy, AChangedOrderNumberCopiesTheOrderAndTheSaveDropsTheFormerLines) {
  InsertTwoLineNotice();
  Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
       "('OS2607010001', 'CN9', '20GP')");
  // These values differ from the notice's own, such as customer C1, so a head field left uncopied
  // shows up.
  Exec("UPDATE b_outorder SET customer = 'C2', truck_type = '3', pick_man = '王五', "
       "pick_corp = '物流' WHERE billid = 'OR2'");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  RaiseOrderChange(*w, "OR2");
  EXPECT_EQ(Text(*w->dw_head, 1, "customer"), "C2");
  EXPECT_EQ(Text(*w->dw_head, 1, "truck_type"), "3");
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_man2"), "王五");
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_corp"), "物流");
  ASSERT_EQ(w->dw_detail->RowCount(), 1);  // OR2's one line: 7 of M2
  EXPECT_EQ(Text(*w->dw_detail, 1, "materiel_code"), "M2");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "amount_plan"), "7");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "0.7");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_plan"), "21");
  EXPECT_EQ(w->dw_container->RowCount(), 1);  // left alone
  EXPECT_TRUE(ui.boxes().empty());             // asks nothing

  // The save refuses a line whose space is null, so the copied line needs one first.
  w->dw_detail->SetItem(1, "space_id", S("B-01"));
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  // The former M2 line must go too: had it stayed, this would count 2 while the M1 check below
  // still passed.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607010001'"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE materiel_code = 'M1'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 1);
}

TEST_F(OrderCopy, AnOrderWithoutAHeadChangesNothing) {
  InsertTwoLineNotice();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  RaiseOrderChange(*w, "OR404");
  EXPECT_EQ(Text(*w->dw_head, 1, "customer"), "C1");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  // Two rows alone could also mean lines deleted and inserted again; an empty delete buffer rules
  // that out.
  EXPECT_EQ(w->dw_detail->DeletedCount(), 0);
}

}  // namespace
