// tests/outbound/space/split_test.cpp: the split dialog checks the typed amount and weight
// against the line's totals and answers a new record from its buttons; closed any other way it
// answers nothing. Also the split popup menu.
#include <functional>
#include <optional>

#include "outbound/space/m_split.hpp"
#include "outbound/space/w_split.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Runs the split dialog as a modal window with scripted typing and clicks, then checks the record
// it answers. A test builds the line's totals with Line and hands them to Split, which installs
// the script, opens the window by its registered name and afterwards reads the answer from the
// global message object. A cancel answers a record with bln_cancel set, while no record at all
// comes back as nullopt, and the tests keep the two apart. The last test needs no dialog and only
// looks at the popup menu.
class SplitTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    Register<w_split>("w_split");
  }
  // A null weight leaves dec_weight without a value, which the dialog treats differently from a
  // weight of 0. With amount 10 and weight 0 typed, a line without weight is refused with "拆分重量需大于
  // 0！", whereas a line weight of 0 gives a range ending at 0 that nothing can meet.
  static str_split Line(const char* amount, const char* weight) {
    str_split s;
    s.dec_amount = rt::Decimal::Parse(amount);
    if (weight != nullptr) s.dec_weight = rt::Decimal::Parse(weight); else s.dec_weight.reset();
    return s;
  }
  // Opens the dialog; `script` acts while it waits. Answers the record it answered, if any.
  std::optional<str_split> Split(std::optional<str_split> parm, std::function<void(w_split&)> script) {
    // Nothing here closes the dialog after the script, so a script that runs must leave it closed,
    // by a button or by rt::ui::Close.
    ui.OnModal("w_split", [&](rt::ui::Window& w) { script(dynamic_cast<w_split&>(w)); });
    if (parm) {
      rt::ui::OpenWithParm("w_split", std::any(*parm));
    } else {
      rt::ui::Open("w_split");
    }
    // The pointer refers to the message object's own record, so the value is copied out before
    // another dialog can replace it.
    const auto* answer = rt::ui::RecordAs<str_split>(rt::ui::message().record_parm);
    if (answer == nullptr) return std::nullopt;
    return *answer;
  }
  // Normalizing drops trailing zeros, so an amount shown as 10.0000 compares equal to the "10" in
  // the tables.
  static std::string Text(const rt::Decimal& d) { return d.Normalized().ToString(); }
  // A missing value gets its own text, so a test expecting "0" fails when the dialog leaves the
  // weight unset.
  static std::string Text(const std::optional<rt::Decimal>& d) { return d ? Text(*d) : "(empty)"; }
};

// Both ranges exclude their ends, and the amount is checked before the weight. cb_1 checks both
// fields, while cb_split checks the amount alone and answers weight 0 whatever was typed.
TEST_F(SplitTest, TypedAmountsAreCheckedAgainstTheLineAndAnsweredAsTyped) {
  enum Button { kBoth, kRatio };
  struct Case {
    const char* name;
    const char* line_amount;
    const char* line_weight;
    const char* amount;  // typed; nullptr: left as opened
    const char* weight;
    Button button;
    const char* message;  // refused with it; nullptr: answered
    // Refused rows leave the two answers out; they become null and are not read in that branch.
    const char* answer_amount;
    const char* answer_weight;
  } cases[] = {
      {"just below both bounds", "100", "50", "99.9999", "49.9999", kBoth, nullptr, "99.9999", "49.9999"},
      {"amount at its bound", "100", "50", "100", "10", kBoth, "拆分数量需在 0 至 100之间！"},
      {"left as opened", "100", "50", nullptr, nullptr, kRatio, "拆分数量需在 0 至 100之间！"},
      {"amount 0", "100", "50", "0", "10", kBoth, "拆分数量需在 0 至 100之间！"},
      {"amount negative", "100", "50", "-1", "10", kRatio, "拆分数量需在 0 至 100之间！"},
      {"amount emptied", "100", "50", "", "10", kBoth, "拆分数量需在 0 至 100之间！"},
      {"both out: only the amount is told", "100", "50", "0", "0", kBoth, "拆分数量需在 0 至 100之间！"},
      {"weight at its bound", "100", "50", "10", "50", kBoth, "拆分重量需在 0 至 50之间！"},
      {"weight 0", "100", "50", "10", "0", kBoth, "拆分重量需在 0 至 50之间！"},
      {"weight emptied", "100", "50", "10", "", kBoth, "拆分重量需在 0 至 50之间！"},
      {"the ratio ignores a bad weight", "100", "50", "10", "50", kRatio, nullptr, "10", "0"},
      {"the ratio answers weight 0 for a good one", "100", "50", "10", "20", kRatio, nullptr, "10", "0"},
      {"line weight 0: only the ratio splits", "100", "0", "10", "", kBoth, "拆分重量需在 0 至 0之间！"},
      {"line weight 0 by ratio", "100", "0", "10", "", kRatio, nullptr, "10", "0"},
      {"line without weight: any weight above 0 passes", "100", nullptr, "10", "12,345.5", kBoth, nullptr,
       "10", "12345.5"},
      {"line without weight: 0 is still no weight", "100", nullptr, "10", "0", kBoth, "拆分重量需大于 0！"},
      {"line without weight by ratio", "100", nullptr, "10", "", kRatio, nullptr, "10", "0"},
      {"line amount 0: nothing passes", "0", "50", "0", "10", kRatio, "拆分数量需在 0 至 0之间！"},
      {"bound without separators", "1234567.5", "2000", "1,234,567.5", "10", kBoth,
       "拆分数量需在 0 至 1234567.5之间！"},
      {"typed separators read as seen", "1234567.5", "2000", "1,000.25", "1,999.5", kBoth, nullptr,
       "1000.25", "1999.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box log runs on across openings, so it is emptied to let each case compare only its own
    // message.
    ui.ClearLog();
    bool stayed_open = false;
    std::optional<str_split> answer = Split(Line(c.line_amount, c.line_weight), [&](w_split& w) {
      // A negative amount cannot be typed past the range; the script puts it as a program would.
      if (c.amount != nullptr) {
        if (c.amount[0] == '-') w.em_amount->SetText(c.amount); else ui.TypeInto(*w.em_amount, c.amount);
      }
      // nullptr keeps the value the dialog opened with, while "" is typed and empties the field.
      // The row left as opened therefore submits 100 against a bound of 100 and is refused.
      if (c.weight != nullptr) ui.TypeInto(*w.em_weight, c.weight);
      // The reply has to be arranged before the click, because the box is raised and answered
      // inside it.
      if (c.message != nullptr) ui.ExpectBox(c.message, 1);
      ui.Click(c.button == kBoth ? *w.cb_1 : *w.cb_split);
      stayed_open = w.is_open();
      if (stayed_open) ui.Click(*w.cb_cancel);
    });
    // Refused cases have a record too, the one from the cancel click, so a missing record is an
    // error on both paths.
    ASSERT_TRUE(answer.has_value());
    if (c.message != nullptr) {
      EXPECT_TRUE(stayed_open);
      EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{c.message});
      EXPECT_TRUE(answer->bln_cancel);  // the cancel that closed it afterwards
    } else {
      EXPECT_FALSE(stayed_open);
      EXPECT_TRUE(ui.BoxTexts().empty());
      EXPECT_FALSE(answer->bln_cancel);
      EXPECT_EQ(Text(answer->dec_amount), c.answer_amount);
      EXPECT_EQ(Text(answer->dec_weight), c.answer_weight);
      EXPECT_EQ(Text(answer->dec_volume), "0");
    }
  }
}

