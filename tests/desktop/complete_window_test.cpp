// tests/desktop/complete_window_test.cpp: the completion window through its real widgets on the
// demo data: the confirmed bills listed, the head's outbound time picked from its drop-down
// calendar, and a picture of the detail page.
#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include "desktop/dw_form.hpp"
#include "desktop/menu_binding.hpp"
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
