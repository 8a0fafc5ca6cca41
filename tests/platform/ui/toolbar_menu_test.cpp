// tests/platform/ui/toolbar_menu_test.cpp: a toolbar tool and a menu item reach their window by
// name; disabled ones cannot be pressed or chosen by the clerk; changes reach the front end.
#include "platform/ui/menu.hpp"
#include "ui_test_window.hpp"

namespace ui_test {
namespace {

struct CountChanges : rt::ui::ControlObserver {
  int content = 0;
  void ControlChanged(rt::ui::Control&, rt::ui::Change change) override {
    content += change == rt::ui::Change::Content ? 1 : 0;
  }
};

TEST_F(UiTest, ToolRaisesItsWindowEvent) {
  auto& w = OpenBase("w_test_child");
  EXPECT_EQ(front.PressTool(*w.ole_1, "btsave"), 0);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"base ue_save", "child ue_save"}));
  EXPECT_EQ(w.ole_1->Press("btnothing"), -1);
  EXPECT_EQ(w.ole_1->Press("btprint"), -1) << "a tool whose event the window lacks";
}

TEST_F(UiTest, DisabledToolIsNotPressedAndChangesAreTold) {
  auto& w = OpenBase();
  CountChanges seen;
  w.ole_1->AddObserver(&seen);
  w.ole_1->Tool("btsave")->SetEnabled(false);
  w.ole_1->Tool("btsave")->SetCaption("返审");
  EXPECT_EQ(seen.content, 2);
  EXPECT_EQ(w.ole_1->Tool("toolbar", "btsave")->caption(), "返审");
  EXPECT_EQ(w.ole_1->Press("btsave"), -1);
  EXPECT_EQ(front.PressTool(*w.ole_1, "btsave"), -1);
  EXPECT_EQ(unexpected, (std::vector<std::string>{"cannot press tool btsave: disabled"}));
  EXPECT_TRUE(w.trace.empty());
  unexpected.clear();
  w.ole_1->RemoveObserver(&seen);
}

TEST_F(UiTest, MenuItemTriggeredByName) {
  rt::ui::Menu m_main("m_main");
  auto& sub = m_main.Add("m_出库管理", "出库管理");
  auto& prepare = sub.Add("m_出库准备", "出库准备");
  int opened = 0;
  prepare.clicked = [&opened] { ++opened; return std::nullopt; };

  rt::ui::MenuItem* item = m_main.Item("m_出库准备");
  ASSERT_EQ(item, &prepare);
  EXPECT_EQ(item->TriggerEvent("clicked"), 0);
  EXPECT_EQ(item->TriggerEvent("selected"), -1);
  EXPECT_EQ(front.ChooseMenuItem(*item), 0);
  EXPECT_EQ(opened, 2);

  // A script triggers a disabled item (it tests `enabled` itself); the clerk cannot choose it.
  sub.SetEnabled(false);
  EXPECT_EQ(item->Choose(), -1);
  EXPECT_EQ(front.ChooseMenuItem(*item), -1);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(unexpected.size(), 1u);
  unexpected.clear();
  EXPECT_EQ(item->TriggerClicked(), 0);
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(m_main.Item("m_nothing"), nullptr);

  rt::ui::Menu m_split("m_split");
  m_split.Add("m_拆分", "拆分");
  m_split.PopMenu(10, 20);
  EXPECT_EQ(front.events().back(), "popup m_split");
}

}  // namespace
}  // namespace ui_test
