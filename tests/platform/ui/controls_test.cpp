// tests/platform/ui/controls_test.cpp: the small controls scripts read back: a number edit mask
// shows its number through the mask and reads the number the clerk sees; radio groups; tab pages.
#include "ui_test_window.hpp"

namespace ui_test {
namespace {

TEST(Controls, NumberEditMaskShowsAndReadsItsNumber) {
  rt::ui::EditMask em_amount("em_amount");
  em_amount.SetMask("###,###,###.0000", rt::ui::EditMask::MaskKind::Number);
  struct Case {
    const char* typed;
    const char* shown;
    const char* number;  // "" = no number
  } cases[] = {
      {"12.5", "12.5000", "12.5"},
      {"1234567.25", "1,234,567.2500", "1234567.25"},
      {"", "", ""},
      {"abc", "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    em_amount.SetText(c.typed);
    EXPECT_EQ(em_amount.text(), c.shown);
    auto n = em_amount.Number();
    EXPECT_EQ(n ? n->Normalized().ToString() : "", c.number);
  }
}

TEST(Controls, RadioButtonsOfOneParentFormAGroup) {
  rt::ui::GroupBox gb_kind("gb_kind");
  auto& rb_a = gb_kind.Add<rt::ui::RadioButton>("rb_a");
  auto& rb_b = gb_kind.Add<rt::ui::RadioButton>("rb_b");
  rb_a.SetChecked(true);
  int clicks = 0;
  rb_b.on.clicked = [&clicks] { ++clicks; return std::nullopt; };
  EXPECT_EQ(rb_b.Click(), 0);
  EXPECT_TRUE(rb_b.checked());
  EXPECT_FALSE(rb_a.checked());
  EXPECT_EQ(clicks, 1);
}

TEST(Controls, TabSelectionChangeMayBeRefused) {
  rt::ui::Tab tab_1("tab_1");
  tab_1.AddPage("tabpage_1", "列表");
  tab_1.AddPage("tabpage_2", "明细");
  EXPECT_EQ(tab_1.selectedtab(), 1);
  std::vector<std::string> seen;
  long refuse = 0;
  tab_1.on.selectionchanging = [&refuse](int, int) { return rt::ui::EventResult(refuse); };
  tab_1.on.selectionchanged = [&seen](int o, int n) {
    seen.push_back(std::to_string(o) + "->" + std::to_string(n));
    return std::nullopt;
  };
  EXPECT_EQ(tab_1.SelectTab(2), 1);
  EXPECT_EQ(tab_1.SelectTab(2), 1);
  refuse = 1;
  EXPECT_EQ(tab_1.SelectTab(1), -1);
  EXPECT_EQ(tab_1.SelectTab(3), -1);
  EXPECT_EQ(tab_1.selectedtab(), 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"1->2"}));
  EXPECT_EQ(tab_1.Page(2)->text(), "明细");
}

}  // namespace
}  // namespace ui_test
