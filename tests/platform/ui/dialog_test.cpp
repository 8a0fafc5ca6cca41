// tests/platform/ui/dialog_test.cpp: windows by class name: a modal dialog answering a record, one
// closed without an answer (no stale record), one closing inside its open; message boxes answered
// by script, and the loud failure of one nobody expected.
#include <stdexcept>

#include "ui_test_window.hpp"

namespace ui_test {
namespace {

using rt::ui::Window;

struct str_pick {
  std::string code;
  bool bln_cancel = false;
};

// A modal picker: answers the typed code as a record, or closes without an answer; without a
// record coming in it closes inside its own open.
class w_pick : public Window {
 public:
  w_pick() : Window("w_pick") {
    SetModal(true);
    sle_code = &Add<rt::ui::SingleLineEdit>("sle_code");
    cb_ok = &Add<rt::ui::CommandButton>("cb_ok");
    cb_close = &Add<rt::ui::CommandButton>("cb_close");
    cb_ok->on.clicked = [this] { return cb_ok_clicked(); };
    cb_close->on.clicked = [this] { return cb_close_clicked(); };
  }
  rt::ui::SingleLineEdit* sle_code;   // owned by the window
  rt::ui::CommandButton* cb_ok;       // owned by the window
  rt::ui::CommandButton* cb_close;    // owned by the window

  EventResult open() override {
    const auto* in = rt::ui::RecordAs<str_pick>(rt::ui::message().record_parm);
    if (in == nullptr) {
      rt::ui::Close(*this);
      return std::nullopt;
    }
    sle_code->SetText(in->code);
    return std::nullopt;
  }
  EventResult cb_ok_clicked() {
    rt::ui::CloseWithReturn(*this, std::any(str_pick{sle_code->text(), false}));
    return std::nullopt;
  }
  EventResult cb_close_clicked() {
    rt::ui::Close(*this);
    return std::nullopt;
  }
};

// Answers a string at once from its open, as a chooser with a single match does.
class w_auto : public Window {
 public:
  w_auto() : Window("w_auto") { SetModal(true); }
  EventResult open() override {
    rt::ui::CloseWithReturn(*this, "S-" + rt::ui::message().string_parm);
    return std::nullopt;
  }
};

class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    rt::ui::WindowRegistry::Instance().Register<w_pick>("w_pick");
    rt::ui::WindowRegistry::Instance().Register<w_auto>("w_auto");
  }
};

TEST_F(DialogTest, ModalDialogAnswersARecord) {
  front.OnModal("w_pick", [this](Window& w) {
    auto& pick = dynamic_cast<w_pick&>(w);
    EXPECT_EQ(pick.sle_code->text(), "A");  // the parameter came in
    front.TypeInto(*pick.sle_code, "A-07");
    front.Click(*pick.cb_ok);
  });
  Window* open = rt::ui::OpenWithParm("w_pick", std::any(str_pick{"A", false}));
  EXPECT_EQ(open, nullptr) << "a modal open returns once the dialog has closed";
  const auto* answer = rt::ui::RecordAs<str_pick>(rt::ui::message().record_parm);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->code, "A-07");
  EXPECT_EQ(front.events(), (std::vector<std::string>{"show w_pick", "modal w_pick",
                                                      "close w_pick"}));
  EXPECT_EQ(rt::ui::FindOpen("w_pick"), nullptr);
}

TEST_F(DialogTest, DialogClosedWithoutAnswerLeavesNoStaleRecord) {
  int run = 0;
  front.OnModal("w_pick", [this, &run](Window& w) {
    auto& pick = dynamic_cast<w_pick&>(w);
    front.Click(++run == 1 ? *pick.cb_ok : *pick.cb_close);
  });
  rt::ui::OpenWithParm("w_pick", std::any(str_pick{"first", false}));
  ASSERT_TRUE(rt::ui::IsValidRecord<str_pick>(rt::ui::message().record_parm));
  rt::ui::message().string_parm = "stale";
  rt::ui::OpenWithParm("w_pick", std::any(str_pick{"second", false}));
  EXPECT_FALSE(rt::ui::IsValidRecord<str_pick>(rt::ui::message().record_parm))
      << "neither the first answer nor the parameter sent comes back";
  EXPECT_EQ(rt::ui::message().string_parm, "");
}

