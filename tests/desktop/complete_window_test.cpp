// tests/desktop/complete_window_test.cpp: the completion window through its real widgets on the
// demo data: the confirmed bills listed, the head's outbound time picked from its drop-down
// calendar, and a picture of the detail page.
#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include "desktop/dw_form.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

using CompleteWindowTest = DesktopTest;

TEST_F(CompleteWindowTest, OutboundTimeIsPickedFromTheCalendar) {
  QAction* item = frame->menu_binding()->Action("m_出库完成");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  Settle();
  auto* window = rt::ui::FindOpenAs<w_complete_outstock>("w_complete_outstock");
  ASSERT_NE(window, nullptr);
  EXPECT_GE(window->dw_list1->RowCount(), 2) << "the demo's picked and confirmed bills";
  window->tab_1->SelectTab(2);
  Settle();

  desktop::DwForm* head = Form(*window, *window->dw_head);
  ASSERT_NE(head, nullptr);
  auto* out_time = qobject_cast<QLineEdit*>(head->Editor("out_time"));
  ASSERT_NE(out_time, nullptr);
  auto* memo = qobject_cast<QLineEdit*>(head->Editor("memo"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->findChild<QAction*>("wms_calendar_drop"), nullptr) << "only dates drop down";
  QAction* drop = out_time->findChild<QAction*>("wms_calendar_drop");
  ASSERT_NE(drop, nullptr);

  out_time->setFocus();
  drop->trigger();
  Settle();
  auto* calendar = out_time->findChild<QCalendarWidget*>();
  ASSERT_NE(calendar, nullptr);
  const QDate day(2026, 7, 15);
  calendar->setSelectedDate(day);
  emit calendar->clicked(day);
  Settle();
  // The stamp of the opening keeps its time of day; the day is the one picked.
  const std::string picked = window->dw_head->GetItemString(1, "out_time");
  EXPECT_EQ(picked.substr(0, 10), "2026-07-15") << picked;
  EXPECT_EQ(out_time->text().left(10).toStdString(), "2026-07-15");
  EXPECT_FALSE(window->ole_1->Tool("btsave")->enabled()) << "completion stores through 确认 only";
  EXPECT_TRUE(NotBlank(Picture(*window, "complete")));
}

}  // namespace

namespace {

// The demo's two completion bills: OR0401's is completed and leaves the list with its stock
// booked out; OR0402's, paid at once without a receipt, is refused.
TEST_F(CompleteWindowTest, DemoBillsCompleteOrAreRefusedForTheirFee) {
  QAction* item = frame->menu_binding()->Action("m_出库完成");
  ASSERT_NE(item, nullptr);
  item->trigger();
  Settle();
  auto* window = rt::ui::FindOpenAs<w_complete_outstock>("w_complete_outstock");
  ASSERT_NE(window, nullptr);
  QAction* confirm = nullptr;
  for (QAction* a : frontend.View(*window)->findChildren<QAction*>("btconfirm")) confirm = a;
  ASSERT_NE(confirm, nullptr);
  auto show = [&](const std::string& order) {
    for (long row = 1; row <= window->dw_list2->RowCount(); ++row) {
      if (window->dw_list2->GetItemString(row, "order_id") == order) {
        scripted_answers.push_back(1);  // drop the stamped outbound time of the first bill
        window->dw_list2->SetRow(row);
        Settle();
        return window->dw_head->GetItemString(1, "order_id") == order;
      }
    }
    return false;
  };

  ASSERT_TRUE(show("OR0402"));
  window->dw_head->SetItem(1, "out_time", rt::Value::FromString("2026-12-26 10:00:00"));
  confirm->trigger();
  Settle();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "请先完成出库收费再进行出库确认！");

  scripted_answers.clear();
  ASSERT_TRUE(show("OR0401"));
  const std::string billid = window->dw_head->GetItemString(1, "billid");
  window->dw_head->SetItem(1, "out_time", rt::Value::FromString("2026-12-26 10:00:00"));
  const std::string on_hand = Scalar("SELECT stock_num FROM b_stock_sum WHERE batchno = 'B2408'");
  confirm->trigger();
  Settle();
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + billid + "'"), "9");
  EXPECT_EQ(Scalar("SELECT stock_num || '/' || lock_num FROM b_stock_sum WHERE batchno = 'B2408'"),
            "60.0/0.0")
      << "was " << on_hand;
  for (long row = 1; row <= window->dw_list1->RowCount(); ++row) {
    EXPECT_NE(window->dw_list1->GetItemString(row, "billid"), billid);
  }
}

}  // namespace
