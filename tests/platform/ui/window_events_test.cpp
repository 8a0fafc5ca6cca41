// tests/platform/ui/window_events_test.cpp: events by name: a derived window's override that runs
// its ancestor first and one that replaces it; the default result; unknown names; focus.
#include "ui_test_window.hpp"

namespace ui_test {
namespace {

TEST_F(UiTest, OverrideRunsItsAncestorFirstOrReplacesIt) {
  // The window is held as its ancestor type, yet the child's code runs: the ancestor's constructor
  // registers lambdas that call the virtual methods, so TriggerEvent reaches whichever override
  // the object has.
  auto& w = OpenBase("w_test_child");
  EXPECT_EQ(w.class_name(), "w_test_child");
  w.TriggerEvent("ue_save");
  // The 0 is the child's own answer; had the ancestor run, its line would stand in the trace as
  // well.
  EXPECT_EQ(w.TriggerEvent("ue_save_before"), 0);
  EXPECT_EQ(w.trace, (std::vector<std::string>{"base ue_save", "child ue_save",
                                               "child ue_save_before"}));
  // The ancestor alone answers its own.
  auto& base = OpenBase();
  EXPECT_EQ(base.TriggerEvent("ue_save_before"), 1);
}

TEST_F(UiTest, EventWithoutValueAnswersTheMessageReturnValue) {
  auto& w = OpenBase();
  EXPECT_EQ(w.TriggerEvent("ue_noreturn"), 0);
  EXPECT_EQ(w.TriggerEvent("ue_save"), 0);
  // The fixture resets the message before each test, so the two answers above were 0. Setting 7
  // shows that the default is read at the time of the call.
  rt::ui::message().return_value = 7;
  EXPECT_EQ(w.TriggerEvent("ue_noreturn"), 7);
  EXPECT_EQ(w.TriggerEvent("open"), 7) << "a window event with no script";
  // The handler's explicit 0 wins over the 7 still standing in the message.
  EXPECT_EQ(w.TriggerEvent("dw_list.retrieveend", {5L}), 0) << "a script that returns 0";
}

TEST_F(UiTest, UnknownEventNamesAnswerMinusOneAndRunNothing) {
  auto& w = OpenBase();
  for (const char* name : {"ue_missing", "dw_missing.clicked", "dw_list.nosuchevent", "cb_ok.x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(w.TriggerEvent(name), -1);
  }
  EXPECT_TRUE(w.trace.empty());
  EXPECT_EQ(w.TriggerEvent("cb_ok.clicked"), 0) << "a control event by name";
}

TEST_F(UiTest, OneControlHasTheFocus) {
  auto& w = OpenBase();
  std::vector<std::string> seen;
  w.dw_list->on.getfocus = [&seen] { seen.push_back("get"); return std::nullopt; };
  w.dw_list->on.losefocus = [&seen] { seen.push_back("lose"); return std::nullopt; };
  EXPECT_EQ(front.Focus(*w.dw_list), 1);
  EXPECT_EQ(w.GetFocus(), w.dw_list);
  EXPECT_EQ(w.cb_ok->SetFocus(), 1);
  EXPECT_EQ(w.GetFocus(), w.cb_ok);
  EXPECT_FALSE(w.dw_list->HasFocus());
  // Checked before the focus returns to dw_list below, which would add another "get".
  EXPECT_EQ(seen, (std::vector<std::string>{"get", "lose"}));
  w.cb_ok->SetEnabled(false);
  EXPECT_EQ(w.dw_list->SetFocus(), 1);
  EXPECT_EQ(w.cb_ok->SetFocus(), -1) << "a disabled control takes no focus";
}

TEST_F(UiTest, ControlsKeepCreationOrderAndParents) {
  auto& w = OpenBase();
  // The three are tab_1, cb_ok and ole_1; both data windows hang under the tab page, and Find
  // still reaches them by name.
  ASSERT_EQ(w.children().size(), 3u);
  EXPECT_EQ(w.children()[0]->name(), "tab_1");
  EXPECT_EQ(w.children()[1]->name(), "cb_ok");
  EXPECT_EQ(w.dw_list->parent(), w.tabpage_1);
  EXPECT_EQ(w.dw_list->window(), &w);
  EXPECT_EQ(w.Find("dw_list2"), w.dw_list2);
  w.cb_ok->BringToFront();
  EXPECT_GT(w.cb_ok->z_order(), w.ole_1->z_order());
}

}  // namespace
}  // namespace ui_test