TEST_F(DialogTest, DialogClosingInsideItsOpen) {
  // No modal script is registered: the dialog must never be shown or run.
  EXPECT_EQ(rt::ui::OpenWithParm("w_auto", "01"), nullptr);
  EXPECT_EQ(rt::ui::message().string_parm, "S-01");
  EXPECT_EQ(front.events(), (std::vector<std::string>{"close w_auto"}));
  // Without its record the picker closes in its open, answering nothing.
  EXPECT_EQ(rt::ui::Open("w_pick"), nullptr);
  EXPECT_FALSE(rt::ui::IsValidRecord<str_pick>(rt::ui::message().record_parm));
}

TEST_F(DialogTest, OpenWindowIsFoundByClassName) {
  EXPECT_EQ(rt::ui::Open("w_nowhere"), nullptr);
  auto& w = OpenBase();
  EXPECT_EQ(rt::ui::FindOpenAs<w_test_base>("w_test_base"), &w);
  w.trace.push_back("still the same window");
  EXPECT_EQ(rt::ui::Open("w_test_base"), &w) << "an open window is shown again, not made twice";
  EXPECT_EQ(w.trace, (std::vector<std::string>{"still the same window"}));
  EXPECT_EQ(rt::ui::WindowRegistry::Instance().OpenWindows().size(), 1u);
  EXPECT_EQ(rt::ui::Close(w), 1);
  EXPECT_EQ(rt::ui::Close(w), -1) << "closing twice does nothing";
  EXPECT_EQ(rt::ui::FindOpen("w_test_base"), nullptr);
}

TEST_F(DialogTest, ModalWithoutScriptFailsLoudly) {
  rt::ui::OpenWithParm("w_pick", std::any(str_pick{"x", false}));
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_EQ(unexpected[0], "modal window w_pick opened with no script");
  EXPECT_EQ(rt::ui::FindOpen("w_pick"), nullptr) << "closed so the opener does not hang";
  unexpected.clear();
}

TEST_F(DialogTest, MessageBoxAnsweredFromScript) {
  front.ExpectBox("还要继续吗", 2);
  int answer = rt::ui::MessageBox("提示", "客户单号X已经产生了\t1个出库单，\n还要继续吗",
                                  rt::ui::Icon::Question, rt::ui::Buttons::YesNo, 2);
  EXPECT_EQ(answer, 2);
  ASSERT_EQ(front.boxes().size(), 1u);
  EXPECT_EQ(front.boxes()[0].title, "提示");
  EXPECT_EQ(front.boxes()[0].text, "客户单号X已经产生了\t1个出库单，\n还要继续吗");
  EXPECT_EQ(front.boxes()[0].buttons, rt::ui::Buttons::YesNo);
  EXPECT_EQ(front.boxes()[0].default_button, 2);
  EXPECT_TRUE(front.Verify());
}

TEST_F(DialogTest, UnexpectedAndUnshownBoxesFailTheTest) {
  rt::ui::MessageBox("提示", "保存失败");
  front.ExpectBox("作废成功", 1);
  EXPECT_FALSE(front.Verify());
  EXPECT_EQ(unexpected, (std::vector<std::string>{
                            "unexpected message box \"提示\": 保存失败",
                            "expected message box never shown: \"作废成功\""}));
  unexpected.clear();
  // The default hook throws, so a test that sets none stops at the box.
  rt::ui::HeadlessFrontend strict;
  EXPECT_THROW(rt::ui::MessageBox("提示", "保存失败"), std::logic_error);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A sheet opened again comes forward; one opened with another string parameter (a memo window of
// another bill) is a window of its own, and its own parameter stays with it.
TEST_F(UiTest, OpenAgainBringsForwardOnlyForTheSameParameter) {
  Window* plain = rt::ui::Open("w_test_base");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(rt::ui::Open("w_test_base"), plain);

  Window* bill_a = rt::ui::OpenWithParm("w_test_child", "OS2607030001");
  Window* bill_b = rt::ui::OpenWithParm("w_test_child", "OS2607030002");
  ASSERT_NE(bill_a, nullptr);
  ASSERT_NE(bill_b, nullptr);
  EXPECT_NE(bill_a, bill_b);
  EXPECT_EQ(rt::ui::OpenWithParm("w_test_child", "OS2607030001"), bill_a);
  EXPECT_EQ(rt::ui::WindowRegistry::Instance().OpenWindows().size(), 3u);
}

}  // namespace
}  // namespace ui_test
