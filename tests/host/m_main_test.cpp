// tests/host/m_main_test.cpp: the frame menu opens each workflow window by class, brings an open
// one forward instead of opening a second, and disables the items of classes not built.
#include "host/menu/m_main.hpp"
#include "tests/host/test_bill_window.hpp"

namespace {
class w_outstock_stub : public w_test_bill {
 public:
  w_outstock_stub() : w_test_bill("w_outstock") {}
};
}

TEST_F(BillWindowTest, Menu_OpensRegisteredWindowsOnly) {
  Register<w_outstock_stub>("w_outstock");
  rt::ui::MenuItem* notice = m_main().Item("m_出库通知");
  rt::ui::MenuItem* prepare = m_main().Item("m_出库准备");
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(prepare, nullptr);
  ASSERT_NE(m_main().Item("m_出库管理"), nullptr);
  EXPECT_TRUE(notice->enabled());
  EXPECT_FALSE(prepare->enabled());  // no preparation window in this build of the test
  EXPECT_EQ(ui.ChooseMenuItem(*notice), 1);
  rt::ui::Window* first = rt::ui::FindOpen("w_outstock");
  ASSERT_NE(first, nullptr);
  notice->TriggerClicked();
  EXPECT_EQ(rt::ui::WindowRegistry::Instance().OpenWindows().size(), 2u);  // w_test_bill + one notice
  EXPECT_EQ(rt::ui::FindOpen("w_outstock"), first);
  EXPECT_EQ(prepare->TriggerClicked(), -1);
  EXPECT_EQ(rt::ui::FindOpen("w_prepare_outstock"), nullptr);
}

TEST_F(BillWindowTest, CloseTool_AsksBeforeDroppingChanges) {
  w->dw_head->SetItem(1, "memo", S("typed"));
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  w->ole_1->Press("btclose");
  ASSERT_EQ(rt::ui::FindOpen("w_test_bill"), w);
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  w->ole_1->Press("btclose");
  EXPECT_EQ(rt::ui::FindOpen("w_test_bill"), nullptr);
}
