// tests/outbound/picking/window_test.cpp: the picking window's definition and its commands:
// the list of prepared bills, placement by the resize event, the disabled container buttons,
// add, delete, next, the bill-id function and the loading-staff parameter.
#include <gtest/gtest.h>

#include "host/frame/w_loadman.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "picking_fixture.hpp"

namespace {

class StubConfirm : public rt::ui::Window {
 public:
  StubConfirm() : rt::ui::Window("w_commit_outstock") {}
};

using PickingWindow = PickingTest;

TEST_F(PickingWindow, OpensAtTheTopWithThePreparedBillsNewestFirst) {
  InsertBill("OS2607020001", "OR1", "3");      // picked: not listed
  InsertBill("OS2607020002", "OR1", "1");      // a notice: not listed
  InsertBill("OS2607030001", "OR-none", "2");  // prepared, order missing: not listed
  InsertBill("OS2606300005", "OR1", "2");      // prepared on an earlier day

  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "拣货");
  EXPECT_EQ(w->tag(), "m404");
  EXPECT_EQ(w->y(), 0);
  EXPECT_FALSE(w->ib_edit_detail);
  ASSERT_EQ(w->dw_list1->RowCount(), 3);
  EXPECT_EQ(w->dw_list1->GetItemString(1, "billid"), kBill3);
  EXPECT_EQ(w->dw_list1->GetItemString(2, "billid"), kBill1);
  EXPECT_EQ(w->dw_list1->GetItemString(3, "billid"), "OS2606300005");
  // OR1: 30 June + 10 days is still ahead; OR2: 1 June + 1 day has run out.
  EXPECT_EQ(w->dw_list1->view().CellProperty(2, "billid", "background.color"), kLightYellow);
  EXPECT_EQ(w->dw_list2->view().CellProperty(1, "billid", "background.color"), kLightRed);
  for (rt::ui::CommandButton* b : {w->cb_add, w->cb_del, w->cb_save}) EXPECT_FALSE(b->enabled());
  EXPECT_FALSE(w->dw_outorder_head->visible());
  EXPECT_FALSE(w->dw_outorder_detail->visible());
  EXPECT_FALSE(w->dw_prepare_outstock_detail->visible());
  EXPECT_EQ(w->dw_container->dataobject(), "d_picking_outstock_container");
}

TEST_F(PickingWindow, ResizePlacesTheTwoButtonsFromTheWindowsWidth) {
  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  const struct {
    int width, memo_x, loadman_x;
  } cases[] = {
      {4142, 3645, 3165},  // the design width, placed at opening
      {4642, 4145, 3665},  // 500 wider: both move 500 to the right
      {977, 480, 0},       // the loading-staff button reaches the left edge
      {900, 403, -77},     // narrower: it leaves the window at the left
  };
  for (const auto& c : cases) {
    if (c.width != 4142) {
      w->Resize(c.width, 2388);
      w->TriggerEvent("resize", {0, c.width, 2388});
    }
    EXPECT_EQ(w->cb_weight_memo->x(), c.memo_x) << c.width;
    EXPECT_EQ(w->cb_loadman->x(), c.loadman_x) << c.width;
    EXPECT_EQ(w->cb_loadman->y(), 232) << c.width;
    EXPECT_EQ(w->cb_weight_memo->width(), 457) << c.width;
  }
}

TEST_F(PickingWindow, AddChangesNothingAndEveryDeleteIsRefused) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_detail, 1, "memo", "未存");
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(w->dw_head->RowCount(), 1);
  ASSERT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_detail->GetItemString(1, "memo"), "未存");

  // Lines current, then the head current: the frame asks, the guard refuses both silently.
  for (rt::ui::DataWindow* current : {w->dw_detail, w->dw_head}) {
    ui.Focus(*current);
    ui.ExpectBox("确定要删除吗?", 1);
    ui.PressTool(*w->ole_1, "btdelete");
  }
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill1)}), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = ?", {S(kBill1)}), 1);
}

