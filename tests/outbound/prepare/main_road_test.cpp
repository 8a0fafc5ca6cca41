// tests/outbound/prepare/main_road_test.cpp: a clerk prepares a notice end to end with the real
// dialogs: a typed space, stock chosen on the floor plan with the split question, Ctrl+S, save,
// confirm (locks by fee unit, status "2"); then voids the other notice.
#include <gtest/gtest.h>

#include "outbound/space/w_space_select_outstock.hpp"
#include "prepare_fixture.hpp"

namespace {

class MainRoad : public PrepareTest {
 protected:
  void SetUp() override {
    PrepareTest::SetUp();
    Register<w_space_select_outstock>("w_space_select_outstock");  // the real chooser
  }
  // The clerk double-clicks line `row`'s space and, in the chooser, picks the stock on `space`.
  void PickOnPlan(w_prepare_outstock& w, long row, const std::string& space) {
    ui.OnModal("w_space_select_outstock", [&](rt::ui::Window& d) {
      auto& chooser = dynamic_cast<w_space_select_outstock&>(d);
      for (long r = 1; r <= chooser.dw_select_space->RowCount(); ++r) {
        if (chooser.dw_select_space->GetItemString(r, "c_space_id") == space) {
          ui.ClickRow(*chooser.dw_select_space, r);
        }
      }
      ui.Click(*chooser.cb_1);
    });
    ui.DoubleClickRow(*w.dw_detail, row, "space_id");
  }
};

TEST_F(MainRoad, ANoticeIsGivenSpacesSplitSavedAndConfirmedAndAnotherVoided) {
  InsertNotice("OS2607010001", "OR3");
  InsertPlanLine("OS2607010001", "M1", "B1", "", "100", "50", "20");  // more than any one space
  InsertPlanLine("OS2607010001", "M2", "B2", "", "4", "0.4", "12");
  InsertNotice("OS2607010002", "OR2");
  Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, amount) VALUES "
       "(1, 'OS2607010002', 10)");
  Exec("INSERT INTO f_fee_recieve (recievable_id, amount) VALUES (1, 10)");
  w_prepare_outstock* w = OpenAndLoad(2);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");

  ui.TypeInto(*w->dw_detail, 2, "space_id", "B-");
  EXPECT_EQ(Text(*w->dw_detail, 2, "space_id"), "B-01");

  // A-02 holds 80 units, 40 t: short; yes keeps 80 there and splits 20 off.
  ui.ExpectBox("所选仓位数量为：80，重量为：40不够出库计划数量", 1);
  PickOnPlan(*w, 1, "A-02");
  ASSERT_EQ(w->dw_detail->RowCount(), 3);
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "A-02");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "amount_plan"), "80");
  EXPECT_EQ(Dec(*w->dw_detail, 2, "amount_plan"), "20");
  PickOnPlan(*w, 2, "A-01");  // the rest fits on A-01: no question
  EXPECT_EQ(Text(*w->dw_detail, 2, "space_id"), "A-01");

  SplitWithDialog(*w, 3, [&](w_split& d) {
    ui.TypeInto(*d.em_amount, "1");
    ui.Click(*d.cb_split);
  });
  ASSERT_EQ(w->dw_detail->RowCount(), 4);

  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607010001'"), 4);

  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010001"), "2");
  EXPECT_EQ(Locked("A-02", "M1"), "80/40");
  EXPECT_EQ(Locked("A-01", "M1"), "20/10");
  EXPECT_EQ(Locked("B-01", "M2"), "4/12");
  ASSERT_EQ(w->dw_list1->RowCount(), 1);

  // The list's refresh brought the other notice onto the page; it is voided.
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010002");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010002作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf("OS2607010002"), "0");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 0);
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  EXPECT_EQ(w->dw_head->RowCount(), 0);
}

}  // namespace
