// tests/outbound/notice/notice_fixture.hpp: NoticeTest, the notice window on the bill windows'
// data set (tests/outbound/bill_fixture.hpp). Tests open the window from the frame menu.
#pragma once

#include <string>

#include "outbound/notice/w_outstock.hpp"
#include "outbound/notice/w_print_outstock.hpp"
#include "platform/ui/registry.hpp"
#include "tests/outbound/bill_fixture.hpp"

class NoticeTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    Register<w_outstock>("w_outstock");
    Register<w_print_outstock>("w_print_outstock");
  }

  w_outstock* OpenNotice() {
    rt::ui::MenuItem* item = m_main().Item("m_出库通知");
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_outstock>("w_outstock");
  }

  // The clerk adds a notice and chooses an order no bill was made from yet.
  void AddFromOrder(w_outstock& w, const std::string& order) {
    ui.PressTool(*w.ole_1, "btadd");
    ASSERT_EQ(w.dw_head->RowCount(), 1);
    ui.Choose(*w.dw_head, 1, "order_id", order);
    ui.Choose(*w.dw_head, 1, "pick_type", "自提");
  }

  // The clerk saves a notice from OR1 whose two container numbers are the same: the container
  // save refuses it, and the head keeps the bill id drawn for the next try.
  void SaveRefusedByDuplicateContainers(w_outstock& w) {
    w.dw_container->SetItem(2, "containerid", S("CN1"));
    ui.ExpectBox("第1行和第2行箱号重复", 1);
    ui.ExpectBox("保存箱号信息失败", 1);
    ui.PressTool(*w.ole_1, "btsave");
  }
};