TEST_F(PickingWindow, NextHandsOverToConfirmationOnlyWhenItsItemIsEnabled) {
  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  ui.PressTool(*w->ole_1, "btnext");  // no confirmation window: the item is disabled
  EXPECT_EQ(rt::ui::FindOpen("w_picking_outstock"), w);

  Register<StubConfirm>("w_commit_outstock");
  // Unsaved edits: the clerk keeps them, and the window stays.
  ui.SelectTab(*w->tab_1, 2);
  ui.TypeInto(*w->dw_detail, 1, "memo", "未存");
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_EQ(rt::ui::FindOpen("w_commit_outstock"), nullptr);
  EXPECT_EQ(rt::ui::FindOpen("w_picking_outstock"), w);

  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.PressTool(*w->ole_1, "btnext");
  EXPECT_NE(rt::ui::FindOpen("w_commit_outstock"), nullptr);
  EXPECT_EQ(rt::ui::FindOpen("w_picking_outstock"), nullptr);
}

TEST_F(PickingWindow, BillIdFunctionCountsOnTheHostsDate) {
  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->wf_get_outstock_id(), "OS2607030001");
  InsertBill("OS2607030041", "OR1", "1");
  EXPECT_EQ(w->wf_get_outstock_id(), "OS2607030042");
  EXPECT_FALSE(sqlca.InTransaction());  // it reserves nothing
}

TEST(PickingLoadmanParm, TotalsFilledToTenCharactersLongerOnesKeptWhole) {
  const struct {
    const char *weight, *volume, *expected;
  } cases[] = {
      {"12.5", "0", "H12.5      0         OS0910270001"},
      {"1234567.25", "3", "H1234567.253         OS0910270001"},    // exactly 10: no blank
      {"123456789.25", "3", "H123456789.253         OS0910270001"},  // 12: kept whole
      {"0", "1234567890.5", "H0         1234567890.5OS0910270001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(w_picking_outstock::wf_loadman_parm(c.weight, c.volume, "OS0910270001"), c.expected)
        << c.weight << " " << c.volume;
  }
}

TEST_F(PickingWindow, ButtonsOpenTheMemoAndLoadingStaffWindowsOfTheBillShown) {
  Register<w_weight_memo_outstock>("w_weight_memo_outstock");
  // No prepared bill: nothing is shown, and neither button opens anything.
  Exec("UPDATE b_outstock SET status = '3'");
  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_head->RowCount(), 0);
  ui.Click(*w->cb_loadman);
  ui.Click(*w->cb_weight_memo);
  EXPECT_EQ(rt::ui::FindOpen("w_loadman"), nullptr);
  EXPECT_EQ(rt::ui::FindOpen("w_weight_memo_outstock"), nullptr);

  // A bill without lines: totals 0, and no missing row is read.
  Exec("UPDATE b_outstock SET status = '2'");
  Exec("DELETE FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill3)});
  Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0 WHERE materiel_code = 'M3'");
  w->dw_list1->Retrieve();
  ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
  ASSERT_EQ(w->dw_detail->RowCount(), 0);
  const struct {
    const char* billid;
    const char* weight;
    const char* volume;
  } shown[] = {{kBill3, "0", "0"}, {kBill1, "4.5", "0"}};
  for (const auto& c : shown) {
    if (c.billid == kBill1) {
      ui.ClickRow(*w->dw_list1, 2, "billid");
      ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill1);
      ui.TypeInto(*w->dw_detail, 1, "weight_fact", "4.5");  // accepted, not saved: counted
    }
    ui.Click(*w->cb_loadman);
    auto* loadman = rt::ui::FindOpenAs<w_loadman>("w_loadman");
    ASSERT_NE(loadman, nullptr) << c.billid;
    auto parm = w_loadman::wf_parse(loadman->is_parm);
    ASSERT_TRUE(parm.has_value()) << loadman->is_parm;
    EXPECT_EQ(loadman->is_parm.size(), 21u + std::string(c.billid).size()) << loadman->is_parm;
    EXPECT_EQ(rt::Decimal::Parse(parm->weight), rt::Decimal::Parse(c.weight)) << c.billid;
    EXPECT_EQ(rt::Decimal::Parse(parm->volume), rt::Decimal::Parse(c.volume)) << c.billid;
    EXPECT_EQ(parm->billid, c.billid);
    ui.CloseByUser(*loadman);
  }

  ui.Click(*w->cb_weight_memo);  // unsaved edits: opened at once, no question
  EXPECT_NE(rt::ui::FindOpen("w_weight_memo_outstock"), nullptr);
}

}  // namespace
