// tests/platform/ui/controls_test.cpp: the small controls scripts read back: a number edit mask
// shows its number through the mask, reads the number the clerk sees and takes only what its
// digits and range let through; radio groups; tab pages.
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

// The clerk types only what the field lets through: the mask's digits and the range setting
// ("0~" of the split dialog's amount). The headless clerk is held to the same.
TEST_F(UiTest, EditMaskTakesOnlyItsDigitsAndRange) {
  auto& w = OpenBase();
  auto& em_weight = w.Add<rt::ui::EditMask>("em_weight");
  em_weight.SetMask("###,###.0000", rt::ui::EditMask::MaskKind::Number);
  em_weight.SetMinMax(rt::Decimal::FromInt(0), rt::Decimal::FromInt(1000));
  struct Case {
    const char* typed;
    bool taken;
  } cases[] = {{"999.5", true}, {"0", true}, {"", true},          {"1,000", true},
               {"-5", false},   {"1000.0001", false}, {"1.12345", false}, {"abc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(em_weight.Takes(c.typed), c.taken);
  }
  em_weight.SetMinMax(std::nullopt, std::nullopt);
  EXPECT_FALSE(em_weight.Takes("1234567")) << "six digits before the point";
  EXPECT_TRUE(em_weight.Takes("-123456.1234"));

  em_weight.SetMinMax(rt::Decimal::FromInt(0), std::nullopt);
  front.TypeInto(em_weight, "12.5");
  EXPECT_EQ(em_weight.text(), "12.5000");
  front.TypeInto(em_weight, "-5");
  EXPECT_EQ(em_weight.text(), "12.5000") << "refused, the text left as it was";
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_NE(unexpected[0].find("em_weight"), std::string::npos) << unexpected[0];
  unexpected.clear();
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
