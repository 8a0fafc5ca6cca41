// tests/outbound/notice/order_copy_failure_test.cpp: an order copy whose read fails is a failure
// of that copy: the bill in the window stays as it was, and no save afterwards reports success.
#include <gtest/gtest.h>

#include <algorithm>

#include "notice_fixture.hpp"

namespace {

using OrderCopyFailure = NoticeTest;

// An empty list gives false, so a negative check with this helper also passes when no box was
// shown at all. The fragment may stand anywhere in an entry.
bool Shown(const std::vector<std::string>& texts, const std::string& fragment) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
}

// The table is dropped after btadd, so the window and its new head row are already in place and
// the order copy is what meets the failing read.
TEST_F(OrderCopyFailure, ANewBillWhoseOrderLinesCannotBeReadGetsNothingAndIsNotSaved) {
  w_outstock* w = OpenNotice();
  ASSERT_NE(w, nullptr);
  ui.PressTool(*w->ole_1, "btadd");
  ASSERT_EQ(sqlca.ExecuteScript("DROP TABLE b_outorder_detail"), 0) << sqlca.SQLErrText;

  ui.Choose(*w->dw_head, 1, "order_id", "OR1");
  // The order number must go back to null as well: a head naming OR1 without lines would pass the
  // save's order check.
  EXPECT_TRUE(w->dw_head->GetItem(1, "order_id").IsNull()) << "the head keeps no order";
  EXPECT_TRUE(w->dw_head->GetItem(1, "customer").IsNull()) << "nothing of the order was copied";
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  EXPECT_TRUE(Shown(ui.events(), "dberror dw_outorder_detail")) << "the clerk is told the read failed";

  // The save finds the bill without its order, as nothing was copied.
  ui.ExpectBox("第1行出库订单号不能为空!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(Shown(ui.BoxTexts(), "保存成功"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0) << "no notice without lines";
}

// Here b_outorder_detail can still be read and the container read fails, so a copy that replaced
// the lines before reading the containers would show up as OR2's lines in dw_detail.
TEST_F(OrderCopyFailure, AStoredBillKeepsItsOrderLinesAndContainersWhenTheNewOrderCannotBeRead) {
  w_outstock* w = OpenNotice();
  ASSERT_NE(w, nullptr);
  AddFromOrder(*w, "OR1");
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  ASSERT_EQ(w->dw_detail->RowCount(), 2);
  // Taken before the failed choice, so the head can be compared with what OR1 had filled in.
  const std::string customer = Text(*w->dw_head, 1, "customer");
  ASSERT_EQ(sqlca.ExecuteScript("DROP TABLE b_outorder_container"), 0) << sqlca.SQLErrText;

  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  EXPECT_TRUE(Shown(ui.events(), "dberror dw_outorder_container"));
  EXPECT_EQ(Text(*w->dw_head, 1, "order_id"), "OR1");
  EXPECT_EQ(Text(*w->dw_head, 1, "customer"), customer);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_detail->DeletedCount(), 0) << "no stored line waits to be deleted";
  EXPECT_EQ(w->dw_container->RowCount(), 2);
  EXPECT_EQ(w->dw_container->DeletedCount(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607030001'"), 2);
}

}  // namespace