// The masks show four decimals, and the amount has thousands separators, so 1234567.5 opens as
// 1,234,567.5000.
TEST_F(SplitTest, OpensOnTheLinesTotalsWithTheFocusInTheAmount) {
  Split(Line("1234567.5", "20.25"), [&](w_split& w) {
    EXPECT_EQ(w.em_amount->text(), "1,234,567.5000");
    EXPECT_EQ(w.em_weight->text(), "20.2500");
    EXPECT_EQ(w.GetFocus(), w.em_amount);
    EXPECT_FALSE(w.control_menu());
    EXPECT_TRUE(w.centered());
    ui.Click(*w.cb_cancel);
  });
  // A total wider than the mask's digits still reads back as itself.
  Split(Line("1234567890.5", "7654321"), [&](w_split& w) {
    // The value is read back through wf_typed instead of comparing the display, so only the number
    // counts; the shown text is printed on failure.
    EXPECT_EQ(w_split::wf_typed(*w.em_amount).Normalized().ToString(), "1234567890.5") << w.em_amount->text();
    EXPECT_EQ(w_split::wf_typed(*w.em_weight).Normalized().ToString(), "7654321") << w.em_weight->text();
    ui.Click(*w.cb_cancel);
  });
}

TEST_F(SplitTest, CancelAndAMissingRecordAnswerTheCancelRecord) {
  std::optional<str_split> cancelled = Split(Line("100", "50"), [&](w_split& w) {
    // An amount is typed first to prove that cancelling drops it: the answer below must hold 0,
    // not 10.
    ui.TypeInto(*w.em_amount, "10");
    ui.Click(*w.cb_cancel);
  });
  std::optional<str_split> without = Split(std::nullopt, [](w_split&) {
    ADD_FAILURE() << "a dialog without a record closes from its open";
  });
  for (const auto& answer : {cancelled, without}) {
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->bln_cancel);
    EXPECT_EQ(Text(answer->dec_amount), "0");
    EXPECT_EQ(Text(answer->dec_weight), "0");
  }
}

// Closed otherwise than by its buttons (there is no close box, but the program may close it),
// the dialog answers nothing: the opener finds no record, least of all the one it passed in.
TEST_F(SplitTest, ClosedOtherwiseItAnswersNoRecord) {
  std::vector<std::string> refused;
  std::optional<str_split> answer = Split(Line("100", "50"), [&](w_split& w) {
    // The handler is swapped only around the refused close, so that the report lands in refused
    // and can be counted, and it is put back before the script goes on.
    auto keep = ui.on_unexpected;
    ui.on_unexpected = [&](const std::string& what) { refused.push_back(what); };
    EXPECT_EQ(ui.CloseByUser(w), -1);  // no close box
    ui.on_unexpected = keep;
    EXPECT_TRUE(w.is_open());
    ui.TypeInto(*w.em_amount, "10");
    rt::ui::Close(w);
  });
  EXPECT_EQ(refused.size(), 1u);
  EXPECT_FALSE(answer.has_value());
  // The holder itself must be empty, which is stricter than finding no str_split in it.
  EXPECT_FALSE(rt::ui::message().record_parm.has_value());
}

TEST_F(SplitTest, ThePopupMenuHoldsOneItemThatDoesNothing) {
  m_split menu;
  ASSERT_EQ(menu.items().size(), 1u);
  EXPECT_EQ(menu.m_拆分->text(), "拆分");
  // The number of open windows is compared before and after the choice, so an item that opened a
  // window would be noticed.
  auto before = rt::ui::WindowRegistry::Instance().OpenWindows().size();
  ui.ChooseMenuItem(*menu.m_拆分);
  EXPECT_EQ(rt::ui::WindowRegistry::Instance().OpenWindows().size(), before);
}

}  // namespace
