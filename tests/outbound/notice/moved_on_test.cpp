// tests/outbound/notice/moved_on_test.cpp: a notice page loaded before the bill moved on (another
// window prepared or voided it) stores nothing more of it: neither an edit of its lines, whose
// stock locks only the later windows move, nor a deletion of the bill or a line.
#include <gtest/gtest.h>

#include "notice_fixture.hpp"

namespace {

class MovedOn : public NoticeTest {
 protected:
  static constexpr const char* kBill = "OS2607030001";
  // A notice of OR1 saved through the window, given its space by a preparation save and shown
  // again, then moved on elsewhere to `status` ("2": its lines' plan locked on SP1).
  w_outstock* SavedThenPreparedElsewhere(const char* status) {
    w_outstock* w = OpenNotice();
    AddFromOrder(*w, "OR1");
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_TRUE(w->ib_save_success);
    EXPECT_EQ(Text(*w->dw_head, 1, "billid"), kBill);
    Exec("UPDATE b_outstock_detail SET space_id = 'SP1'");
    ui.PressTool(*w->ole_1, "btquery");
    ui.SelectTab(*w->tab_1, 2);
    ui.ClickRow(*w->dw_list2, 1, "billid");
    EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "SP1");
    Exec("UPDATE b_outstock SET status = ?", {S(status)});
    if (std::string(status) == "2") {
      Exec("UPDATE b_stock_sum SET lock_num = CASE materiel_code WHEN 'M1' THEN 10 ELSE 4 END, "
           "lock_weight = CASE materiel_code WHEN 'M1' THEN 5 ELSE 12 END WHERE space_id = 'SP1'");
    }
    return w;
  }
  std::string Lines() {
    std::string text;
    for (const char* m : {"M1", "M2"}) {
      text += DecimalText("SELECT amount_plan FROM b_outstock_detail WHERE materiel_code = ?",
                          {S(m)}) + " ";
    }
    return text + std::to_string(Count("SELECT COUNT(*) FROM b_outstock_detail"));
  }
};

TEST_F(MovedOn, AnEditOfABillPreparedOrVoidedMeanwhileIsRefused) {
  for (const char* status : {"2", "0"}) {
    SCOPED_TRACE(status);
    w_outstock* w = SavedThenPreparedElsewhere(status);
    ASSERT_NE(w, nullptr);
    ui.TypeInto(*w->dw_detail, 1, "amount_plan", "3");
    ui.ExpectBox(std::string("单据") + kBill + "已不是出库通知状态,无法保存!", 1);
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_FALSE(w->ib_save_success);
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(Lines(), "10 4 2");
    EXPECT_EQ(StatusOf(kBill), status);
    rt::ui::WindowRegistry::Instance().CloseAll();
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    Exec("DELETE FROM b_outstock_container");
    Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0");
  }
}

TEST_F(MovedOn, NeitherTheBillNorALineOfAPreparedBillIsDeleted) {
  w_outstock* w = SavedThenPreparedElsewhere("2");
  ASSERT_NE(w, nullptr);
  ui.ClickRow(*w->dw_detail, 2, "memo");
  ui.ExpectBox("确定要删除吗?", 1);
  ui.ExpectBox(std::string("单据") + kBill + "已不是出库通知状态,无法保存!", 1);
  ui.PressTool(*w->ole_1, "btdelete");
  EXPECT_EQ(Lines(), "10 4 2");

  ui.Focus(*w->dw_head);
  ui.ExpectBox("确定要删除吗?", 1);
  ui.ExpectBox(std::string("单据") + kBill + "已不是出库通知状态,无法删除!", 1);
  ui.PressTool(*w->ole_1, "btdelete");
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(StatusOf(kBill), "2");
  EXPECT_EQ(Lines(), "10 4 2");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 2);
}

}  // namespace
